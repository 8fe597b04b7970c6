// Reading lumps: every lump of the box room as the generator wrote it,
// bounded record and range copies, lasting copies, and lump override files
// beside the map.
#include "mapfile_test_util.h"

#include "basis0/icommandline.h"
#include "engine/child_process.h"
#include "host/sys.h"

#include <cstring>

namespace {

std::vector<uint8_t> Bytes(const CMapLoadHelper &lump) {
  return lump.LumpBase() ? std::vector<uint8_t>(lump.LumpBase(), lump.LumpBase() + lump.LumpSize())
                         : std::vector<uint8_t>();
}

TEST_F(MapFileTest, EveryLumpReadsAsWritten) {
  const mapwrite::BspImage &image = BoxRoomImage();
  WriteMap("maps/boxroom.bsp", image);
  CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
  ASSERT_TRUE(CMapLoadHelper::IsMapOpen());
  const BSPHeader_t &header = CMapLoadHelper::MapHeader();
  for (int id = 0; id < HEADER_LUMPS; ++id) {
    SCOPED_TRACE(id);
    const mapwrite::BspLump &written = image.lumps[size_t(id)];
    CMapLoadHelper lump(id);
    EXPECT_EQ(lump.LumpID(), id);
    EXPECT_EQ(Bytes(lump), written.bytes);
    EXPECT_EQ(lump.LumpSize(), int(written.bytes.size()));
    EXPECT_EQ(CMapLoadHelper::LumpSize(id), lump.LumpSize());
    EXPECT_EQ(lump.LumpVersion(), written.version);
    EXPECT_EQ(lump.LumpOffset(), header.lumps[id].fileofs);
    EXPECT_EQ(lump.LumpBase() == nullptr, written.bytes.empty());
    EXPECT_STREQ(lump.GetLoadName(), "maps/boxroom.bsp");
    EXPECT_STREQ(lump.GetDiskName(), "maps/boxroom.bsp");
  }
  EXPECT_EQ(CMapLoadHelper::LumpSize(-1), 0);
  EXPECT_EQ(CMapLoadHelper::LumpSize(HEADER_LUMPS), 0);
}

TEST_F(MapFileTest, RecordAndRangeCopiesStayInsideTheLump) {
  WriteMap("maps/boxroom.bsp", BoxRoomImage());
  CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
  const std::vector<dplane_t> planes = BoxRoomImage().Records<dplane_t>(LUMP_PLANES);
  const int count = int(planes.size());
  CMapLoadHelper lump(LUMP_PLANES);
  struct Case {
    int index, size;
    bool copies;
  };
  const Case elements[] = {
      {0, 20, true}, {count - 1, 20, true}, {count, 20, false},      {-1, 20, false},
      {0, 0, false}, {0, -20, false},       {0x7FFFFFFF, 20, false}, {1, 0x7FFFFFFF, false},
  };
  for (const Case &c : elements) {
    SCOPED_TRACE(testing::Message() << "element " << c.index << " of " << c.size);
    dplane_t out;
    memset(&out, 0xAB, sizeof(out));
    lump.LoadLumpElement(c.index, c.size, &out);
    if (c.copies)
      EXPECT_EQ(memcmp(&out, &planes[size_t(c.index)], sizeof(out)), 0);
    else
      EXPECT_EQ(out.type, int32_t(0xABABABAB));
  }
  const int size = lump.LumpSize();
  const Case ranges[] = {
      {0, 4, true},  {size - 4, 4, true}, {size - 3, 4, false},   {-4, 4, false},
      {0, 0, false}, {4, -4, false},      {0x7FFFFFFF, 4, false}, {4, 0x7FFFFFFF, false},
  };
  for (const Case &c : ranges) {
    SCOPED_TRACE(testing::Message() << "range " << c.index << " + " << c.size);
    uint32_t out = 0xCDCDCDCD;
    lump.LoadLumpData(c.index, c.size, &out);
    uint32_t want = 0xCDCDCDCD;
    if (c.copies)
      memcpy(&want, lump.LumpBase() + c.index, 4);
    EXPECT_EQ(out, want);
  }
  // An empty lump copies nothing either.
  CMapLoadHelper empty(LUMP_LIGHTING);
  uint32_t out = 1;
  empty.LoadLumpElement(0, 4, &out);
  empty.LoadLumpData(0, 4, &out);
  EXPECT_EQ(out, 1u);
}

TEST_F(MapFileTest, CopyLumpMovesTheBytesOnce) {
  WriteMap("maps/boxroom.bsp", BoxRoomImage());
  CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
  const std::vector<uint8_t> &want = BoxRoomImage().lumps[LUMP_ENTITIES].bytes;

  CMapLoadHelper owned(LUMP_ENTITIES);
  owned.CopyLump();
  EXPECT_EQ(Bytes(owned), want);

  std::vector<uint8_t> mine(want.size());
  CMapLoadHelper given(LUMP_ENTITIES);
  given.CopyLump(mine.data());
  EXPECT_EQ(given.LumpBase(), mine.data());
  EXPECT_EQ(mine, want);
  std::vector<uint8_t> other(want.size());
  given.CopyLump(other.data()); // a second copy does nothing
  EXPECT_EQ(given.LumpBase(), mine.data());
}

TEST_F(MapFileTest, OverrideFileBesideTheMapReplacesItsLump) {
  const mapwrite::BspImage &image = BoxRoomImage();
  WriteMap("maps/boxroom.bsp", image);
  const std::string text = "{\n\"classname\" \"worldspawn\"\n}\n";
  const std::vector<uint8_t> entities(text.c_str(), text.c_str() + text.size() + 1);
  WriteBytes("maps/boxroom_l_0.lmp", mapwrite::WriteLumpFile(LUMP_ENTITIES, 0, entities, 1));
  {
    CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
    CMapLoadHelper lump(LUMP_ENTITIES);
    EXPECT_EQ(Bytes(lump), entities);
    EXPECT_EQ(CMapLoadHelper::LumpSize(LUMP_ENTITIES), int(entities.size()));
    EXPECT_EQ(lump.LumpOffset(), int(sizeof(LumpFileHeader)));
    EXPECT_STREQ(lump.GetLoadName(), "maps/boxroom_l_0.lmp");
    EXPECT_EQ(Bytes(CMapLoadHelper(LUMP_PLANES)), image.lumps[LUMP_PLANES].bytes);
  }
  std::filesystem::remove(m_Game / "maps/boxroom_l_0.lmp");
  CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
  EXPECT_EQ(Bytes(CMapLoadHelper(LUMP_ENTITIES)), image.lumps[LUMP_ENTITIES].bytes);
}

TEST_F(MapFileTest, OverrideFilesAreTakenInOrderUntilTheFirstGap) {
  WriteMap("maps/boxroom.bsp", BoxRoomImage());
  const std::vector<uint8_t> a{'a', 0}, b{'b', 0}, c{'c', 0}, d{'d', 0};
  struct File {
    int n;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> pastItsEnd = mapwrite::WriteLumpFile(LUMP_TEXDATA_STRING_DATA, 0, d, 1);
  pastItsEnd[12] = 9; // lumpLength beyond the file
  const File files[] = {
      {0, mapwrite::WriteLumpFile(LUMP_ENTITIES, 0, a, 1)},
      {1, mapwrite::WriteLumpFile(64, 0, b, 1)},            // no such lump: skipped
      {2, mapwrite::WriteLumpFile(-1, 0, b, 1)},            // likewise
      {3, mapwrite::WriteLumpFile(LUMP_ENTITIES, 0, c, 1)}, // replaces number 0
      {4, pastItsEnd},                                      // skipped
      {5, std::vector<uint8_t>(7, 0)},                      // no whole head: skipped
      {7, mapwrite::WriteLumpFile(LUMP_PLANES, 0, d, 1)},   // after the gap: never read
  };
  for (const File &f : files)
    WriteBytes("maps/boxroom_l_" + std::to_string(f.n) + ".lmp", f.bytes);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
    EXPECT_EQ(Bytes(CMapLoadHelper(LUMP_ENTITIES)), c);
    EXPECT_STREQ(CMapLoadHelper(LUMP_ENTITIES).GetLoadName(), "maps/boxroom_l_3.lmp");
    EXPECT_EQ(Bytes(CMapLoadHelper(LUMP_TEXDATA_STRING_DATA)),
              BoxRoomImage().lumps[LUMP_TEXDATA_STRING_DATA].bytes);
    EXPECT_EQ(Bytes(CMapLoadHelper(LUMP_PLANES)), BoxRoomImage().lumps[LUMP_PLANES].bytes);
  }
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Found invalid lump file 'maps/boxroom_l_1.lmp'. Lump Id: 64"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Found invalid lump file 'maps/boxroom_l_2.lmp'. Lump Id: -1"), std::string::npos);
  EXPECT_NE(printed.find("Found invalid lump file 'maps/boxroom_l_4.lmp'. Lump 43 lies outside the file"),
            std::string::npos);
  EXPECT_NE(printed.find("Found invalid lump file 'maps/boxroom_l_5.lmp'"), std::string::npos);
}

TEST_F(MapFileTest, LumpIdOutsideTheDirectoryIsFatal) {
  for (int id : {-1, HEADER_LUMPS}) {
    ChildResult r = RunInChild([id] {
      CommandLine()->CreateCmdLine("game.exe -nomessagebox -nominidumps");
      Sys_SetTextMode(true);
      CMapLoadHelper lump(id);
    });
    EXPECT_EQ(r.m_nExitCode, 100);
    EXPECT_NE(
        (r.m_Stdout + r.m_Stderr).find("Can't load lump " + std::to_string(id) + ", range is 0 to 63!!!"),
        std::string::npos)
        << r.m_Stdout << r.m_Stderr;
  }
}

} // namespace
