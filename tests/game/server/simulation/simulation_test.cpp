// The simulation pass: due entities of the simulation list step once per
// tick at the frame's start time, a move parent steps before its child,
// and ground velocity reaches an entity once it leaves its conveyor.
#include "../entity/entity_slots.h"

#include "entitylist/simthinklist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "simulation/simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Log;

class CLogged : public CTestEntity {
public:
  void LogThink() {
    g_Log.push_back(STRING(m_iName));
    SetNextThink(gpGlobals->curtime + gpGlobals->interval_per_tick);
  }
};

class CConveyor : public CTestEntity {
public:
  void GetGroundVelocityToApply(Vector &vecGroundVel) override { vecGroundVel.Init(0, 30, 0); }
};

class Simulation : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    m_Globals.interval_per_tick = 0.015f;
    m_Globals.frametime = 0.015f;
    gpGlobals = &m_Globals;
    gEntList.AddListenerEntity(&g_SimThinkManager);
    g_Log.clear();
  }
  void TearDown() override {
    m_pSlots.reset();
    gEntList.RemoveListenerEntity(&g_SimThinkManager);
    g_SimThinkManager.LevelShutdownPostEntity();
    gpGlobals = m_pSaved;
  }
  void RunTick(int tick, bool simulating = true) {
    m_Globals.tickcount = tick;
    m_Globals.curtime = tick * m_Globals.interval_per_tick;
    Physics_RunThinkFunctions(simulating);
    EXPECT_FLOAT_EQ(m_Globals.curtime, tick * m_Globals.interval_per_tick);
  }
  template <class T> T *Make(const char *pName) {
    auto *pEnt = static_cast<T *>(m_pSlots->Networked<T>());
    pEnt->m_iName = MAKE_STRING(pName);
    return pEnt;
  }

  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
  std::unique_ptr<EntitySlots> m_pSlots = std::make_unique<EntitySlots>();
};

TEST_F(Simulation, ParentStepsFirstAndOnlyOncePerTick) {
  CLogged *pChild = Make<CLogged>("child");
  CLogged *pParent = Make<CLogged>("parent");
  pChild->SetParent(pParent);
  for (CLogged *pEnt : {pChild, pParent}) {
    pEnt->SetMoveType(MOVETYPE_NOCLIP);
    pEnt->ThinkSet(static_cast<BASEPTR>(&CLogged::LogThink));
    pEnt->SetNextThink(0.015f);
  }
  pParent->SetLocalVelocity(Vector(60, 0, 0));

  RunTick(1);
  RunTick(2);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"parent", "child", "parent", "child"}));
  EXPECT_NEAR(pParent->GetAbsOrigin().x, 2 * 0.015f * 60, 1e-4f);
  EXPECT_NEAR(pChild->GetAbsOrigin().x, pParent->GetAbsOrigin().x, 1e-4f);

  // Paused: only players run, and there are none.
  RunTick(3, false);
  EXPECT_EQ(g_Log.size(), 4u);
}

TEST_F(Simulation, ServerOnlyEntitiesOnlyThink) {
  auto *pEnt = static_cast<CLogged *>(m_pSlots->ServerOnly<CLogged>());
  pEnt->m_iName = MAKE_STRING("loose");
  pEnt->SetMoveType(MOVETYPE_NOCLIP);
  pEnt->SetLocalVelocity(Vector(0, 0, 100));
  pEnt->ThinkSet(static_cast<BASEPTR>(&CLogged::LogThink));
  pEnt->SetNextThink(0.015f);
  RunTick(1);
  EXPECT_EQ(g_Log, std::vector<std::string>{"loose"});
  EXPECT_EQ(pEnt->GetAbsOrigin(), vec3_origin);
}

TEST_F(Simulation, ConveyorVelocityAppliesOnceTheEntityLeavesIt) {
  CConveyor *pBelt = Make<CConveyor>("belt");
  pBelt->AddFlag(FL_CONVEYOR);
  CTestEntity *pCrate = Make<CTestEntity>("crate");
  pCrate->SetMoveType(MOVETYPE_NOCLIP);
  pCrate->SetGroundEntity(pBelt);
  pCrate->AddFlag(FL_ONGROUND);

  RunTick(1);
  RunTick(2);
  EXPECT_EQ(pCrate->GetBaseVelocity(), Vector(0, 30, 0));
  EXPECT_EQ(pCrate->GetAbsVelocity(), vec3_origin) << "taken again each tick, not applied";
  EXPECT_FALSE(pCrate->GetFlags() & FL_BASEVELOCITY);

  pCrate->SetGroundEntity(nullptr);
  RunTick(3);
  EXPECT_NEAR(pCrate->GetAbsVelocity().y, 30 * (1 + 0.015f * 0.5f), 1e-4f);
  EXPECT_EQ(pCrate->GetBaseVelocity(), vec3_origin);
  EXPECT_FALSE(pCrate->GetFlags() & FL_ONGROUND);
}

} // namespace
