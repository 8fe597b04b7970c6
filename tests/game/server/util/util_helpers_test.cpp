// The small helpers: yaw of a direction and back, the game folder's name,
// the seeded random draw, the map name checksum and the proficiency names.
#include "util/util.h"

#include "entity/baseentity.h"
#include "gameinterface/gameinterface.h"

#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "globalvars.h"
#include "mathlib/vector.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilHelpers, YawOfADirectionFromZeroTo360) {
  struct Case {
    Vector dir;
    float yaw;
  };
  const Case cases[] = {
      {{1, 0, 0}, 0}, {{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{0, -1, 0}, 270}, {{0, 0, 5}, 0}};
  for (const Case &c : cases) {
    EXPECT_NEAR(UTIL_VecToYaw(c.dir), c.yaw, 1e-4f) << c.dir.x << "," << c.dir.y;
    if (c.dir.z == 0) {
      const Vector back = UTIL_DirectionFromYaw(c.yaw);
      EXPECT_NEAR(back.x, c.dir.x, 1e-5f);
      EXPECT_NEAR(back.y, c.dir.y, 1e-5f);
    }
  }
}

TEST(UtilHelpers, ModDirIsTheLastFolderOfTheGameOption) {
  struct Case {
    const char *commandLine;
    unsigned size;
    bool ok;
    const char *dir;
  };
  const Case cases[] = {{"marrowfen.x86_64", 64, true, "gv2"},
                        {"marrowfen.x86_64 -game marrowfen", 64, true, "marrowfen"},
                        {"marrowfen.x86_64 -game /opt/games/marrowfen", 64, true, "marrowfen"},
                        {"marrowfen.x86_64 -game c:\\games\\marrowfen", 64, true, "marrowfen"},
                        {"marrowfen.x86_64 -game marrowfen", 9, false, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.commandLine);
    CommandLine()->CreateCmdLine(c.commandLine);
    char dir[64] = "";
    EXPECT_EQ(UTIL_GetModDir(dir, c.size), c.ok);
    if (c.ok)
      EXPECT_STREQ(dir, c.dir);
  }
  CommandLine()->CreateCmdLine("");
}

TEST(UtilHelpers, SeededRandomDrawsAlikeForTheSameInputs) {
  const int a = UTIL_SeededRandomInt("SelectWeightedSequence", 0, 1000000, 7);
  const int b = UTIL_SeededRandomInt("SelectWeightedSequence", 0, 1000000, 7);
  EXPECT_EQ(a, b);
  bool anyDiffers = false;
  for (int extra = 0; extra < 8 && !anyDiffers; ++extra)
    anyDiffers = UTIL_SeededRandomInt("SelectWeightedSequence", 0, 1000000, extra) != a;
  EXPECT_TRUE(anyDiffers);
}

TEST(UtilHelpers, MapNameChecksumIgnoresCase) {
  CGlobalVars globals;
  CGlobalVars *pOld = gpGlobals;
  gpGlobals = &globals;
  globals.mapname = MAKE_STRING("BoxRoom");
  const int upper = UTIL_MapNameChecksum();
  globals.mapname = MAKE_STRING("boxroom");
  EXPECT_EQ(UTIL_MapNameChecksum(), upper);
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, "boxroom", 7);
  EXPECT_EQ(upper, int(CRC32_Final(crc) & 0xFFFF));
  gpGlobals = pOld;
}

TEST(UtilHelpers, ProficiencyNames) {
  EXPECT_STREQ(GetWeaponProficiencyName(0), "Poor");
  EXPECT_STREQ(GetWeaponProficiencyName(3), "Very Good");
  EXPECT_STREQ(GetWeaponProficiencyName(4), "Perfect");
  EXPECT_STREQ(GetWeaponProficiencyName(5), "<<Invalid>>");
  EXPECT_STREQ(GetWeaponProficiencyName(unsigned(-1)), "<<Invalid>>");
}

} // namespace
