// The world entity: its map keys, the light-style patterns, and a spawn
// that starts the level's game systems with the map's name.
#include "world/world.h"

#include "entityfactory/entityfactory.h"
#include "gamesystems/igamesystem.h"
#include "lifecycle/entitycreation.h"

#include "iservernetworkable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

TEST(World, DefaultLightStyles) {
  struct Case {
    int style;
    const char *pattern;
  } cases[] = {{0, "m"},
               {2, "abcdefghijklmnopqrstuvwxyzyxwvutsrqponmlkjihgfedcba"},
               {9, "aaaaaaaazzzzzzzz"},
               {12, "mmnnmmnnnmmnn"},
               {13, "m"},
               {63, "m"},
               {-1, "m"}};
  for (const Case &c : cases)
    EXPECT_STREQ(GetDefaultLightstyleString(c.style), c.pattern) << c.style;
}

// Entities come zeroed from their allocator.
std::unique_ptr<CWorld> NewWorld() { return std::unique_ptr<CWorld>(new CWorld); }

TEST(World, BoundsKeysChangeOnlyWhatDiffers) {
  std::unique_ptr<CWorld> pWorld = NewWorld();
  CWorld &world = *pWorld;
  const int before = world.NetworkChanges();
  EXPECT_TRUE(world.KeyValue("world_mins", "-10 -20 -30"));
  EXPECT_EQ(world.GetWorldMins(), Vector(-10, -20, -30));
  EXPECT_EQ(world.NetworkChanges(), before + 1);
  EXPECT_TRUE(world.KeyValue("WORLD_MINS", "-10 -20 -30"));
  EXPECT_EQ(world.NetworkChanges(), before + 1) << "an identical value is not a change";
  EXPECT_TRUE(world.KeyValue("world_maxs", "5 6"));
  EXPECT_EQ(world.GetWorldMaxs(), Vector(5, 6, 0)) << "only the two components read";
  EXPECT_TRUE(world.KeyValue("timeofday", "3"));
  EXPECT_EQ(world.GetTimeOfDay(), 3);
  EXPECT_TRUE(world.KeyValue("coldworld", "1"));
  EXPECT_TRUE(world.IsColdWorld());
  EXPECT_TRUE(world.KeyValue("startdark", "1"));
  EXPECT_TRUE(world.GetStartDark());
  EXPECT_TRUE(world.KeyValue("chaptertitle", "CHAPTER1_TITLE"));
  EXPECT_STREQ(STRING(world.GetChapterTitle()), "CHAPTER1_TITLE");
  EXPECT_TRUE(world.KeyValue("newunit", "1"));
  EXPECT_FALSE(world.KeyValue("no_such_key", "1"));
}

class LevelStartWitness final : public CBaseGameSystem {
public:
  LevelStartWitness() : CBaseGameSystem("LevelStartWitness") {}
  void LevelInitPreEntity() override { mapName = IGameSystem::MapName() ? IGameSystem::MapName() : "(null)"; }
  std::string mapName;
};

TEST(World, PrecacheStartsTheLevelsGameSystemsAndBecomesTheWorld) {
  LevelStartWitness witness;
  IGameSystem::Add(&witness);
  {
    std::unique_ptr<CWorld> pWorld = NewWorld();
    CWorld &world = *pWorld;
    world.m_ModelName = MAKE_STRING("maps/boxroom.bsp");
    world.Precache();
    EXPECT_EQ(GetWorldEntity(), &world);
    EXPECT_EQ(witness.mapName, "maps/boxroom.bsp");
    EXPECT_STREQ(STRING(g_iszFuncBrushClassname), "func_brush");
    EXPECT_STREQ(STRING(world.GetChapterTitle()), "");
    IGameSystem::LevelShutdownPostEntityAllSystems();
  }
  EXPECT_EQ(GetWorldEntity(), nullptr) << "gone with the world";
  IGameSystem::Remove(&witness);
}

TEST(World, MapClassNameBuildsTheWorld) {
  IServerNetworkable *pNetworkable = EntityFactoryDictionary()->Create("worldspawn");
  ASSERT_NE(pNetworkable, nullptr);
  CBaseEntity *pEntity = pNetworkable->GetBaseEntity();
  EXPECT_NE(dynamic_cast<CWorld *>(pEntity), nullptr);
  EXPECT_EQ(pEntity->RequiredEdictIndex(), 0);
  EntityFactoryDictionary()->Destroy("worldspawn", pNetworkable);
}

} // namespace
