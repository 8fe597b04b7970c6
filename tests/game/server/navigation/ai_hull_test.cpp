// The NPC hull table: names, bits, sizes and the lookup by name.
#include "navigation/ai_hull.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AIHull, LookupByNameIgnoresCaseAndFallsBackToHuman) {
  struct Case {
    const char *name;
    Hull_t hull;
  } cases[] = {{"tiny_hull", HULL_TINY},
               {"HUMAN_HULL", HULL_HUMAN},
               {"MediumBig_Hull", HULL_MEDIUMBIG},
               {"TINY_FLUID_HULL", HULL_TINY_FLUID},
               {"no_such_hull", HULL_HUMAN},
               {"", HULL_HUMAN},
               {nullptr, HULL_HUMAN}};
  for (const Case &c : cases)
    EXPECT_EQ(NAI_Hull::LookupId(c.name), c.hull) << (c.name ? c.name : "(null)");
}

TEST(AIHull, SizesComeFromTheBoxes) {
  EXPECT_EQ(NAI_Hull::Width(HULL_WIDE_SHORT), 70.0f);
  EXPECT_EQ(NAI_Hull::Height(HULL_WIDE_SHORT), 32.0f);
  EXPECT_EQ(NAI_Hull::Height(HULL_TINY_CENTERED), 8.0f);
  EXPECT_EQ(NAI_Hull::Width(HULL_TINY_FLUID), 13.0f);
  EXPECT_EQ(NAI_Hull::SmallMaxs(HULL_LARGE_CENTERED).z, 30.0f);
  EXPECT_EQ(NAI_Hull::TraceMask(HULL_TINY_FLUID), 0x20003u);
  EXPECT_EQ(NAI_Hull::TraceMask(HULL_HUMAN), 0x2000bu);
}

TEST(AIHull, BitsArePowersOfTwoWithoutTheGap) {
  int seen = 0;
  for (int i = 0; i < NUM_HULLS; ++i) {
    const int bit = NAI_Hull::Bits(i);
    EXPECT_EQ(bit & (bit - 1), 0) << NAI_Hull::Name(i);
    EXPECT_EQ(seen & bit, 0) << NAI_Hull::Name(i);
    seen |= bit;
    EXPECT_EQ(NAI_Hull::LookupId(NAI_Hull::Name(i)), i);
  }
  EXPECT_EQ(seen & 0x200, 0);
  EXPECT_EQ(std::string(NAI_Hull::Name(HULL_MEDIUM_TALL)), "MEDIUM_TALL_HULL");
  EXPECT_EQ(NAI_Hull::Bits(HULL_MEDIUM_TALL), 0x400);
}

} // namespace
