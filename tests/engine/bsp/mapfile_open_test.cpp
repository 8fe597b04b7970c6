// Opening a map: the header and directory checks, each refusal with its
// message through the host's error path, the count shared by nested users,
// and what opening tells the server and the light cache.
#include "mapfile_test_util.h"

#include "render/lightcache.h"

#include <cstring>

namespace {

BSPHeader_t HeaderOf(const std::vector<uint8_t> &bytes) {
  BSPHeader_t header;
  memcpy(&header, bytes.data(), sizeof(header));
  return header;
}

void PutHeader(std::vector<uint8_t> &bytes, const BSPHeader_t &header) {
  memcpy(bytes.data(), &header, sizeof(header));
}

TEST_F(MapFileTest, VersionsNineteenToTwentyOneOpen) {
  struct Case {
    int version;
    bool opens;
    float threshold; // of the light cache once opened
  };
  const Case cases[] = {
      {18, false, 0.0f},         {19, true, 20.0f / 256.0f}, {20, true, 1.0f / 256.0f},
      {21, true, 1.0f / 256.0f}, {22, false, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    mapwrite::BspImage image = BoxRoomImage();
    image.version = c.version;
    WriteMap("maps/v.bsp", image);
    if (c.opens) {
      CMapLoadScope scope(nullptr, "maps/v.bsp");
      ASSERT_TRUE(CMapLoadHelper::IsMapOpen());
      EXPECT_EQ(CMapLoadHelper::MapHeader().m_nVersion, c.version);
      EXPECT_FLOAT_EQ(LightcacheDynamicLightThreshold(), c.threshold);
      EXPECT_NE(CMapLoadHelper::GetMap(), nullptr);
    } else {
      EXPECT_EQ(OpenError("maps/v.bsp"),
                "\nHost_Error: CMapLoadHelper::Init, map maps/v.bsp has wrong version (" +
                    std::to_string(c.version) + " when expecting 21)\n\n\n");
    }
    EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
    EXPECT_EQ(CMapLoadHelper::GetMap(), nullptr);
  }
}

TEST_F(MapFileTest, BrokenFilesAreRefusedWithoutReadingPastThem) {
  const std::vector<uint8_t> good = mapwrite::WriteBsp(BoxRoomImage());
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
    const char *message; // after "CMapLoadHelper::Init, map maps/b.bsp "
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> bytes = good;
    bytes[0] = 'V';
    cases.push_back({"identifier", bytes, "has wrong identifier"});
  }
  cases.push_back({"empty file", {}, "has wrong identifier"});
  cases.push_back(
      {"identifier only", std::vector<uint8_t>(good.begin(), good.begin() + 4), "has wrong version (0"});
  cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 600),
                   "is too short for its header"});
  {
    // The entity lump, the last byte of which would lie one past the end.
    std::vector<uint8_t> bytes = good;
    BSPHeader_t header = HeaderOf(bytes);
    header.lumps[LUMP_ENTITIES].filelen = int32_t(bytes.size()) - header.lumps[LUMP_ENTITIES].fileofs + 1;
    PutHeader(bytes, header);
    cases.push_back({"lump past the end", bytes, "has lump 0 outside the file"});
  }
  {
    std::vector<uint8_t> bytes = good;
    BSPHeader_t header = HeaderOf(bytes);
    header.lumps[LUMP_PLANES].fileofs = -4;
    PutHeader(bytes, header);
    cases.push_back({"negative offset", bytes, "has lump 1 outside the file"});
  }
  {
    std::vector<uint8_t> bytes = good;
    BSPHeader_t header = HeaderOf(bytes);
    header.lumps[LUMP_NODES].filelen = -32;
    PutHeader(bytes, header);
    cases.push_back({"negative length", bytes, "has lump 5 outside the file"});
  }
  {
    std::vector<uint8_t> bytes = good;
    BSPHeader_t header = HeaderOf(bytes);
    header.lumps[LUMP_FACES].fileofs = 0x7FFFFFF0;
    header.lumps[LUMP_FACES].filelen = 0x7FFFFFF0;
    PutHeader(bytes, header);
    cases.push_back({"offset and length overflow", bytes, "has lump 7 outside the file"});
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("maps/b.bsp", c.bytes);
    const std::string printed = OpenError("maps/b.bsp");
    EXPECT_NE(printed.find(std::string("Host_Error: CMapLoadHelper::Init, map maps/b.bsp ") + c.message),
              std::string::npos)
        << printed;
    EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
  }
}

TEST_F(MapFileTest, MissingMapIsAHostErrorUnlessLoadingQuietly) {
  EXPECT_EQ(OpenError("maps/none.bsp"),
            "\nHost_Error: CMapLoadHelper::Init, unable to open maps/none.bsp\n\n\n");
  Map_SetQuietLoad(true);
  EXPECT_EQ(OpenError("maps/none.bsp"), "");
  Map_SetQuietLoad(false);
}

TEST_F(MapFileTest, WithoutHostErrorUnwindingARefusedMapReadsAsEmpty) {
  // Outside a frame the host error returns; the caller goes on with a
  // closed map whose lumps are all empty.
  hostStateRecoveryArmed = false;
  WriteBytes("maps/b.bsp", std::vector<uint8_t>(40, 'x'));
  testing::internal::CaptureStdout();
  CMapLoadScope scope(nullptr, "maps/b.bsp");
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
  for (int id = 0; id < HEADER_LUMPS; ++id) {
    CMapLoadHelper lump(id);
    EXPECT_EQ(lump.LumpSize(), 0);
    EXPECT_EQ(lump.LumpBase(), nullptr);
  }
}

TEST_F(MapFileTest, NestedOpensShareTheMapUntilTheLastShutdown) {
  WriteMap("maps/boxroom.bsp", BoxRoomImage());
  {
    CMapLoadScope outer(nullptr, "maps/boxroom.bsp");
    ASSERT_TRUE(CMapLoadHelper::IsMapOpen());
    {
      // A nested open of any name changes nothing.
      CMapLoadScope inner(nullptr, "maps/other.bsp");
      EXPECT_TRUE(CMapLoadHelper::IsMapOpen());
      EXPECT_STREQ(CMapLoadHelper(LUMP_ENTITIES).GetLoadName(), "maps/boxroom.bsp");
    }
    EXPECT_TRUE(CMapLoadHelper::IsMapOpen());
    EXPECT_EQ(CMapLoadHelper::LumpSize(LUMP_PLANES), int(BoxRoomImage().lumps[LUMP_PLANES].bytes.size()));
  }
  EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
  EXPECT_EQ(CMapLoadHelper::LumpSize(LUMP_PLANES), 0);
  // A shutdown too many is harmless.
  CMapLoadHelper::Shutdown();
  EXPECT_FALSE(CMapLoadHelper::IsMapOpen());
}

TEST_F(MapFileTest, TheServerTakesTheFirstRevisionItSees) {
  mapwrite::BspImage image = BoxRoomImage();
  image.mapRevision = 7;
  WriteMap("maps/a.bsp", image);
  image.mapRevision = 9;
  WriteMap("maps/b.bsp", image);
  { CMapLoadScope scope(nullptr, "maps/a.bsp"); }
  EXPECT_EQ(sv.m_nMapRevision, 7);
  { CMapLoadScope scope(nullptr, "maps/b.bsp"); }
  EXPECT_EQ(sv.m_nMapRevision, 7);
  sv.m_nMapRevision = 0;
  { CMapLoadScope scope(nullptr, "maps/b.bsp"); }
  EXPECT_EQ(sv.m_nMapRevision, 9);
}

} // namespace
