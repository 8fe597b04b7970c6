// The map checksum's lump order and the map resource-list switch.
#include "cmodel/mapcrc_lumporder.h"
#include "host/mapreslistgenerator.h"

#include "basis0/icommandline.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

TEST(MapCrcLumpOrder, SortsIndicesByFileOffset) {
  MapCrcHeader header = {};
  for (int i = 0; i < MAPCRC_HEADER_LUMPS; ++i)
    header.lumps[i].fileofs = 1000 + (MAPCRC_HEADER_LUMPS - i) * 16; // lie in reverse
  header.lumps[5].fileofs = 0x7FFFFFF0; // far apart: no overflow in the comparison
  header.lumps[9].fileofs = int32_t(0x80000000u);
  header.lumps[20].fileofs = header.lumps[21].fileofs; // a tie keeps index order

  SetLumpOrderHeader(&header);
  int a = 5, b = 9;
  EXPECT_GT(CompareLumpFileOffsets(&a, &b), 0);
  EXPECT_LT(CompareLumpFileOffsets(&b, &a), 0);
  EXPECT_EQ(CompareLumpFileOffsets(&a, &a), 0);

  int order[MAPCRC_HEADER_LUMPS];
  SortLumpsByFileOffset(header, order);
  EXPECT_EQ(order[0], 9);
  EXPECT_EQ(order[MAPCRC_HEADER_LUMPS - 1], 5);
  for (int i = 1; i < MAPCRC_HEADER_LUMPS; ++i)
    EXPECT_LE(header.lumps[order[i - 1]].fileofs, header.lumps[order[i]].fileofs);
  const int *at20 = std::find(order, order + MAPCRC_HEADER_LUMPS, 20);
  EXPECT_EQ(at20[1], 21);
}

TEST(MapReslistGenerator, EnabledByTheSwitch) {
  const std::string saved = CommandLine()->GetCmdLine();
  CommandLine()->CreateCmdLine("marrowfen -makereslists rules.txt");
  MapReslistGenerator_Init();
  EXPECT_TRUE(MapReslistGenerator().IsEnabled());
  MapReslistGenerator().OnLevelLoadStart("boxroom");
  EXPECT_STREQ(MapReslistGenerator().CurrentLevel(), "boxroom");
  MapReslistGenerator_Shutdown();
  EXPECT_FALSE(MapReslistGenerator().IsEnabled());
  CommandLine()->CreateCmdLine(saved.c_str());
}
