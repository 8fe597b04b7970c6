// The local backdoor against the fixture client library: the notifications
// of an update in their order, sleeping and waking, releases, and field
// values equal to what decoding the same state gives.
#include "engine/server/data_entity.h"
#include "engine/client/packet_entities_fixture.h"
#include "engine/server/game_server_reset.h"

#include "networktables/datatable_cvars.h"
#include "networktables/localnetworkbackdoor.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_edict.h"
#include "server/sv_packedentities.h"

#include "edict.h"
#include "iserverunknown.h"

namespace {

using Lines = std::vector<std::string>;

using FixtureEntityUnknown = DataEntity<FixtureServerEntity>;

class LocalBackdoor : public PacketEntitiesTest {
protected:
  void SetUp() override {
    PacketEntitiesTest::SetUp();
    ResetGameServer();
    SV_AllocateEdicts(MAX_EDICTS, 0);
    sv.num_edicts = 16;
    const FixtureGameLibraries &games = LoadFixtureGameLibraries();
    LocalTransfer_InitFastCopy(m_pServerClasses, games.m_pServer->GetStandardSendProxies(),
                               games.m_pClient->GetStandardRecvProxies());
    m_pBackdoor = &LocalNetworkBackdoorObject();
    m_pBackdoor->Attach();
    g_pLocalNetworkBackdoor = m_pBackdoor;
  }
  void TearDown() override {
    g_pLocalNetworkBackdoor = nullptr;
    m_pBackdoor->Detach();
    for (CFrameSnapshot *pSnapshot : m_Snapshots)
      framesnapshotmanager.DropReference(pSnapshot);
    framesnapshotmanager.LevelChanged();
    SV_FreeEdicts();
    ResetGameServer();
    PacketEntitiesTest::TearDown();
  }

  // Puts an entity of the class into slot index.
  void Spawn(int index, int iClass, int serial, const FixtureServerEntity &data) {
    edict_t *edict = EDICT_NUM(index);
    edict->m_fStateFlags = FL_EDICT_FULL | FL_EDICT_CHANGED;
    edict->m_NetworkSerialNumber = serial;
    edict->m_pUnk = &m_Entities[index];
    m_Entities[index].m_Data = data;
    m_Classes[index] = iClass;
  }
  void Remove(int index) {
    EDICT_NUM(index)->m_fStateFlags = FL_EDICT_FREE;
    EDICT_NUM(index)->m_pUnk = nullptr;
  }
  void Change(int index, const FixtureServerEntity &data) {
    m_Entities[index].m_Data = data;
    EDICT_NUM(index)->m_fStateFlags |= FL_EDICT_CHANGED;
  }

  // One server tick through the backdoor: every occupied edict is in the
  // snapshot, those in transmit are sent.
  Lines Update(int tick, std::initializer_list<int> transmit) {
    CFrameSnapshot *pSnapshot = framesnapshotmanager.NewEmptySnapshot(tick, sv.num_edicts);
    m_Snapshots.push_back(pSnapshot);
    pSnapshot->m_pOccupied = new unsigned short[size_t(sv.num_edicts)];
    for (int i = 0; i < sv.num_edicts; ++i) {
      edict_t *edict = EDICT_NUM(i);
      if (edict->IsFree() || !edict->m_pUnk)
        continue;
      pSnapshot->m_pSlots[i].m_pSlotClass = Class(m_Classes[i]);
      pSnapshot->m_pSlots[i].m_iSerial = edict->m_NetworkSerialNumber;
      pSnapshot->m_pOccupied[pSnapshot->m_nOccupied++] = (unsigned short)i;
    }
    CEntityTransmitBits bits;
    for (int i : transmit)
      bits.Set(i);
    sv.m_nTickCount = tick;
    SV_SendEntitiesToLocalBackdoor(nullptr, bits, pSnapshot);
    return TakeLog();
  }

  CLocalNetworkBackdoor *m_pBackdoor = nullptr;
  FixtureEntityUnknown m_Entities[16];
  int m_Classes[16] = {};
  std::vector<CFrameSnapshot *> m_Snapshots;
};

TEST_F(LocalBackdoor, CreatesUpdatesSleepsWakesAndReleases) {
  Spawn(1, CLASS_PLAYER, 101, FixtureEntity(11));
  Spawn(5, CLASS_BASE, 105, FixtureEntity(15));
  EXPECT_EQ(Update(10, {1, 5}), (Lines{"stage 1", "create 1 CFixturePlayer 101", "pre 1 0",
                                       "create 5 CFixtureBase 105", "pre 5 0", "stage 2", "post 1 0",
                                       "transmit 1 0", "post 5 0", "transmit 5 0", "stage 3", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 15);
  EXPECT_EQ(EDICT_NUM(5)->m_fStateFlags & FL_EDICT_CHANGED, 0);

  // Only the changed entity is touched.
  Change(5, FixtureEntity(50, 8.0f));
  EXPECT_EQ(Update(11, {1, 5}), (Lines{"stage 1", "pre 5 1", "stage 2", "post 5 1", "stage 3", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 50);
  EXPECT_EQ(Log().EntityData(5)->m_vecOrigin[0], 8.0f);

  // Out of view: it sleeps and stays.
  EXPECT_EQ(Update(12, {1}), (Lines{"stage 1", "transmit 5 1", "stage 2", "stage 3", "stage 4"}));
  // Back with the same serial: woken with a full copy.
  Change(5, FixtureEntity(55));
  EXPECT_EQ(Update(13, {1, 5}),
            (Lines{"stage 1", "pre 5 1", "stage 2", "post 5 0", "transmit 5 0", "stage 3", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 55);

  // Gone from the server: released at the end of the update.
  Remove(1);
  EXPECT_EQ(Update(14, {5}), (Lines{"stage 1", "stage 2", "stage 3", "release 1", "stage 4"}));

  // The slot reused by a new entity: the old one goes, the new one comes.
  Spawn(5, CLASS_BASE, 205, FixtureEntity(7));
  EXPECT_EQ(Update(15, {5}), (Lines{"stage 1", "release 5", "create 5 CFixtureBase 205", "pre 5 0", "stage 2",
                                    "post 5 0", "transmit 5 0", "stage 3", "stage 4"}));
}

TEST_F(LocalBackdoor, CopiesTheFieldsDecodingGives) {
  FixtureServerEntity state = FixtureEntity(77, 12.5f);
  state.m_vecOrigin[1] = -3.0f;
  state.m_flSpeed = 2.0f;
  state.m_nFlags = 5;
  strcpy(state.m_szName, "backdoor");
  state.m_iAmmo[0] = 4;
  state.m_iAmmo[1] = 9;
  state.m_nAmmoCount = 2;
  state.m_llBig = -123456789;

  // Decoded from a full update...
  CEntityPacketWriter writer(2);
  const EncodedFields entering = Entering(CLASS_BASE, state);
  writer.EnterPVS(3, CLASS_BASE, 103, entering.bytes.data(), entering.bits);
  g_pLocalNetworkBackdoor = nullptr;
  ASSERT_TRUE(Apply(writer, 9, false, -1));
  const FixtureClientEntity decoded = *Log().EntityData(3);
  Log().ReleaseAll();
  GetBaseLocalClient().DeleteClientFrames(-1);
  TakeLog();

  // ...and copied through the backdoor.
  m_pBackdoor->Attach();
  g_pLocalNetworkBackdoor = m_pBackdoor;
  Spawn(3, CLASS_BASE, 103, state);
  Update(10, {3});
  const FixtureClientEntity copied = *Log().EntityData(3);
  EXPECT_EQ(copied.m_iHealth, decoded.m_iHealth);
  EXPECT_EQ(copied.m_vecOrigin[0], decoded.m_vecOrigin[0]);
  EXPECT_EQ(copied.m_vecOrigin[1], decoded.m_vecOrigin[1]);
  EXPECT_NEAR(copied.m_flSpeed, decoded.m_flSpeed, 0.01f); // the wire quantises it
  EXPECT_EQ(copied.m_nFlags, decoded.m_nFlags);
  EXPECT_STREQ(copied.m_szName, decoded.m_szName);
  EXPECT_EQ(copied.m_iAmmo[0], decoded.m_iAmmo[0]);
  EXPECT_EQ(copied.m_iAmmo[1], decoded.m_iAmmo[1]);
  EXPECT_EQ(copied.m_llBig, decoded.m_llBig);
  // Standard proxies on both sides: copied raw.
  const CFastLocalTransferInfo &lists = Class(CLASS_BASE)->m_pTable->m_pPrecalc->m_CopyLists;
  EXPECT_GT(lists.m_FastInt32.Count(), 0);
  EXPECT_GT(lists.m_OtherProps.Count(), 0);
}

TEST_F(LocalBackdoor, ReportedChangeOffsetsCopyOnlyTheirFields) {
  Spawn(6, CLASS_PLAYER, 106, FixtureEntity(1));
  Update(10, {6});
  for (int partial : {1, 0}) {
    dt_UsePartialChangeEnts.SetValue(partial);
    // Health and armour changed; the game reports only health's offset.
    FixtureServerEntity state = m_Entities[6].m_Data;
    state.m_iHealth += 10;
    state.m_iArmor += 10;
    Change(6, state);
    CSharedEdictChangeInfo *pShared = SV_GetSharedEdictChangeInfo();
    pShared->m_ChangeInfos[0].m_ChangeOffsets[0] = (unsigned short)offsetof(FixtureServerEntity, m_iHealth);
    pShared->m_ChangeInfos[0].m_nChangeOffsets = 1;
    pShared->m_nChangeInfos = 1;
    ChangeInfoOf(EDICT_NUM(6))->SetChangeInfo(0);
    ChangeInfoOf(EDICT_NUM(6))->SetChangeInfoSerialNumber(pShared->m_iSerialNumber);
    Update(11 + partial, {6});
    EXPECT_EQ(Log().EntityData(6)->m_iHealth, state.m_iHealth);
    EXPECT_EQ(Log().EntityData(6)->m_iArmor == state.m_iArmor, partial == 0) << partial;
  }
  dt_UsePartialChangeEnts.SetValue(1);
}

TEST_F(LocalBackdoor, FewFastPropertiesWarn) {
  const FixtureGameLibraries &games = LoadFixtureGameLibraries();
  for (bool bRecvProxies : {true, false}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    LocalTransfer_InitFastCopy(m_pServerClasses, games.m_pServer->GetStandardSendProxies(),
                               bRecvProxies ? games.m_pClient->GetStandardRecvProxies() : nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    printed += testing::internal::GetCapturedStderr();
    // Without the client's standard proxies nothing can be copied raw.
    EXPECT_EQ(printed.find("InitFastCopy: only 0% fast props. Bug?") != std::string::npos, !bRecvProxies)
        << printed;
  }
}

TEST_F(LocalBackdoor, DroppedEntityIsCreatedAgain) {
  Spawn(2, CLASS_BASE, 102, FixtureEntity(1));
  Update(10, {2});
  m_pBackdoor->DropEntity(2);
  EXPECT_EQ(TakeLog(), (Lines{"release 2"}));
  EXPECT_EQ(Update(11, {2}), (Lines{"stage 1", "create 2 CFixtureBase 102", "pre 2 0", "stage 2", "post 2 0",
                                    "transmit 2 0", "stage 3", "stage 4"}));
}

TEST_F(LocalBackdoor, QueuedDormancyCheckPutsANeverSentEntityToSleep) {
  Spawn(4, CLASS_BASE, 104, FixtureEntity(1));
  Update(10, {4});
  EDICT_NUM(4)->m_fStateFlags |= FL_EDICT_DONTSEND;
  m_pBackdoor->QueueDormantCheck(4);
  m_pBackdoor->QueueDormantCheck(4); // once
  m_pBackdoor->BeginUpdate();
  m_pBackdoor->RunDormantChecks();
  m_pBackdoor->EndUpdate();
  EXPECT_EQ(TakeLog(), (Lines{"stage 1", "transmit 4 1", "stage 2", "stage 3", "stage 4"}));
  EXPECT_EQ(EDICT_NUM(4)->m_fStateFlags & 0x40, 0);
}

} // namespace
