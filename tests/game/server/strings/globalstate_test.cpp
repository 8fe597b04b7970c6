// The global-state table: names are case-sensitive, an existing name keeps
// its entry, out-of-range indices give neutral answers, and nothing but the
// map changes between a level's pre- and post-entity shutdown.
#include "strings/globalstate.h"

#include "gamesystems/igamesystem.h"

#include <gtest/gtest.h>

namespace {

class GlobalState : public ::testing::Test {
protected:
  // The library's auto systems join the registry as at start-up.
  void SetUp() override {
    ASSERT_TRUE(IGameSystem::InitAllSystems());
    ResetGlobalState();
  }
  void TearDown() override {
    GlobalEntity_EnableStateUpdates(true);
    ResetGlobalState();
  }
};

TEST_F(GlobalState, AddKeepsAnExistingEntryAndNamesAreCaseSensitive) {
  const int gate = GlobalEntity_Add("gate_open", "boxroom", GLOBAL_ON);
  GlobalEntity_SetCounter(gate, 4);
  EXPECT_EQ(GlobalEntity_Add("gate_open", "other", GLOBAL_DEAD), gate);
  EXPECT_EQ(GlobalEntity_GetState(gate), GLOBAL_ON);
  EXPECT_EQ(GlobalEntity_GetCounter(gate), 4);
  EXPECT_STREQ(GlobalEntity_GetMap(gate), "boxroom");

  const int upper = GlobalEntity_Add("Gate_Open", "boxroom", GLOBAL_OFF);
  EXPECT_NE(upper, gate);
  EXPECT_EQ(GlobalEntity_GetNumGlobals(), 2);
  EXPECT_EQ(GlobalEntity_GetIndex("Gate_Open"), upper);
  EXPECT_EQ(GlobalEntity_GetIndex("GATE_OPEN"), -1);
  EXPECT_EQ(GlobalEntity_GetIndex(nullptr), -1);
  EXPECT_EQ(GlobalEntity_AddToCounter(gate, 3), 7);
}

TEST_F(GlobalState, OutOfRangeIndicesAreNeutral) {
  GlobalEntity_Add("a", "m", GLOBAL_DEAD);
  for (int index : {-1, 1, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(GlobalEntity_GetState(index), GLOBAL_OFF);
    EXPECT_EQ(GlobalEntity_GetCounter(index), 0);
    EXPECT_EQ(GlobalEntity_GetMap(index), nullptr);
    EXPECT_EQ(GlobalEntity_GetName(index), nullptr);
    EXPECT_EQ(GlobalEntity_AddToCounter(index, 5), 0);
    GlobalEntity_SetState(index, GLOBAL_ON);
    GlobalEntity_SetMap(index, "x");
  }
  EXPECT_EQ(GlobalEntity_GetNumGlobals(), 1);
}

TEST_F(GlobalState, LevelShutdownFreezesStatesButNotTheMap) {
  const int i = GlobalEntity_Add("lift", "boxroom", GLOBAL_OFF);
  IGameSystem::LevelShutdownPreEntityAllSystems();
  GlobalEntity_SetState(i, GLOBAL_ON);
  GlobalEntity_SetCounter(i, 9);
  EXPECT_EQ(GlobalEntity_AddToCounter(i, 1), 0);
  GlobalEntity_SetMap(i, nullptr);
  EXPECT_EQ(GlobalEntity_GetState(i), GLOBAL_OFF);
  EXPECT_EQ(GlobalEntity_GetCounter(i), 0);
  EXPECT_STREQ(GlobalEntity_GetMap(i), "");
  IGameSystem::LevelShutdownPostEntityAllSystems();
  GlobalEntity_SetState(i, GLOBAL_ON);
  EXPECT_EQ(GlobalEntity_GetState(i), GLOBAL_ON);
}

TEST_F(GlobalState, FailedRestoreLeavesTheTableEmpty) {
  GlobalEntity_Add("a", "m", GLOBAL_ON);
  EXPECT_FALSE(RestoreGlobalState(nullptr));
  EXPECT_EQ(GlobalEntity_GetNumGlobals(), 0);
}

} // namespace
