// Think scheduling: times become ticks, the no-think flag and the
// simulation list follow the schedule, and due thinks run once, consumed
// before they run.
#include "../entity/entity_slots.h"

#include "entitylist/simthinklist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "think/thinkfunc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Ran;

class CThinker : public CTestEntity {
public:
  void BaseThink() { g_Ran.push_back("base"); }
  void AgainNow() {
    g_Ran.push_back("again");
    SetNextThink(gpGlobals->curtime, "again");
  }
  void StopSelf() {
    g_Ran.push_back("stop");
    SetNextThink(-1.0f, "stop");
  }
  void RemoveSelf() {
    g_Ran.push_back("remove");
    AddEFlags(EFL_KILLME);
  }
  void Later() { g_Ran.push_back("later"); }
};

BASEPTR Fn(void (CThinker::*pfn)()) { return static_cast<BASEPTR>(pfn); }

class Think : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    m_Globals.interval_per_tick = 0.015f;
    gpGlobals = &m_Globals;
    gEntList.AddListenerEntity(&g_SimThinkManager);
    g_Ran.clear();
  }
  void TearDown() override {
    for (CBaseEntity *pEnt : m_Owned)
      pEnt->NetworkProp()->Release();
    gEntList.RemoveListenerEntity(&g_SimThinkManager);
    g_SimThinkManager.LevelShutdownPostEntity();
    gpGlobals = m_pSaved;
  }
  void SetTick(int tick) {
    m_Globals.tickcount = tick;
    m_Globals.curtime = tick * m_Globals.interval_per_tick;
  }
  CThinker *Make() {
    auto *pEnt = new CThinker();
    gEntList.AddNonNetworkableEntity(pEnt);
    m_Owned.push_back(pEnt);
    return pEnt;
  }
  std::vector<CBaseEntity *> Due() {
    CBaseEntity *list[64];
    const int n = g_SimThinkManager.ListCopy(list, 64);
    return std::vector<CBaseEntity *>(list, list + n);
  }

  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
  std::vector<CBaseEntity *> m_Owned;
};

TEST_F(Think, TimesBecomeTheNearestTick) {
  struct Case {
    float time;
    int tick;
    float back;
  };
  const Case cases[] = {{1.249f, 83, 83 * 0.015f}, {-1.0f, -1, -1.0f}, {0.0f, 0, 0.0f}, {0.0074f, 0, 0.0f},
                        {0.0076f, 1, 0.015f}};
  for (const Case &c : cases) {
    EXPECT_EQ(TimeToThinkTick(c.time), c.tick) << c.time;
    EXPECT_FLOAT_EQ(ThinkTickToTime(c.tick), c.back) << c.time;
  }
}

TEST_F(Think, SchedulingKeepsTheFlagAndTheSimulationList) {
  CThinker *pEnt = Make();
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NO_THINK_FUNCTION));
  EXPECT_TRUE(Due().empty());

  // Tick 0 is no pending think, yet it clears the flag: the entity is then
  // visited every frame (list tick -1) until a think is disabled.
  pEnt->SetNextThink(0.0f);
  EXPECT_EQ(pEnt->GetNextThinkTick(), 0);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NO_THINK_FUNCTION));
  EXPECT_EQ(pEnt->GetEarliestThinkTick(), -1);
  EXPECT_EQ(Due(), std::vector<CBaseEntity *>{pEnt});

  // A real think is due at its tick only.
  pEnt->SetNextThink(10 * 0.015f);
  SetTick(9);
  EXPECT_TRUE(Due().empty());
  SetTick(10);
  EXPECT_EQ(Due(), std::vector<CBaseEntity *>{pEnt});

  // Disabling the last pending think drops it from the list.
  pEnt->SetNextThink(-1.0f);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NO_THINK_FUNCTION));
  EXPECT_EQ(g_SimThinkManager.ListCount(), 0);
}

TEST_F(Think, ThinkSetAndContexts) {
  CThinker *pEnt = Make();
  // Without a context only the function changes.
  pEnt->SetNextThink(2.0f);
  pEnt->ThinkSet(Fn(&CThinker::Later), 5.0f);
  EXPECT_EQ(pEnt->m_pfnThink, Fn(&CThinker::Later));
  EXPECT_EQ(pEnt->GetNextThinkTick(), TimeToThinkTick(2.0f));

  // A new context at time 0 is registered, with its function, unscheduled.
  pEnt->ThinkSet(Fn(&CThinker::Later), 0.0f, "waiting");
  const int index = pEnt->FindThinkContext("waiting");
  ASSERT_GE(index, 0);
  EXPECT_EQ(pEnt->m_aThinkFunctions[index].m_pfnThink, Fn(&CThinker::Later));
  EXPECT_EQ(pEnt->GetNextThinkTick("waiting"), 0);

  // Names alike in their first 32 characters are one context.
  const std::string stem(32, 'c');
  EXPECT_EQ(pEnt->RegisterThinkContext((stem + "A").c_str()), pEnt->RegisterThinkContext((stem + "B").c_str()));

  // Unknown contexts read as never.
  EXPECT_EQ(pEnt->GetNextThinkTick("nobody"), -1);
  EXPECT_EQ(pEnt->GetNextThink("nobody"), -1.0f);
  EXPECT_EQ(pEnt->GetLastThink("nobody"), -1.0f);
}

TEST_F(Think, DueThinksRunOnceAndLateOnesAtOnce) {
  CThinker *pEnt = Make();
  pEnt->ThinkSet(Fn(&CThinker::BaseThink));
  pEnt->SetNextThink(10 * 0.015f);
  pEnt->ThinkSet(Fn(&CThinker::AgainNow), 11 * 0.015f, "again");

  SetTick(9);
  EXPECT_TRUE(pEnt->RunThinkFunctions());
  EXPECT_TRUE(g_Ran.empty());

  // Both are due (one in the past): each runs once; the one that schedules
  // itself for now runs again next frame, not twice in this one.
  SetTick(12);
  EXPECT_TRUE(pEnt->RunThinkFunctions());
  EXPECT_EQ(g_Ran, (std::vector<std::string>{"base", "again"}));
  EXPECT_EQ(pEnt->GetNextThinkTick(), -1);
  EXPECT_FLOAT_EQ(pEnt->GetLastThink(), 12 * 0.015f);
  SetTick(13);
  g_Ran.clear();
  EXPECT_TRUE(pEnt->RunThinkFunctions());
  EXPECT_EQ(g_Ran, std::vector<std::string>{"again"});
}

TEST_F(Think, ModesContextsThatStopAndRemoval) {
  CThinker *pEnt = Make();
  pEnt->ThinkSet(Fn(&CThinker::BaseThink));
  pEnt->SetNextThink(0.015f);
  pEnt->ThinkSet(Fn(&CThinker::StopSelf), 0.015f, "stop");
  SetTick(1);

  // Mode 2 never runs the base think; a context may disable itself.
  EXPECT_TRUE(pEnt->RunThinkFunctions(2));
  EXPECT_EQ(g_Ran, std::vector<std::string>{"stop"});
  EXPECT_EQ(pEnt->GetNextThinkTick("stop"), -1);
  EXPECT_EQ(pEnt->GetNextThinkTick(), 1);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NO_THINK_FUNCTION));

  // A think that marks the entity for removal ends its thinks this frame.
  g_Ran.clear();
  pEnt->ThinkSet(Fn(&CThinker::RemoveSelf));
  pEnt->ThinkSet(Fn(&CThinker::Later), 0.015f, "later");
  EXPECT_FALSE(pEnt->RunThinkFunctions());
  EXPECT_EQ(g_Ran, std::vector<std::string>{"remove"});
}

TEST_F(Think, MoveDoneTimePutsAPusherOnTheList) {
  CThinker *pEnt = Make();
  pEnt->SetMoveType(MOVETYPE_PUSH);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION));
  pEnt->SetMoveDoneTime(1.0f);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION));
  EXPECT_EQ(Due(), std::vector<CBaseEntity *>{pEnt}) << "a moving entity is due every tick";
  pEnt->SetMoveDoneTime(-1.0f);
  EXPECT_TRUE(pEnt->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION));
  EXPECT_EQ(g_SimThinkManager.ListCount(), 0);

  // Other move types simulate whatever the move-done time.
  pEnt->SetMoveType(MOVETYPE_FLY);
  EXPECT_FALSE(pEnt->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION));
}

} // namespace

namespace {

// The list files entities by slot; a deleted entity leaves it even when no
// listener is registered, so that the slot's next occupant is not taken
// for it.
TEST(ThinkList, ADeletedEntityLeavesTheListWithItsSlot) {
  CGlobalVars globals;
  CGlobalVars *pSaved = gpGlobals;
  gpGlobals = &globals;
  edict_t slot;
  auto *pFirst = new CTestEntity();
  pFirst->NetworkProp()->AttachEdict(&slot);
  gEntList.AddNetworkableEntity(pFirst, 40);
  pFirst->SetNextThink(1.0f);
  ASSERT_EQ(g_SimThinkManager.ListCount(), 1);
  pFirst->NetworkProp()->Release();
  EXPECT_EQ(g_SimThinkManager.ListCount(), 0);

  auto *pSecond = new CTestEntity();
  pSecond->NetworkProp()->AttachEdict(&slot);
  gEntList.AddNetworkableEntity(pSecond, 40);
  globals.tickcount = 1000;
  CBaseEntity *list[4];
  EXPECT_EQ(g_SimThinkManager.ListCopy(list, 4), 0);
  pSecond->NetworkProp()->Release();
  gpGlobals = pSaved;
}

} // namespace
