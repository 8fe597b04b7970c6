// The per-tick send: each client's transmit check decides what is packed,
// a client without a delta base is prepared for a full update, the local
// backdoor without a local client packs nothing, and a tick without active
// clients takes no snapshot.
#include "engine/server/data_entity.h"
#include "engine/server/snapshot_test_util.h"

#include "host/sys.h"
#include "networktables/localnetworkbackdoor.h"
#include "server/sv_client.h"
#include "server/sv_edict.h"
#include "server/sv_packedentities.h"

#include "checktransmitinfo.h"
#include "edict.h"
#include "iservergamedll.h"
#include "iserverunknown.h"

#include <memory>

namespace {

using ValueEntity = DataEntity<WireValueEntity>;

// The server library's transmit rule of these tests: even edicts only.
class EvenEntities final : public IServerGameEnts {
public:
  void MarkEntitiesAsTouching(edict_t *, edict_t *) override {}
  void FreeContainingEntity(edict_t *) override {}
  edict_t *BaseEntityToEdict(CBaseEntity *) override { return nullptr; }
  CBaseEntity *EdictToBaseEntity(edict_t *) override { return nullptr; }
  void CheckTransmit(CCheckTransmitInfo *pInfo, const unsigned short *pIndices, int nEdicts) override {
    for (int i = 0; i < nEdicts; ++i) {
      if (pIndices[i] % 2 == 0)
        pInfo->m_pTransmitEdict->Set(pIndices[i]);
    }
  }
  void PrepareForFullUpdate(edict_t *pEdict) override { m_FullUpdates.push_back(NUM_FOR_EDICT(pEdict)); }

  std::vector<int> m_FullUpdates;
};

constexpr int kEdicts = 10;

class ClientPacksTest : public SnapshotTest {
protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    SV_AllocateEdicts(MAX_EDICTS, 1);
    sv.num_edicts = kEdicts;
    for (int i = 2; i < kEdicts; ++i) {
      edict_t *edict = EDICT_NUM(i);
      edict->m_fStateFlags = FL_EDICT_FULL | FL_EDICT_CHANGED;
      edict->m_NetworkSerialNumber = i;
      edict->m_pUnk = &m_Entities[i];
      m_Entities[i].m_Data.m_nValue = i;
    }
    m_pSavedEnts = serverGameEnts;
    serverGameEnts = &m_Ents;
    m_pClient = std::make_unique<CGameClient>(0, &sv);
    m_pClient->m_pEdict = EDICT_NUM(1);
  }
  void TearDown() override {
    m_pClient.reset();
    serverGameEnts = m_pSavedEnts;
    g_pLocalNetworkBackdoor = nullptr;
    SV_FreeEdicts();
    SnapshotTest::TearDown();
  }

  CFrameSnapshot *Snapshot(int tick) {
    CFrameSnapshot *pSnapshot = NewSnapshot(tick, sv.num_edicts);
    pSnapshot->m_pOccupied = new unsigned short[kEdicts];
    for (int i = 2; i < kEdicts; ++i) {
      Occupy(pSnapshot, i, i);
      pSnapshot->m_pOccupied[pSnapshot->m_nOccupied++] = (unsigned short)i;
    }
    return pSnapshot;
  }

  EvenEntities m_Ents;
  IServerGameEnts *m_pSavedEnts = nullptr;
  ValueEntity m_Entities[kEdicts];
  std::unique_ptr<CGameClient> m_pClient;
};

TEST_F(ClientPacksTest, TheTransmitCheckDecidesWhatIsPacked) {
  CFrameSnapshot *pSnapshot = Snapshot(5);
  CGameClient *clients[] = {m_pClient.get()};
  SV_ComputeClientPacks(1, clients, pSnapshot);

  EXPECT_EQ(m_Ents.m_FullUpdates, std::vector<int>{1}); // no delta base yet
  ASSERT_NE(m_pClient->m_pCurrentFrame, nullptr);
  EXPECT_EQ(m_pClient->m_pCurrentFrame->m_pFrameSnapshot, pSnapshot);
  for (int i = 2; i < kEdicts; ++i) {
    const bool bEven = i % 2 == 0;
    EXPECT_EQ(m_pClient->m_pCurrentFrame->m_TransmitBits.IsBitSet(i), bEven) << i;
    EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pSnapshot, i) != nullptr, bEven) << i;
  }
  const CCheckTransmitInfo *pPrev = SV_GetPrevPackInfo(0);
  ASSERT_NE(pPrev, nullptr);
  EXPECT_EQ(pPrev->m_pClientEnt, EDICT_NUM(1));
  EXPECT_EQ(SV_GetPrevPackInfo(64), nullptr);

  // With a delta base the library is not asked to prepare a full update.
  m_pClient->m_nDeltaTick = 5;
  SV_ComputeClientPacks(1, clients, Snapshot(6));
  EXPECT_EQ(m_Ents.m_FullUpdates.size(), 1u);
  m_pClient->DeleteClientFrames(-1);
}

TEST_F(ClientPacksTest, BackdoorWithoutALocalClientPacksNothing) {
  g_pLocalNetworkBackdoor = &LocalNetworkBackdoorObject();
  CFrameSnapshot *pSnapshot = Snapshot(5);
  CGameClient *clients[] = {m_pClient.get()};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  SV_ComputeClientPacks(1, clients, pSnapshot);
  std::string printed = testing::internal::GetCapturedStdout();
  printed += testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Attempting to pack entities on server with invalid local client state."),
            std::string::npos)
      << printed;
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pSnapshot, 2), nullptr);
  m_pClient->DeleteClientFrames(-1);
}

TEST_F(ClientPacksTest, NoActiveClientNoSnapshot) {
  sv.m_Clients.AddToTail(m_pClient.get());
  const int nSnapshots = framesnapshotmanager.CountSnapshots();
  sv.SendClientMessages(true);
  EXPECT_EQ(framesnapshotmanager.CountSnapshots(), nSnapshots);
  EXPECT_EQ(m_pClient->m_pCurrentFrame, nullptr);
  sv.m_Clients.RemoveAll();
}

} // namespace
