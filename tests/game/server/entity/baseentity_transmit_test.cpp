// The base network table and transmit state: which entities are sent, how
// a child brings its parents, the change notice only on a change, and the
// proxies' wire values (tick-relative times, cell origins, angles).
#include "entity_slots.h"

#include "checktransmitinfo.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "sendtables/dt_send_builders.h"
#include "server_class.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

EXTERN_SEND_TABLE(DT_BaseEntity)
void SendProxy_SimulationTime(const SendProp *, const void *, const void *, DVariant *, int, int);
void SendProxy_AnimTime(const SendProp *, const void *, const void *, DVariant *, int, int);
void SendProxy_CellOrigin(const SendProp *, const void *, const void *, DVariant *, int, int);
void SendProxy_Angles(const SendProp *, const void *, const void *, DVariant *, int, int);

namespace {

class TransmitTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    gpGlobals = &m_Globals;
  }
  void TearDown() override { gpGlobals = m_pSaved; }

  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
  EntitySlots m_Slots;
};

struct StateCase {
  const char *what;
  bool nodraw;
  bool child;
  bool forceCheck;
  short modelIndex;
  const char *model;
  bool skybox;
  int expected;
};

TEST_F(TransmitTest, TransmitStateFollowsModelEffectsAndChildren) {
  const StateCase cases[] = {
      {"a model in the world is checked against visibility", false, false, false, 5, "box.mdl", false,
       FL_EDICT_PVSCHECK},
      {"no model: never sent", false, false, false, 0, nullptr, false, FL_EDICT_DONTSEND},
      {"a model index without a name: never sent", false, false, false, 5, nullptr, false, FL_EDICT_DONTSEND},
      {"forced to check: sent by visibility even without a model", false, false, true, 0, nullptr, false,
       FL_EDICT_PVSCHECK},
      {"the world's model: always", false, false, false, 1, "*0", false, FL_EDICT_ALWAYS},
      {"in the sky box: always", false, false, false, 5, "box.mdl", true, FL_EDICT_ALWAYS},
      {"not drawn and no child: never", true, false, false, 5, "box.mdl", false, FL_EDICT_DONTSEND},
      {"not drawn with a child: by its model", true, true, false, 5, "box.mdl", false, FL_EDICT_PVSCHECK},
  };
  for (const StateCase &c : cases) {
    CTestEntity *pEnt = m_Slots.Networked();
    pEnt->m_nModelIndex = c.modelIndex;
    pEnt->m_ModelName = c.model ? AllocPooledString(c.model) : NULL_STRING;
    if (c.forceCheck)
      pEnt->AddEFlags(EFL_FORCE_CHECK_TRANSMIT);
    if (c.skybox)
      pEnt->AddEFlags(EFL_IN_SKYBOX);
    if (c.child)
      m_Slots.Networked()->SetParent(pEnt);
    if (c.nodraw)
      pEnt->AddEffects(EF_NODRAW);
    const int flags = pEnt->DispatchUpdateTransmitState();
    EXPECT_EQ(flags & (FL_EDICT_ALWAYS | FL_EDICT_DONTSEND | FL_EDICT_PVSCHECK), c.expected) << c.what;
    EXPECT_EQ(pEnt->ShouldTransmit(nullptr), c.expected) << c.what;
  }
}

TEST_F(TransmitTest, AnOwnerOfTheStateKeepsItAndServerOnlyEntitiesHaveNone) {
  CTestEntity *pEnt = m_Slots.Networked();
  pEnt->m_nModelIndex = 5;
  pEnt->m_ModelName = AllocPooledString("box.mdl");
  pEnt->DispatchUpdateTransmitState();
  pEnt->m_nTransmitStateOwnedCounter = 1;
  pEnt->AddEffects(EF_NODRAW);
  EXPECT_TRUE(pEnt->edict()->m_fStateFlags & FL_EDICT_PVSCHECK);

  CTestEntity *pServerOnly = m_Slots.ServerOnly();
  EXPECT_EQ(pServerOnly->SetTransmitState(FL_EDICT_ALWAYS), 0);
}

TEST_F(TransmitTest, ASentChildBringsItsParents) {
  CTestEntity *pRoot = m_Slots.Networked();
  CTestEntity *pParent = m_Slots.Networked();
  CTestEntity *pChild = m_Slots.Networked();
  pParent->SetParent(pRoot);
  pChild->SetParent(pParent);
  CBitVec<MAX_EDICTS> transmit, always;
  CCheckTransmitInfo info;
  info.m_pTransmitEdict = &transmit;
  pChild->SetTransmit(&info, false);
  EXPECT_TRUE(transmit.IsBitSet(pChild->entindex()));
  EXPECT_TRUE(transmit.IsBitSet(pParent->entindex()));
  EXPECT_TRUE(transmit.IsBitSet(pRoot->entindex()));

  // A relay's always bits: set for a child with a parent, not for a root
  // sent without "always".
  transmit.ClearAll();
  info.m_pTransmitAlways = &always;
  pRoot->SetTransmit(&info, false);
  EXPECT_TRUE(transmit.IsBitSet(pRoot->entindex()));
  EXPECT_FALSE(always.IsBitSet(pRoot->entindex()));
  transmit.ClearAll();
  pChild->SetTransmit(&info, false);
  EXPECT_TRUE(always.IsBitSet(pChild->entindex()));
}

TEST_F(TransmitTest, ChangeNoticeOnlyWhenTheValueDiffers) {
  CTestEntity *pEnt = m_Slots.Networked();
  pEnt->edict()->m_fStateFlags &= ~(FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
  pEnt->NetworkSetShadowCastDistance(0.0f);
  pEnt->SetCellBits(5);
  EXPECT_FALSE(pEnt->edict()->m_fStateFlags & FL_EDICT_CHANGED);
  pEnt->NetworkSetShadowCastDistance(64.0f);
  EXPECT_TRUE(pEnt->edict()->m_fStateFlags & FL_EDICT_CHANGED);
  EXPECT_EQ(pEnt->m_flShadowCastDistance, 64.0f);

  pEnt->SetCellBits(6);
  EXPECT_EQ(pEnt->m_cellwidth, 64);
  EXPECT_EQ(pEnt->m_cellX, 16384 / 64);
}

TEST_F(TransmitTest, ProxiesSendTickRelativeTimesCellsAndAngles) {
  m_Globals.tickcount = 1000;
  m_Globals.nTimestampNetworkingBase = 100;
  m_Globals.nTimestampRandomizeWindow = 32;
  CTestEntity *pEnt = m_Slots.ServerOnly(); // index 0: the base is tick 1000
  DVariant out;
  const float threeTicksBefore = 997 * m_Globals.interval_per_tick;
  SendProxy_SimulationTime(nullptr, pEnt, &threeTicksBefore, &out, 0, 0);
  EXPECT_EQ(out.m_Int, 0);
  SendProxy_AnimTime(nullptr, pEnt, &threeTicksBefore, &out, 0, 0);
  EXPECT_EQ(out.m_Int, 253);
  const float fiveTicksAfter = 1005 * m_Globals.interval_per_tick;
  SendProxy_SimulationTime(nullptr, pEnt, &fiveTicksAfter, &out, 0, 0);
  EXPECT_EQ(out.m_Int, 5);

  pEnt->SetLocalOrigin(Vector(-1, 40, 0));
  EXPECT_EQ(pEnt->m_cellX, 511);
  SendProxy_CellOrigin(nullptr, pEnt, nullptr, &out, 0, 0);
  EXPECT_EQ(out.m_Vector[0], 31.0f);
  EXPECT_EQ(out.m_Vector[1], 8.0f);

  const QAngle angles(-90, 0, 450);
  SendProxy_Angles(nullptr, pEnt, &angles, &out, 0, 0);
  EXPECT_EQ(out.m_Vector[0], 270.0f);
  EXPECT_EQ(out.m_Vector[2], 90.0f);
}

TEST_F(TransmitTest, EveryEntityIsDescribedByTheBaseTable) {
  CTestEntity *pEnt = m_Slots.Networked();
  ServerClass *pClass = pEnt->GetServerClass();
  ASSERT_NE(pClass, nullptr);
  EXPECT_STREQ(pClass->GetName(), "CBaseEntity");
  SendTable *pTable = pClass->m_pTable;
  EXPECT_STREQ(pTable->GetName(), "DT_BaseEntity");
  ASSERT_EQ(pTable->GetNumProps(), 36);
  const char *const names[] = {
      "AnimTimeMustBeFirst", "m_flSimulationTime", "m_cellbits",  "m_cellX",    "m_cellY", "m_cellZ",
      "m_vecOrigin",         "m_nModelIndex",      "m_Collision", "m_nRenderFX"};
  for (int i = 0; i < 10; ++i)
    EXPECT_STREQ(pTable->GetProp(i)->m_pVarName, names[i]) << i;
  EXPECT_STREQ(pTable->GetProp(35)->m_pVarName, "m_nMaxGPULevel");
  EXPECT_EQ(pTable->GetProp(1)->m_Flags, 0xC0001);
  EXPECT_EQ(pTable->GetProp(6)->m_Flags, 0x48000);
  EXPECT_EQ(pTable->GetProp(17)->m_Flags, 0x5) << "m_hOwnerEntity";
  EXPECT_EQ(pTable->GetProp(15)->m_Flags, 0x6) << "m_flElasticity";
  EXPECT_STREQ(pTable->GetProp(0)->m_pDataTable->GetName(), "DT_AnimTimeMustBeFirst");
}

} // namespace
