// The check client: one client at a time in rotation every 0.1 s of server
// time, skipping clients nobody may target, with its PVS and the clusters
// it newly sees kept for NPCs' questions.
#include "../../../basis1/convar_fixture.h"
#include "player_world.h"

#include "gamesystems/igamesystem.h"
#include "util/util.h"

#include "basis1/convar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each client's eyes are in the cluster of its x coordinate; the PVS of a
// cluster has just that cluster's bit; a point is in a set when its
// cluster's bit is.
class ClusterEngine : public RecordingEngine {
public:
  int GetClusterForOrigin(const Vector &origin) override { return int(origin.x); }
  int GetPVSForOrigin(int cluster, int nBufferLength, unsigned char *pBuffer) override {
    ++m_nPVSFetches;
    memset(pBuffer, 0, size_t(nBufferLength));
    pBuffer[cluster / 8] = static_cast<unsigned char>(1 << (cluster % 8));
    return nBufferLength;
  }
  bool CheckOriginInPVS(const Vector &origin, const unsigned char *pPVS, int) override {
    const int cluster = int(origin.x);
    return (pPVS[cluster / 8] & (1 << (cluster % 8))) != 0;
  }
  bool CheckBoxInPVS(const Vector &mins, const Vector &maxs, const unsigned char *pPVS, int) override {
    for (int cluster = int(mins.x); cluster <= int(maxs.x); ++cluster)
      if (pPVS[cluster / 8] & (1 << (cluster % 8)))
        return true;
    return false;
  }
  int m_nPVSFetches = 0;
};

class CheckClient : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(IGameSystem::InitAllSystems());
    IGameSystem::LevelInitPreEntityAllSystems("boxroom");
    engine = &m_Engine;
  }
  void TearDown() override { IGameSystem::ShutdownAllSystems(); }
  // The check client's slot at the given server time; 0 for none.
  int At(float time) {
    m_World.m_Globals.curtime = time;
    edict_t *pEdict = UTIL_GetCheckClient();
    return pEdict ? int(pEdict - m_World.m_Globals.pEdicts) : 0;
  }
  ClusterEngine m_Engine; // outlives the world, whose entities it releases
  PlayerWorld m_World{4};
};

TEST_F(CheckClient, OneClientStaysTheCheckClient) {
  m_World.AddPlayer(1, Vector(3, 0, 0));
  for (float t : {0.0f, 0.05f, 0.1f, 0.3f})
    EXPECT_EQ(At(t), 1) << t;
}

TEST_F(CheckClient, TwoClientsAlternateEveryTenthOfASecond) {
  m_World.AddPlayer(1, Vector(3, 0, 0));
  CBasePlayer *pSecond = m_World.AddPlayer(3, Vector(12, 0, 0));
  struct Step {
    float time;
    int client;
  };
  const Step steps[] = {{0.0f, 3},  {0.05f, 3}, {0.1f, 1},
                        {0.19f, 1}, {0.25f, 3}, {0.1f, 1} /* time went back */};
  for (const Step &s : steps)
    EXPECT_EQ(At(s.time), s.client) << s.time;

  pSecond->AddFlag(FL_NOTARGET);
  EXPECT_EQ(At(0.4f), 1) << "a client nobody may target is passed over";
  EXPECT_EQ(At(0.55f), 1);
}

TEST_F(CheckClient, ViewersFindTheCheckClientThroughItsPVS) {
  CBasePlayer *pClient = m_World.AddPlayer(1, Vector(3, 0, 0));
  CBasePlayer *pNear = m_World.AddPlayer(2, Vector(3, 50, 0));
  pNear->AddFlag(FL_NOTARGET);
  CBasePlayer *pFar = m_World.AddPlayer(4, Vector(12, 0, 0));
  pFar->AddFlag(FL_NOTARGET);
  ASSERT_EQ(At(0.0f), 1);

  EXPECT_EQ(UTIL_FindClientInPVS(pNear->edict()), pClient->edict());
  EXPECT_EQ(UTIL_FindClientInPVS(pFar->edict()), nullptr);
  EXPECT_EQ(UTIL_FindClientInPVS(nullptr), pClient->edict()) << "no viewer, no position test";

  // This frame the client also sees cluster 12: only that is new.
  unsigned char visible[8192] = {};
  visible[0] = 1 << 3;
  visible[1] = 1 << 4;
  UTIL_UpdateNewlyVisibleSet(pFar->edict(), visible, sizeof(visible)); // not the check client: ignored
  EXPECT_FALSE(UTIL_CheckClientHasVisibleSet());
  UTIL_UpdateNewlyVisibleSet(pClient->edict(), visible, sizeof(visible));
  EXPECT_TRUE(UTIL_CheckClientHasVisibleSet());
  EXPECT_EQ(UTIL_FindClientInNewlyVisiblePVS(pFar->edict()), pClient->edict());
  EXPECT_EQ(UTIL_FindClientInNewlyVisiblePVS(pNear->edict()), nullptr);
}

TEST_F(CheckClient, StrictNoTargetHidesAClientNobodyMayTarget) {
  g_pCVar = TestCvarService();
  ConVar_Register();
  ConVar *pStrict = g_pCVar->FindVar("sv_strict_notarget");
  ASSERT_NE(pStrict, nullptr);
  CBasePlayer *pOnly = m_World.AddPlayer(1, Vector(3, 0, 0));
  pOnly->AddFlag(FL_NOTARGET);
  CBasePlayer *pViewer = m_World.AddPlayer(2, Vector(3, 10, 0));
  pViewer->AddFlag(FL_NOTARGET);
  ASSERT_EQ(At(0.0f), 1);
  EXPECT_EQ(UTIL_FindClientInPVS(pViewer->edict()), pOnly->edict());
  pStrict->SetValue(1);
  EXPECT_EQ(UTIL_FindClientInPVS(pViewer->edict()), nullptr);
  EXPECT_EQ(UTIL_FindClientInPVS(nullptr), nullptr);
  pStrict->SetValue(0);
}

TEST_F(CheckClient, EntitiesInAnEntitysPVSComeInListOrder) {
  CBasePlayer *pViewer = m_World.AddPlayer(1, Vector(3, 0, 0));
  m_World.AddPlayer(2, Vector(12, 0, 0)); // another cluster
  CBasePlayer *pNear = m_World.AddPlayer(3, Vector(3, 40, 0));
  std::vector<CBaseEntity *> found;
  for (CBaseEntity *pEntity = UTIL_NextEntityInPVSOf(pViewer, nullptr); pEntity;
       pEntity = UTIL_NextEntityInPVSOf(pViewer, pEntity))
    found.push_back(pEntity);
  EXPECT_EQ(found, (std::vector<CBaseEntity *>{pViewer, pNear}));
  EXPECT_EQ(UTIL_NextEntityInPVSOf(nullptr, nullptr), nullptr);
}

} // namespace
