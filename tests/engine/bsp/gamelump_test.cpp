// The game-lump directory and game lumps read from anywhere in the map file,
// and the header's byte-order descriptions.
#include "mapfile_test_util.h"

#include "basis1/byteswap.h"
#include "datamap.h"

#include <cstring>

namespace {

constexpr int32_t kProps = ('s' << 24) | ('p' << 16) | ('r' << 8) | 'p';
constexpr int32_t kDetail = ('d' << 24) | ('p' << 16) | ('r' << 8) | 'p';

struct GameLump {
  int32_t id;
  uint16_t flags, version;
  std::vector<uint8_t> bytes;
};

// The box room with game lumps whose bytes follow the last lump; their
// offsets are patched in once the file's layout is known.
std::vector<uint8_t> MapWithGameLumps(const std::vector<GameLump> &lumps, int32_t count) {
  mapwrite::BspImage image = BoxRoomImage();
  std::vector<uint8_t> dir(sizeof(dgamelumpheader_t) + lumps.size() * sizeof(GameLumpEntry));
  memcpy(dir.data(), &count, sizeof(count));
  image.SetBytes(LUMP_GAME_LUMP, dir.data(), dir.size());
  std::vector<uint8_t> file = mapwrite::WriteBsp(image);
  BSPHeader_t header;
  memcpy(&header, file.data(), sizeof(header));
  for (size_t i = 0; i < lumps.size(); ++i) {
    const GameLumpEntry entry{lumps[i].id, lumps[i].flags, lumps[i].version, int32_t(file.size()),
                              int32_t(lumps[i].bytes.size())};
    memcpy(file.data() + header.lumps[LUMP_GAME_LUMP].fileofs + sizeof(dgamelumpheader_t) +
               i * sizeof(GameLumpEntry),
           &entry, sizeof(entry));
    file.insert(file.end(), lumps[i].bytes.begin(), lumps[i].bytes.end());
  }
  return file;
}

TEST_F(MapFileTest, GameLumpsAreFoundLastFirstAndReadWhole) {
  const std::vector<GameLump> lumps = {
      {kProps, 0, 4, {1, 2, 3, 4}},
      {kDetail, GAMELUMPFLAG_COMPRESSED, 2, {9, 9, 9}},
      {kProps, 0, 9, {5, 6, 7, 8, 10}},
  };
  WriteBytes("maps/g.bsp", MapWithGameLumps(lumps, 3));
  {
    CMapLoadScope scope(nullptr, "maps/g.bsp");
    Mod_LoadGameLumpDict();
  }
  // The directory outlives the open map; reads open the file themselves.
  EXPECT_EQ(Mod_GameLumpVersion(kProps), 9);
  EXPECT_EQ(Mod_GameLumpSize(kProps), 5);
  std::vector<uint8_t> buffer(8, 0xEE);
  ASSERT_TRUE(Mod_LoadGameLump(kProps, buffer.data(), 8));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{5, 6, 7, 8, 10, 0xEE, 0xEE, 0xEE}));
  EXPECT_FALSE(Mod_LoadGameLump(kProps, buffer.data(), 4)); // buffer too small

  // A compressed lump is listed with its length but never read.
  EXPECT_EQ(Mod_GameLumpSize(kDetail), 3);
  EXPECT_FALSE(Mod_LoadGameLump(kDetail, buffer.data(), 8));

  EXPECT_EQ(Mod_GameLumpVersion(1234), 0);
  EXPECT_EQ(Mod_GameLumpSize(1234), 0);
  EXPECT_FALSE(Mod_LoadGameLump(1234, buffer.data(), 8));
}

TEST_F(MapFileTest, GameLumpCountMustFitItsLump) {
  for (int32_t count : {4, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(count);
    WriteBytes("maps/g.bsp", MapWithGameLumps({{kProps, 0, 1, {1}}}, count));
    testing::internal::CaptureStdout();
    bool bUnwound = false;
    try {
      CMapLoadScope scope(nullptr, "maps/g.bsp");
      Mod_LoadGameLumpDict();
    } catch (const CHostRecoveryUnwind &) {
      bUnwound = true;
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bUnwound);
    EXPECT_NE(
        printed.find("Mod_LoadGameLumpDict: bad game lump count " + std::to_string(count) + " in maps/g.bsp"),
        std::string::npos)
        << printed;
    EXPECT_EQ(Mod_GameLumpSize(kProps), 0);
  }
}

TEST(MapFileByteOrder, HeaderDescriptionsSwapEveryNumberButTheCodes) {
  BSPHeader_t header = {};
  header.ident = IDBSPHEADER;
  header.m_nVersion = 21;
  header.mapRevision = 0x01020304;
  for (int i = 0; i < HEADER_LUMPS; ++i) {
    header.lumps[i] = lump_t{0x100 + i, 0x200 + i, i, {'a', 'b', 'c', char('0' + i % 10)}};
  }
  CByteswap swapper;
  swapper.ActivateByteSwapping(true);
  BSPHeader_t swapped = header;
  swapper.SwapDataDescFields(&swapped, &swapped, BSPHeaderDataMap());
  EXPECT_EQ(swapped.ident, CByteswap::SwapValue(IDBSPHEADER));
  EXPECT_EQ(swapped.mapRevision, 0x04030201);
  EXPECT_EQ(swapped.lumps[63].filelen, CByteswap::SwapValue(int32_t(0x200 + 63)));
  EXPECT_EQ(memcmp(swapped.lumps[63].fourCC, header.lumps[63].fourCC, 4), 0);
  swapper.SwapDataDescFields(&swapped, &swapped, BSPHeaderDataMap());
  EXPECT_EQ(memcmp(&swapped, &header, sizeof(header)), 0);
  EXPECT_STREQ(LumpDataMap()->dataClassName, "lump_t");
  EXPECT_STREQ(BSPHeaderDataMap()->dataClassName, "BSPHeader_t");
}

} // namespace
