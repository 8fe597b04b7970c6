// Seeding the engine's random numbers: a fixed seed repeats a run exactly,
// and the clock's seed is kept away from that fixed one.
#include "server/sv_random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EngineRandomSeed, FollowsTheClockOrIsFixed) {
  const struct {
    bool bInvariant;
    double flNow;
    int nSeed;
  } cases[] = {
      {true, 123456.0, 0},     {false, -5000.0, -5000}, {false, -1001.0, -1001},
      {false, -1000.0, 1000 - 22222}, {false, 0.7, -22222}, {false, 999.9, -999 - 22222},
      {false, 1000.0, -1000},  {false, 86400.5, -86400},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SV_RandomSeedFor(c.bInvariant, c.flNow), c.nSeed) << c.bInvariant << " " << c.flNow;
}

TEST(EngineRandomSeed, AnInvariantSeedRepeatsTheDraws) {
  auto Draws = [] {
    SV_SeedRandom(true);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
      draws.push_back(SV_RandomInt());
    return draws;
  };
  const std::vector<int> first = Draws();
  SV_SeedRandom(false);
  SV_RandomInt();
  EXPECT_EQ(Draws(), first);
}

} // namespace
