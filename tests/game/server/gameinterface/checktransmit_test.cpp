// The engine's transmit question through the served entity interface:
// always-sent entities bring their parents, never-sent ones stay out, and
// an entity outside the client's view goes only with a parent that decides
// for it, and what stands in the client's 3D sky box goes always.
#include "../entity/test_entity.h"
#include "../util/player_world.h"

#include "checktransmitinfo.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "iservergamedll.h"

#include "basis1/interface.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(CheckTransmit, SendsWhatTheFlagsAndParentsDecide) {
  CGlobalVars globals;
  CGlobalVars *pSaved = gpGlobals;
  gpGlobals = &globals;
  std::vector<edict_t> edicts(16);
  globals.pEdicts = edicts.data();
  globals.maxEntities = int(edicts.size());

  std::vector<CBaseEntity *> entities(edicts.size(), nullptr);
  for (int i = 1; i <= 8; ++i) {
    entities[size_t(i)] = new CTestEntity();
    entities[size_t(i)]->NetworkProp()->AttachEdict(&edicts[size_t(i)]);
    gEntList.AddNetworkableEntity(entities[size_t(i)], i);
  }
  enum {
    kClient = 1,
    kAlways = 2,
    kNever = 3,
    kUnseen = 4,
    kChildOfAlways = 5,
    kChildOfNever = 6,
    kAlwaysChild = 7,
    kChildOfUnseen = 8
  };
  entities[kChildOfAlways]->SetParent(entities[kAlways]);
  entities[kChildOfNever]->SetParent(entities[kNever]);
  entities[kAlwaysChild]->SetParent(entities[kUnseen]);
  entities[kChildOfUnseen]->SetParent(entities[kUnseen]);
  const int states[] = {0,
                        FL_EDICT_PVSCHECK,
                        FL_EDICT_ALWAYS,
                        FL_EDICT_DONTSEND,
                        FL_EDICT_PVSCHECK,
                        FL_EDICT_PVSCHECK,
                        FL_EDICT_PVSCHECK,
                        FL_EDICT_ALWAYS,
                        FL_EDICT_PVSCHECK};
  for (int i = 1; i <= 8; ++i)
    entities[size_t(i)]->SetTransmitState(states[i]);

  auto *pEnts = static_cast<IServerGameEnts *>(CreateInterface(INTERFACEVERSION_SERVERGAMEENTS, nullptr));
  ASSERT_NE(pEnts, nullptr);
  CBitVec<MAX_EDICTS> transmit;
  CCheckTransmitInfo info;
  info.m_pClientEnt = &edicts[kClient];
  info.m_pTransmitEdict = &transmit;
  const unsigned short indices[] = {1, 2, 3, 4, 5, 6, 7, 8};
  pEnts->CheckTransmit(&info, indices, 8);

  // The client's own view holds nothing here (no visibility data): only the
  // flags and the parents decide. The unseen entity goes with its
  // always-sent child, and so its other child goes too.
  const bool expected[] = {false, false, true, false, true, true, false, true, true};
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(transmit.IsBitSet(i), expected[i]) << "slot " << i;

  // No recipient: nothing is marked.
  transmit.ClearAll();
  edict_t empty;
  info.m_pClientEnt = &empty;
  pEnts->CheckTransmit(&info, indices, 8);
  for (int i = 1; i <= 8; ++i)
    EXPECT_FALSE(transmit.IsBitSet(i)) << "slot " << i;

  for (int i = 8; i >= 1; --i)
    entities[size_t(i)]->NetworkProp()->Release();
  gpGlobals = pSaved;
}

// An engine that puts each edict in the area the test gives it, in no
// cluster, so that no entity is in any visibility set.
class AreaEngine final : public RecordingEngine {
public:
  void BuildEntityClusterList(edict_t *pEdict, EntityClusterInfo *pInfo) override {
    pInfo->m_nAreaNum = int16_t(areas[pEdict]);
    pInfo->m_nClusterCount = 0;
  }
  std::map<const edict_t *, int> areas;
};

TEST(CheckTransmit, WhatStandsInTheClientsSkyBoxGoesAlways) {
  AreaEngine areas; // outlives the world, whose entities it releases
  PlayerWorld world(4);
  engine = &areas;
  CBasePlayer *pPlayer = world.AddPlayer(1);
  CBaseEntity *pInSky = world.Place(new CTestEntity, 5);
  CBaseEntity *pElsewhere = world.Place(new CTestEntity, 6);
  for (CBaseEntity *pEnt : {static_cast<CBaseEntity *>(pPlayer), pInSky, pElsewhere}) {
    pEnt->SetTransmitState(FL_EDICT_PVSCHECK);
    pEnt->NetworkProp()->MarkPVSInformationDirty();
  }
  areas.areas[pPlayer->edict()] = 1;
  areas.areas[pInSky->edict()] = 7;
  areas.areas[pElsewhere->edict()] = 2;

  auto *pEnts = static_cast<IServerGameEnts *>(CreateInterface(INTERFACEVERSION_SERVERGAMEENTS, nullptr));
  ASSERT_NE(pEnts, nullptr);
  const struct {
    const char *what;
    int skyArea;
    bool relay;
    bool skySent, skyAlways, elsewhereSent;
  } cases[] = {
      {"no sky box", 255, false, false, false, false},
      {"a sky box in area 7", 7, false, true, false, false},
      {"a relay without a sky box", 255, true, true, false, true},
      {"a relay with a sky box", 7, true, true, true, true},
  };
  const unsigned short indices[] = {5, 6};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    pPlayer->m_skybox3d.area = c.skyArea;
    CBitVec<MAX_EDICTS> transmit, always;
    CCheckTransmitInfo info;
    info.m_pClientEnt = pPlayer->edict();
    info.m_pTransmitEdict = &transmit;
    info.m_pTransmitAlways = c.relay ? &always : nullptr;
    pEnts->CheckTransmit(&info, indices, 2);
    EXPECT_EQ(transmit.IsBitSet(5), c.skySent);
    EXPECT_EQ(always.IsBitSet(5), c.skyAlways);
    EXPECT_EQ(transmit.IsBitSet(6), c.elsewhereSent);
    EXPECT_FALSE(always.IsBitSet(6));
  }
}

} // namespace
