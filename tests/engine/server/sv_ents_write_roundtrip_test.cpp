// The snapshot writer against the client's reader: entities packed from the
// fixture server library, written as a full update and a delta, and read by
// the local client into the fixture client library's entities.
#include "engine/server/data_entity.h"
#include "engine/client/packet_entities_fixture.h"
#include "engine/server/game_server_reset.h"
#include "engine/server/server_test_util.h"

#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_edict.h"
#include "server/sv_packedentities.h"

#include "edict.h"
#include "iserverunknown.h"

namespace {

using Lines = std::vector<std::string>;

using FixtureUnknown = DataEntity<FixtureServerEntity>;

constexpr int kEdicts = 12;

class SnapshotRoundTrip : public PacketEntitiesTest {
protected:
  void SetUp() override {
    PacketEntitiesTest::SetUp();
    ResetGameServer();
    SV_AllocateEdicts(MAX_EDICTS, 0);
    sv.num_edicts = kEdicts;
    sv.m_nServerClasses = 3;
    sv.m_nServerClassBits = 2;
    networkStringTableContainerServer->AllowCreation(true);
    INetworkStringTable *pBaselines =
        networkStringTableContainerServer->CreateStringTable("instancebaseline", 64);
    networkStringTableContainerServer->AllowCreation(false);
    ASSERT_NE(pBaselines, nullptr);
    sv.m_pInstanceBaselineTable = pBaselines;
    for (int i = 0; i < 3; ++i) {
      const EncodedFields fields = Encode(i, FixtureServerEntity{});
      Class(i)->m_InstanceBaselineIndex =
          pBaselines->AddString(true, std::to_string(i).c_str(), (fields.bits + 7) / 8, fields.bytes.data());
    }
    m_pClient = std::make_unique<CTestClient>(0, &sv);
  }
  void TearDown() override {
    m_Frames.clear();
    for (CFrameSnapshot *pSnapshot : m_Snapshots)
      framesnapshotmanager.DropReference(pSnapshot);
    framesnapshotmanager.LevelChanged();
    for (int i = 0; i < 3; ++i)
      Class(i)->m_InstanceBaselineIndex = 0xFFFF;
    m_pClient.reset();
    networkStringTableContainerServer->RemoveAllTables();
    SV_FreeEdicts();
    ResetGameServer();
    PacketEntitiesTest::TearDown();
  }

  void Spawn(int index, int iClass, const FixtureServerEntity &data) {
    edict_t *edict = EDICT_NUM(index);
    edict->m_fStateFlags = FL_EDICT_FULL | FL_EDICT_CHANGED;
    edict->m_NetworkSerialNumber = 100 + index;
    edict->m_pUnk = &m_Entities[index];
    m_Entities[index].m_Data = data;
    m_Classes[index] = iClass;
  }
  void Change(int index, const FixtureServerEntity &data) {
    m_Entities[index].m_Data = data;
    EDICT_NUM(index)->m_fStateFlags |= FL_EDICT_CHANGED;
  }

  // Packs every entity at tick into a frame the client receives whole.
  CClientFrame *PackFrame(int tick) {
    CFrameSnapshot *pSnapshot = framesnapshotmanager.NewEmptySnapshot(tick, kEdicts);
    m_Snapshots.push_back(pSnapshot);
    pSnapshot->m_pOccupied = new unsigned short[kEdicts];
    auto pFrame = std::make_unique<CClientFrame>();
    pFrame->m_nTickCount = tick;
    pFrame->SetSnapshot(pSnapshot);
    for (int i = 0; i < kEdicts; ++i) {
      if (!EDICT_NUM(i)->m_pUnk)
        continue;
      pSnapshot->m_pSlots[i].m_pSlotClass = Class(m_Classes[i]);
      pSnapshot->m_pSlots[i].m_iSerial = EDICT_NUM(i)->m_NetworkSerialNumber;
      pSnapshot->m_pOccupied[pSnapshot->m_nOccupied++] = (unsigned short)i;
      pFrame->m_TransmitBits.Set(i);
    }
    const CEntityTransmitBits *transmit[] = {&pFrame->m_TransmitBits};
    SV_PackTransmittedEntities(1, transmit, pSnapshot);
    m_Frames.push_back(std::move(pFrame));
    return m_Frames.back().get();
  }

  // Writes the message and hands it to the client as if it arrived.
  bool Deliver(CClientFrame *pTo, CClientFrame *pFrom) {
    std::vector<unsigned char> data(16384);
    bf_write buf(data.data(), int(data.size()));
    sv.WriteDeltaEntities(m_pClient.get(), pTo, pFrom, buf);
    EXPECT_FALSE(buf.IsOverflowed());
    bf_read in(data.data(), int(data.size()), buf.GetNumBitsWritten());
    EXPECT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), int(svc_PacketEntities));
    SVC_PacketEntities msg;
    EXPECT_TRUE(msg.ReadFromBuffer(in));
    GetBaseLocalClient().m_nServerTick = pTo->m_nTickCount;
    return CL_ProcessPacketEntities(&msg);
  }

  std::unique_ptr<CTestClient> m_pClient;
  FixtureUnknown m_Entities[kEdicts];
  int m_Classes[kEdicts] = {};
  std::vector<CFrameSnapshot *> m_Snapshots;
  std::vector<std::unique_ptr<CClientFrame>> m_Frames;
};

TEST_F(SnapshotRoundTrip, FullUpdateThenDeltaReachTheClientEntities) {
  Spawn(1, CLASS_PLAYER, FixtureEntity(11));
  FixtureServerEntity named = FixtureEntity(15, 4.0f);
  strcpy(named.m_szName, "crate");
  Spawn(5, CLASS_BASE, named);
  CClientFrame *pFirst = PackFrame(10);
  ASSERT_TRUE(Deliver(pFirst, nullptr));
  EXPECT_EQ(TakeLog(), (Lines{"stage 1", "create 1 CFixturePlayer 101", "pre 1 0",
                              "create 5 CFixtureBase 105", "pre 5 0", "stage 2", "post 1 0", "post 5 0",
                              "stage 3", "transmit 1 0", "transmit 5 0", "stage 4"}));
  EXPECT_EQ(Log().EntityData(1)->m_iHealth, 11);
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 15);
  EXPECT_STREQ(Log().EntityData(5)->m_szName, "crate");

  Change(5, FixtureEntity(50, 8.0f));
  Spawn(7, CLASS_BASE, FixtureEntity(70));
  CClientFrame *pSecond = PackFrame(12);
  ASSERT_TRUE(Deliver(pSecond, pFirst));
  EXPECT_EQ(TakeLog(), (Lines{"stage 1", "unchanged 1", "pre 5 1", "create 7 CFixtureBase 107", "pre 7 0",
                              "stage 2", "post 5 1", "post 7 0", "stage 3", "transmit 7 0", "stage 4"}));
  EXPECT_EQ(Log().EntityData(5)->m_iHealth, 50);
  EXPECT_EQ(Log().EntityData(5)->m_vecOrigin[0], 8.0f);
  EXPECT_STREQ(Log().EntityData(5)->m_szName, ""); // the new state has no name
  EXPECT_EQ(Log().EntityData(7)->m_iHealth, 70);
}

} // namespace
