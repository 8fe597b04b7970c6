// The temporary-entity list: singletons link themselves at construction,
// newest first.
#include "tempents/basetempentity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Constructed in this order while the test program loads.
CBaseTempEntity s_First("TestFirst");
CBaseTempEntity s_Second("TestSecond");

TEST(TempEntityList, SingletonsJoinAtTheFrontInConstructionOrder) {
  std::vector<const CBaseTempEntity *> walked;
  for (const CBaseTempEntity *p = CBaseTempEntity::GetList(); p; p = p->GetNext())
    walked.push_back(p);
  ASSERT_GE(walked.size(), 2u);
  auto at = [&](const CBaseTempEntity *p) {
    return std::find(walked.begin(), walked.end(), p) - walked.begin();
  };
  EXPECT_LT(at(&s_Second), at(&s_First)) << "newest first";
  EXPECT_EQ(s_Second.GetNext(), &s_First);
  EXPECT_EQ(std::string(s_First.GetName()), "TestFirst");
}

} // namespace

namespace {

// The library's event singletons: every name once, the last constructed
// ("World Decal") met first.
TEST(TempEntityList, TheLibrarysFortyThreeEvents) {
  const std::vector<std::string> expected = {
      "World Decal",     "Sprite Spray",  "Sprite",          "Sparks",
      "Smoke",           "Show Line",     "Projected Decal", "Player Decal",
      "physicsprop",     "MuzzleFlash",   "Large Funnel",    "KillPlayerAttachments",
      "Impact",          "GlowSprite",    "Surface Shatter", "GaussExplosion",
      "Footprint Decal", "Fizz",          "Explosion",       "Energy Splash",
      "EffectDispatch",  "Dynamic Light", "Entity Decal",    "Client Projectile",
      "Bubble Trail",    "Bubbles",       "BSP Decal",       "breakmodel",
      "Blood Stream",    "Blood Sprite",  "BeamSpline",      "BeamRingPoint",
      "BeamRing",        "BeamPoints",    "BeamLaser",       "BeamFollow",
      "BeamEnts",        "BeamEntPoint",  "Armor Ricochet",  "Metal Sparks",
      "BurrowmawDust",   "Dust",          "CastworkHelpers"};
  ASSERT_EQ(expected.size(), 43u);
  std::vector<std::string> walked;
  const CBaseTempEntity *pDust = nullptr, *pBurrowmawDust = nullptr;
  for (const CBaseTempEntity *p = CBaseTempEntity::GetList(); p; p = p->GetNext()) {
    const std::string name = p->GetName();
    if (name.rfind("Test", 0) == 0)
      continue; // this program's own
    walked.push_back(name);
    if (name == "Dust")
      pDust = p;
    if (name == "BurrowmawDust")
      pBurrowmawDust = p;
  }
  EXPECT_EQ(walked, expected);
  EXPECT_NE(pDust, pBurrowmawDust);
}

} // namespace
