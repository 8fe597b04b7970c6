// The world entity: its map keys, the light-style patterns, and a spawn
// that starts the level's game systems with the map's name.
#include "world/world.h"

#include "entityfactory/entityfactory.h"
#include "gamesystems/igamesystem.h"
#include "lifecycle/entitycreation.h"

#include "dt_send.h"
#include "edict.h"
#include "iservernetworkable.h"
#include "server_class.h"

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

// The world on a slot of its own, so that its sent-field changes show on
// the slot's state flags.
struct WorldOnSlot {
  WorldOnSlot() {
    slot.m_fStateFlags = 0;
    pWorld->NetworkProp()->AttachEdict(&slot);
    slot.m_fStateFlags = 0;
  }
  ~WorldOnSlot() { pWorld->NetworkProp()->DetachEdict(); }
  bool Changed() {
    const bool bChanged = (slot.m_fStateFlags & FL_EDICT_CHANGED) != 0;
    slot.m_fStateFlags = 0;
    return bChanged;
  }
  edict_t slot;
  std::unique_ptr<CWorld> pWorld = NewWorld();
};

TEST(World, BoundsKeysChangeOnlyWhatDiffers) {
  WorldOnSlot onSlot;
  CWorld &world = *onSlot.pWorld;
  EXPECT_TRUE(world.KeyValue("world_mins", "-10 -20 -30"));
  EXPECT_EQ(world.GetWorldMins(), Vector(-10, -20, -30));
  EXPECT_TRUE(onSlot.Changed());
  EXPECT_TRUE(world.KeyValue("WORLD_MINS", "-10 -20 -30"));
  EXPECT_FALSE(onSlot.Changed()) << "an identical value is not a change";
  EXPECT_TRUE(world.KeyValue("world_maxs", "5 6"));
  EXPECT_EQ(world.GetWorldMaxs(), Vector(5, 6, 0)) << "only the two components read";
  EXPECT_TRUE(onSlot.Changed());
  EXPECT_TRUE(world.KeyValue("timeofday", "3"));
  EXPECT_EQ(world.GetTimeOfDay(), 3);
  EXPECT_TRUE(onSlot.Changed()) << "the time of day is flagged though no table sends it";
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

// What the client's world receives: the base entity's table, then the
// level-wide settings in this order, with these encodings.
TEST(World, NetworkTableListsTheLevelSettings) {
  std::unique_ptr<CWorld> pWorld = NewWorld();
  ServerClass *pClass = pWorld->GetServerClass();
  ASSERT_NE(pClass, nullptr);
  EXPECT_STREQ(pClass->GetName(), "CWorld");
  SendTable *pTable = pClass->m_pTable;
  EXPECT_STREQ(pTable->GetName(), "DT_WORLD");
  struct Row {
    const char *name;
    SendPropType type;
    int bits;
    int flags;
  } rows[] = {
      {"baseclass", DPT_DataTable, 0, 0},
      {"m_flWaveHeight", DPT_Float, 8, SPROP_OPEN_LOW},
      {"m_WorldMins", DPT_Vector, 0, SPROP_COORDINATE},
      {"m_WorldMaxs", DPT_Vector, 0, SPROP_COORDINATE},
      {"m_bStartDark", DPT_Int, 1, SPROP_UNSIGNED},
      {"m_flMaxOccludeeArea", DPT_Float, 0, SPROP_RAWBITS},
      {"m_flMinOccluderArea", DPT_Float, 0, SPROP_RAWBITS},
      {"m_flMaxPropScreenSpaceWidth", DPT_Float, 0, SPROP_RAWBITS},
      {"m_flMinPropScreenSpaceWidth", DPT_Float, 0, SPROP_RAWBITS},
      {"m_iszDetailSpriteMaterial", DPT_String, 0, 0},
      {"m_bColdWorld", DPT_Int, 1, SPROP_UNSIGNED},
  };
  ASSERT_EQ(pTable->GetNumProps(), int(std::size(rows)));
  for (int i = 0; i < pTable->GetNumProps(); ++i) {
    const SendProp *pProp = pTable->GetProp(i);
    EXPECT_STREQ(pProp->m_pVarName, rows[i].name) << i;
    EXPECT_EQ(pProp->m_Type, rows[i].type) << rows[i].name;
    if (rows[i].type != DPT_DataTable && rows[i].type != DPT_String) {
      EXPECT_EQ(pProp->m_nBits, rows[i].bits) << rows[i].name;
      EXPECT_EQ(pProp->m_Flags, rows[i].flags) << rows[i].name;
    }
  }
  EXPECT_STREQ(pTable->GetProp(0)->m_pDataTable->GetName(), "DT_BaseEntity");
  const SendProp *pWave = pTable->GetProp(1);
  EXPECT_FLOAT_EQ(pWave->m_fHighValue, 8.0f);
  EXPECT_GT(pWave->m_fLowValue, 0.0f) << "the low end is open";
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
