// The relay's upstream connection without a client library: entity updates
// decoded with receive tables made from the server library's own tables and
// stored as the relay's frames, upstream events the relay keeps to itself,
// the retry count and a server that is no relay.
#include "engine/console/console_fixture.h"
#include "engine/networktables/dt_test_util.h"
#include "engine/networktables/fixture_class_list.h"
#include "engine/server/fake_servergamedll.h"
#include "fixtures/entity_encode.h"
#include "fixtures/entity_packet_writer.h"

#include "client/cl_dll.h"
#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtvclientstate.h"
#include "gvtv/gvtvserver.h"
#include "host/sys.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "net/net_local.h"
#include "basis0/icommandline.h"
#include "icvar.h"
#include "net/netmessage.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/gameeventmanager.h"
#include "networktables/packed_entity.h"
#include "server/framesnapshot.h"
#include "server/sv_packedcompress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum { CLASS_BASE = 0, CLASS_PLAYER = 1, CLASS_LIGHT = 2 };

class GVTVClientStateTest : public EngineCommandTest, protected FixtureClassList {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    const FixtureGameLibraries &games = LoadFixtureGameLibraries();
    ASSERT_NE(games.m_pServer, nullptr);
    m_pSavedGameDLL = serverGameDLL;
    m_GameDLL.m_pServerClasses = games.m_pServer->GetAllServerClasses();
    serverGameDLL = &m_GameDLL;
    ASSERT_EQ(g_ClientDLL, nullptr);
    ASSERT_TRUE(RegisterClasses(m_GameDLL.m_pServerClasses));

    // What accepting the upstream's server information leaves.
    m_pRelay = std::make_unique<CGVTVServer>();
    CGVTVClientState &cs = State();
    cs.m_nSignonState = SIGNONSTATE_CONNECTED;
    m_pRelay->StartRelay();
    ASSERT_TRUE(m_pRelay->IsLoading());
    ASSERT_NE(m_pRelay->m_pRecvTables, nullptr);
    cs.m_StringTableContainer = &m_pRelay->m_StringTables;
    cs.m_nServerClasses = m_nServerClasses;
    cs.m_nServerClassBits = 2;
    m_pRelay->m_flTickInterval = 0.015f;

    SVC_ClassInfo classes;
    classes.m_bCreateOnClient = true;
    ASSERT_TRUE(cs.ProcessClassInfo(&classes));

    m_pRelay->m_StringTables.AllowCreation(true);
    INetworkStringTable *pBaselines = m_pRelay->m_StringTables.CreateStringTable("instancebaseline", 1024);
    m_pRelay->m_StringTables.AllowCreation(false);
    ASSERT_NE(pBaselines, nullptr);
    AddBaselines(pBaselines);
    cs.m_nSignonState = SIGNONSTATE_SPAWN;
    m_pRelay->SignonComplete();
  }

  void TearDown() override {
    if (g_pRelayServer == m_pRelay.get())
      g_pRelayServer = nullptr;
    m_pRelay.reset();
    RecvTable_Term(true);
    SendTable_Term();
    serverGameDLL = m_pSavedGameDLL;
    EngineCommandTest::TearDown();
  }

  CGVTVClientState &State() { return m_pRelay->ClientState(); }


  // Applies the writer's entities at a server tick and ends the packet;
  // answers whether they were applied and what was printed.
  bool Apply(const CEntityPacketWriter &writer, int nTick, bool bDelta, int nDeltaFrom,
             std::string *pPrinted = nullptr) {
    CGVTVClientState &cs = State();
    cs.m_nServerTick = nTick;
    SVC_PacketEntities msg;
    msg.m_nMaxEntries = 64;
    msg.m_bIsDelta = bDelta;
    msg.m_nDeltaFrom = bDelta ? nDeltaFrom : -1;
    msg.m_nUpdatedEntries = writer.Headers();
    msg.m_nLength = writer.Bits();
    msg.m_DataIn.StartReading(writer.Data(), writer.Bytes(), 0, writer.Bits());
    testing::internal::CaptureStdout();
    const bool bApplied = cs.ProcessPacketEntities(&msg);
    cs.PacketEnd();
    const std::string printed = testing::internal::GetCapturedStdout();
    if (pPrinted)
      *pPrinted = printed;
    return bApplied;
  }

  // The crate: health 50, entity 1 with serial 7.
  static FixtureServerEntity Crate() {
    FixtureServerEntity crate{};
    crate.m_iHealth = 50;
    return crate;
  }
  // A full update at tick 100 in which the crate enters: its entering
  // fields, and whether the update was applied.
  bool EnterCrate(EncodedFields &crateFields) {
    crateFields = Entering(CLASS_BASE, Crate());
    CEntityPacketWriter full(2);
    full.EnterPVS(1, CLASS_BASE, 7, crateFields.bytes.data(), crateFields.bits);
    return Apply(full, 100, false, -1);
  }

  // The stored state of an entity at a tick differs from the entity in no
  // networked field.
  void ExpectStored(int nTick, int nEntity, int iClass, const FixtureServerEntity &entity) {
    CClientFrame *pFrame = m_pRelay->GetClientFrame(nTick, true);
    ASSERT_NE(pFrame, nullptr) << nTick;
    ASSERT_TRUE(pFrame->m_TransmitBits.IsBitSet(nEntity)) << nEntity;
    const SnapshotSlot &slot = pFrame->m_pFrameSnapshot->m_pSlots[nEntity];
    EXPECT_EQ(slot.m_pSlotClass, Class(iClass)) << nEntity;
    PackedEntity *pPacked = framesnapshotmanager.GetPackedEntity(slot.m_hPacked);
    ASSERT_NE(pPacked, nullptr) << nEntity;
    const EncodedFields expected = Encode(iClass, entity);
    int nBits = 0;
    const unsigned char *pData = PackedEntityData(pPacked, nBits);
    ASSERT_NE(pData, nullptr) << nEntity;
    int changed[MAX_DATATABLE_PROPS];
    EXPECT_EQ(SendTable_CalcDelta(Class(iClass)->m_pTable, pData, nBits, expected.bytes.data(), expected.bits,
                                  changed, MAX_DATATABLE_PROPS, nEntity),
              0)
        << "entity " << nEntity << " at tick " << nTick;
  }

  std::vector<int> Transmitted(int nTick) {
    std::vector<int> entities;
    CClientFrame *pFrame = m_pRelay->GetClientFrame(nTick, true);
    for (int i = 0; pFrame && i < MAX_EDICTS; ++i)
      if (pFrame->m_TransmitBits.IsBitSet(i))
        entities.push_back(i);
    return entities;
  }

  FakeServerGameDLL m_GameDLL;
  IServerGameDLL *m_pSavedGameDLL = nullptr;
  std::unique_ptr<CGVTVServer> m_pRelay;
};

TEST_F(GVTVClientStateTest, EntityUpdatesBecomeStoredFramesWithoutAClientLibrary) {
  // The relay's own receive tables stand in for the client library's.
  ASSERT_NE(ClientDLL_GetAllClasses(), nullptr);
  EXPECT_GE(m_pRelay->m_pRecvTables->Count(), m_nServerClasses);
  // The classes' baselines were looked up in the relay's table at spawn.
  for (int i = 0; i < m_nServerClasses; ++i)
    EXPECT_EQ(Class(i)->m_InstanceBaselineIndex, i) << i;
  // Class tables sent twice are made anew.
  SVC_ClassInfo again;
  again.m_bCreateOnClient = true;
  ASSERT_TRUE(State().ProcessClassInfo(&again));

  FixtureServerEntity crate{};
  crate.m_iHealth = 50;
  FixtureServerEntity light{};
  light.m_flBrightness = 0.5f;
  CEntityPacketWriter full(2);
  const EncodedFields crateFields = Delta(CLASS_BASE, FixtureServerEntity{}, crate);
  const EncodedFields lightFields = Delta(CLASS_LIGHT, FixtureServerEntity{}, light);
  full.EnterPVS(1, CLASS_BASE, 7, crateFields.bytes.data(), crateFields.bits);
  full.EnterPVS(3, CLASS_LIGHT, 9, lightFields.bytes.data(), lightFields.bits);
  std::string printed;
  ASSERT_TRUE(Apply(full, 100, false, -1, &printed)) << printed;
  EXPECT_NE(printed.find("QuarnTV relay active."), std::string::npos) << printed;
  EXPECT_TRUE(m_pRelay->IsActive());
  EXPECT_EQ(State().m_nSignonState, SIGNONSTATE_FULL);
  EXPECT_EQ(Transmitted(100), (std::vector<int>{1, 3}));
  ExpectStored(100, 1, CLASS_BASE, crate);
  ExpectStored(100, 3, CLASS_LIGHT, light);
  EXPECT_EQ(m_pRelay->GetClientFrame(100, true)->m_pFrameSnapshot->m_pSlots[3].m_iSerial, 9);

  // A delta: 1 changes, 3 is kept as it was, 5 enters.
  FixtureServerEntity hurt = crate;
  hurt.m_iHealth = 20;
  FixtureServerEntity player{};
  player.m_flSpeed = 3.0f;
  CEntityPacketWriter delta(2);
  const EncodedFields hurtFields = Delta(CLASS_BASE, crate, hurt);
  const EncodedFields playerFields = Delta(CLASS_PLAYER, FixtureServerEntity{}, player);
  delta.Delta(1, hurtFields.bytes.data(), hurtFields.bits);
  delta.EnterPVS(5, CLASS_PLAYER, 2, playerFields.bytes.data(), playerFields.bits);
  delta.Deletions({});
  ASSERT_TRUE(Apply(delta, 101, true, 100, &printed)) << printed;
  EXPECT_EQ(Transmitted(101), (std::vector<int>{1, 3, 5}));
  ExpectStored(101, 1, CLASS_BASE, hurt);
  ExpectStored(101, 3, CLASS_LIGHT, light);
  ExpectStored(101, 5, CLASS_PLAYER, player);
  // The kept entity shares its packed state with the older frame.
  EXPECT_EQ(m_pRelay->GetClientFrame(101, true)->m_pFrameSnapshot->m_pSlots[3].m_hPacked,
            m_pRelay->GetClientFrame(100, true)->m_pFrameSnapshot->m_pSlots[3].m_hPacked);
  // Only the changed field counts as changed since the older tick.
  PackedEntity *pHurt =
      framesnapshotmanager.GetPackedEntity(m_pRelay->GetClientFrame(101, true)->m_pFrameSnapshot->m_pSlots[1].m_hPacked);
  ASSERT_NE(pHurt, nullptr);
  int changed[MAX_DATATABLE_PROPS];
  EXPECT_EQ(pHurt->GetPropsChangedAfterTick(100, changed, MAX_DATATABLE_PROPS), 1);

  // 3 leaves for good, 5 is deleted explicitly (though no header said it
  // left, it is not kept); 1 stays.
  CEntityPacketWriter leave(2);
  leave.LeavePVS(3, true);
  leave.Deletions({5});
  ASSERT_TRUE(Apply(leave, 102, true, 101, &printed)) << printed;
  EXPECT_EQ(Transmitted(102), (std::vector<int>{1}));
  const CFrameSnapshot *pLast = m_pRelay->GetClientFrame(102, true)->m_pFrameSnapshot;
  EXPECT_EQ(pLast->m_pSlots[3].m_pSlotClass, nullptr);
  EXPECT_EQ(pLast->m_pSlots[3].m_iSerial, -1);
  EXPECT_EQ(pLast->m_pSlots[5].m_pSlotClass, nullptr);
  ExpectStored(102, 1, CLASS_BASE, hurt);
}

TEST_F(GVTVClientStateTest, SavingMemoryKeepsChangedEntitiesAsDeltasAgainstTheirBaseline) {
  // The process's relay compresses against the baselines it received.
  g_pRelayServer = m_pRelay.get();
  State().m_bSaveMemory = true;
  EncodedFields crateFields;
  ASSERT_TRUE(EnterCrate(crateFields));
  std::string printed;
  auto Packed = [&](int nTick) {
    return framesnapshotmanager.GetPackedEntity(m_pRelay->GetClientFrame(nTick, true)->m_pFrameSnapshot->m_pSlots[1].m_hPacked);
  };
  // An entering entity is kept whole, without a change list.
  ASSERT_NE(Packed(100), nullptr);
  EXPECT_FALSE(Packed(100)->IsCompressed());
  EXPECT_EQ(Packed(100)->GetChangeFrameList(), nullptr);

  // Each change is stored compressed; the next change merges over the
  // expanded state, and what is stored always expands to the entity.
  FixtureServerEntity previous = Crate();
  for (int nTick = 101; nTick <= 103; ++nTick) {
    FixtureServerEntity next = previous;
    next.m_iHealth = 50 - nTick % 100 * 10;
    next.m_flSpeed = float(nTick % 100);
    const EncodedFields change = Delta(CLASS_BASE, previous, next);
    CEntityPacketWriter delta(2);
    delta.Delta(1, change.bytes.data(), change.bits);
    delta.Deletions({});
    ASSERT_TRUE(Apply(delta, nTick, true, nTick - 1, &printed)) << printed;
    PackedEntity *pPacked = Packed(nTick);
    ASSERT_NE(pPacked, nullptr);
    EXPECT_TRUE(pPacked->IsCompressed()) << nTick;
    EXPECT_EQ(pPacked->GetChangeFrameList(), nullptr);
    EXPECT_LT(pPacked->GetNumBits(), Encode(CLASS_BASE, next).bits) << nTick;
    ExpectStored(nTick, 1, CLASS_BASE, next);
    previous = next;
  }
  // Expanded once, then served from the cache.
  int nFirst = 0, nAgain = 0;
  EXPECT_EQ(PackedEntityData(Packed(103), nFirst), PackedEntityData(Packed(103), nAgain));
  EXPECT_EQ(nFirst, nAgain);
}

TEST_F(GVTVClientStateTest, BadUpdatesEndTheConnectionNotTheProcess) {
  EncodedFields crateFields;
  ASSERT_TRUE(EnterCrate(crateFields));

  CEntityPacketWriter badClass(2);
  badClass.EnterPVS(2, 3, 1, crateFields.bytes.data(), crateFields.bits);
  CEntityPacketWriter farEntity(2);
  farEntity.EnterPVS(70, CLASS_BASE, 1, crateFields.bytes.data(), crateFields.bits);
  CEntityPacketWriter truncated(2);
  truncated.RawHeader(0, 2, 2); // enters, but class and fields are missing
  CEntityPacketWriter self(2);
  self.Deletions({});
  const struct {
    const char *pName;
    const CEntityPacketWriter &writer;
    int nTick;
    bool bDelta;
    int nDeltaFrom;
    const char *pPrinted;
  } cases[] = {
      {"self delta", self, 101, true, 101, "Update self-referencing, connection dropped."},
      {"class", badClass, 101, true, 100, "GVTV_CopyNewEntity: invalid class index (3)."},
      {"entity", farEntity, 101, true, 100, "GVTV_CopyNewEntity: entity 70 out of range."},
      {"truncated", truncated, 101, false, -1, "CL_ParsePacketEntities:  buffer read overflow"},
  };
  for (const auto &c : cases) {
    State().m_nSignonState = SIGNONSTATE_FULL;
    std::string printed;
    EXPECT_FALSE(Apply(c.writer, c.nTick, c.bDelta, c.nDeltaFrom, &printed)) << c.pName;
    EXPECT_NE(printed.find(c.pPrinted), std::string::npos) << c.pName << ": " << printed;
    // Nothing half-read is stored.
    EXPECT_EQ(m_pRelay->GetClientFrame(101, true), nullptr) << c.pName;
    // The connection goes with the next frame.
    testing::internal::CaptureStdout();
    State().RunFrame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(State().m_nSignonState, SIGNONSTATE_NONE) << c.pName;
  }
}

TEST_F(GVTVClientStateTest, AnUpdateForAnOlderTickIsNotStored) {
  EncodedFields crateFields;
  ASSERT_TRUE(EnterCrate(crateFields));
  for (int nTick : {100, 90}) {
    CEntityPacketWriter again(2);
    again.EnterPVS(2, CLASS_BASE, 8, crateFields.bytes.data(), crateFields.bits);
    Apply(again, nTick, false, -1);
  }
  EXPECT_EQ(m_pRelay->CountClientFrames(), 1);
  EXPECT_EQ(Transmitted(100), (std::vector<int>{1}));
  CEntityPacketWriter later(2);
  later.EnterPVS(2, CLASS_BASE, 8, crateFields.bytes.data(), crateFields.bits);
  ASSERT_TRUE(Apply(later, 101, false, -1));
  EXPECT_EQ(Transmitted(101), (std::vector<int>{2}));
}

// A message received from upstream is stored bit for bit as it came.
TEST_F(GVTVClientStateTest, StoredMessagesKeepTheirPayload) {
  m_pRelay->CollectFrame().AllocBuffers();
  unsigned char payload[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  SVC_UserMessage user;
  user.m_nMsgType = 5;
  SVC_PaintmapData paint;
  SVC_Sounds sounds;
  sounds.m_nNumSounds = 2;
  SVC_TempEntities tempEnts;
  tempEnts.m_nNumEntries = 1;
  const struct {
    INetMessage *pSent;
    bf_write *pOut;
    int nBuffer;
  } cases[] = {
      {&user, &user.m_DataOut, GVTV_BUF_UNRELIABLE},
      {&paint, &paint.m_DataOut, GVTV_BUF_UNRELIABLE},
      {&sounds, &sounds.m_DataOut, GVTV_BUF_SOUNDS},
      {&tempEnts, &tempEnts.m_DataOut, GVTV_BUF_TEMPENTS},
  };
  for (const auto &c : cases) {
    c.pOut->StartWriting(payload, sizeof(payload), 61); // not whole bytes
    unsigned char wire[64] = {};
    bf_write written(wire, sizeof(wire));
    ASSERT_TRUE(c.pSent->WriteToBuffer(written)) << c.pSent->GetName();

    bf_read in(wire, written.GetNumBytesWritten(), written.GetNumBitsWritten());
    const int nType = int(in.ReadUBitLong(NETMSG_TYPE_BITS));
    std::unique_ptr<INetMessage> pReceived;
    switch (nType) {
    case svc_UserMessage:
      pReceived = std::make_unique<SVC_UserMessage>();
      break;
    case svc_PaintmapData:
      pReceived = std::make_unique<SVC_PaintmapData>();
      break;
    case svc_Sounds:
      pReceived = std::make_unique<SVC_Sounds>();
      break;
    default:
      pReceived = std::make_unique<SVC_TempEntities>();
      break;
    }
    ASSERT_TRUE(pReceived->ReadFromBuffer(in)) << c.pSent->GetName();
    pReceived->SetReliable(false);
    bf_write *pStore = m_pRelay->GetBuffer(c.nBuffer);
    pStore->Reset();
    switch (nType) {
    case svc_UserMessage:
      EXPECT_TRUE(State().ProcessUserMessage(static_cast<SVC_UserMessage *>(pReceived.get())));
      break;
    case svc_PaintmapData:
      EXPECT_TRUE(State().ProcessPaintmapData(static_cast<SVC_PaintmapData *>(pReceived.get())));
      break;
    case svc_Sounds:
      EXPECT_TRUE(State().ProcessSounds(static_cast<SVC_Sounds *>(pReceived.get())));
      break;
    default:
      EXPECT_TRUE(State().ProcessTempEntities(static_cast<SVC_TempEntities *>(pReceived.get())));
      break;
    }
    ASSERT_EQ(pStore->GetNumBitsWritten(), written.GetNumBitsWritten()) << c.pSent->GetName();
    EXPECT_EQ(memcmp(pStore->GetBasePointer(), wire, size_t(written.GetNumBytesWritten())), 0)
        << c.pSent->GetName();
  }
}

TEST_F(GVTVClientStateTest, UpstreamStatusAndTitleStayWithTheRelay) {
  CGameEventManager &events = g_GameEventManager;
  events.Reset();
  // The descriptors the upstream's event list announces.
  const char *pList = R"("events" {
    "gvtv_status" { "clients" "long" "slots" "long" "proxies" "short" "master" "string" }
    "gvtv_title" { "text" "string" }
    "gvtv_chat" { "text" "string" }
  })";
  WriteGameFile("resource/relayevents.res", pList);
  ASSERT_EQ(events.LoadEventsFromFile("resource/relayevents.res"), 3);
  events.ReloadEventDefinitions(); // numbers them, as the upstream's list does
  m_pRelay->CollectFrame().AllocBuffers();

  auto Send = [&](IGameEvent *pEvent) {
    unsigned char data[1024];
    SVC_GameEvent msg;
    msg.m_DataOut.StartWriting(data, sizeof(data));
    EXPECT_TRUE(events.SerializeEvent(pEvent, &msg.m_DataOut));
    msg.m_nLength = msg.m_DataOut.GetNumBitsWritten();
    msg.m_DataIn.StartReading(data, sizeof(data), 0, msg.m_nLength);
    events.FreeEvent(pEvent);
    const int nBefore = m_pRelay->GetBuffer(GVTV_BUF_RELIABLE)->GetNumBitsWritten() +
                        m_pRelay->GetBuffer(GVTV_BUF_UNRELIABLE)->GetNumBitsWritten();
    EXPECT_TRUE(State().ProcessGameEvent(&msg));
    return m_pRelay->GetBuffer(GVTV_BUF_RELIABLE)->GetNumBitsWritten() +
               m_pRelay->GetBuffer(GVTV_BUF_UNRELIABLE)->GetNumBitsWritten() >
           nBefore;
  };

  IGameEvent *pStatus = events.CreateEvent("gvtv_status", true);
  ASSERT_NE(pStatus, nullptr);
  pStatus->SetInt("clients", 12);
  pStatus->SetInt("slots", 40);
  pStatus->SetInt("proxies", 2);
  pStatus->SetString("master", "127.0.0.1:27020");
  EXPECT_FALSE(Send(pStatus));
  int nProxies = 0, nSlots = 0, nClients = 0;
  m_pRelay->GetGlobalStats(nProxies, nSlots, nClients);
  EXPECT_EQ(nProxies, 2);
  EXPECT_EQ(nSlots, 40);
  EXPECT_EQ(nClients, 12);
  EXPECT_STREQ(m_pRelay->m_RootAddress.ToString(), "127.0.0.1:27020");

  IGameEvent *pTitle = events.CreateEvent("gvtv_title", true);
  ASSERT_NE(pTitle, nullptr);
  EXPECT_FALSE(Send(pTitle));
  IGameEvent *pChat = events.CreateEvent("gvtv_chat", true);
  ASSERT_NE(pChat, nullptr);
  pChat->SetString("text", "hello");
  EXPECT_TRUE(Send(pChat));
  events.Reset();
}

TEST_F(GVTVClientStateTest, RetriesAndServersThatAreNoRelay) {
  tv_autoretry.SetValue(1);
  EXPECT_EQ(State().GetConnectionRetryNumber(), 16);
  tv_autoretry.SetValue(0);
  EXPECT_EQ(State().GetConnectionRetryNumber(), State().m_nRetryMax);
  tv_autoretry.SetValue(1);
  EXPECT_STREQ(State().GetClientName(), "QuarnTV");

  // An upstream that is no relay, or whose tables differ from ours, is
  // dropped.
  SVC_ServerInfo info;
  info.m_bIsRelay = false;
  SVC_ClassInfo classes;
  classes.m_bCreateOnClient = false;
  const struct {
    const char *pName;
    std::function<bool()> process;
    const char *pPrinted;
  } refusals[] = {
      {"server info", [&] { return State().ProcessServerInfo(&info); }, "is not a QuarnTV proxy."},
      {"class info", [&] { return State().ProcessClassInfo(&classes); }, "GVTV SendTable CRC differs from server."},
  };
  for (const auto &c : refusals) {
    State().m_nSignonState = SIGNONSTATE_CONNECTED;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(c.process()) << c.pName;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.pPrinted), std::string::npos) << c.pName << ": " << printed;
    EXPECT_EQ(State().m_nSignonState, SIGNONSTATE_NONE) << c.pName;
  }

  // Started without a connection, the relay shuts down.
  testing::internal::CaptureStdout();
  m_pRelay->StartRelay();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(m_pRelay->IsLoading());
  EXPECT_FALSE(m_pRelay->IsActive());
}

// "tv_relay" and "tv_retry" at the console, on the process's relay.
// The socket layer binds 127.0.0.1 only, on ports the system picks.
class GVTVRelayCommandTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    CommandLine()->CreateCmdLine("test -nogvtv");
    NET_SetBindAddresses(nullptr, 0);
    NET_Init(false);
    NET_SetTime(0.0);
    for (const char *pName : {"ip", "hostport", "clientport"})
      ASSERT_NE(g_pCVar->FindVar(pName), nullptr) << pName;
    g_pCVar->FindVar("ip")->SetValue("127.0.0.1");
    g_pCVar->FindVar("hostport")->SetValue("-1");
    g_pCVar->FindVar("clientport")->SetValue("-1");
  }
  void TearDown() override {
    delete g_pRelayServer;
    g_pRelayServer = nullptr;
    NET_Shutdown();
    for (const char *pName : {"ip", "hostport", "clientport"})
      g_pCVar->FindVar(pName)->Revert();
    CommandLine()->CreateCmdLine("");
    EngineCommandTest::TearDown();
  }
};

TEST_F(GVTVRelayCommandTest, RelayAndRetry) {
  ASSERT_EQ(g_pRelayServer, nullptr);
  EXPECT_NE(Run("tv_relay").find("Usage:  tv_relay <ip:port>"), std::string::npos);
  EXPECT_NE(Run("tv_relay localhost:27020").find("QuarnTV can't connect to localhost."), std::string::npos);
  EXPECT_EQ(g_pRelayServer, nullptr);
  EXPECT_NE(Run("tv_retry").find("QuarnTV not active."), std::string::npos);

  // A master-only process refuses both and keeps its local game.
  g_pRelayServer = new CGVTVServer;
  g_pRelayServer->m_bMasterOnly = true;
  EXPECT_NE(Run("tv_relay 127.0.0.9:27020").find("QuarnTV in Master-Only mode."), std::string::npos);
  EXPECT_NE(Run("tv_retry").find("QuarnTV in Master-Only mode."), std::string::npos);
  EXPECT_EQ(g_pRelayServer->ClientState().m_nSignonState, SIGNONSTATE_NONE);
  g_pRelayServer->m_bMasterOnly = false;
  EXPECT_NE(Run("tv_retry").find("Can't retry, no previous QuarnTV connection"), std::string::npos);
  delete g_pRelayServer;
  g_pRelayServer = nullptr;

  // Only the lower-case name is refused; any other address creates the
  // relay and starts its connection, which a retry starts again.
  Run("tv_relay LOCALHOST:27020");
  ASSERT_NE(g_pRelayServer, nullptr);
  EXPECT_EQ(g_pRelayServer->ClientState().m_nSignonState, SIGNONSTATE_CHALLENGE);
  const std::string retried = Run("tv_retry");
  EXPECT_NE(retried.find("Commencing QuarnTV connection retry to LOCALHOST:27020"), std::string::npos) << retried;
  EXPECT_EQ(g_pRelayServer->ClientState().m_nSignonState, SIGNONSTATE_CHALLENGE);
  EXPECT_EQ(g_pRelayServer->ClientState().GetConnectAddresses().Count(), 1);
}

// One and a half packets per broadcast snapshot once signed on, a late
// frame caught up by at most a tick; five a second while signing on. The
// load report goes upstream every 8 seconds.
TEST_F(GVTVRelayCommandTest, PacketsFollowTheSnapshotRate) {
  CGVTVServer relay;
  relay.m_flTickInterval = 0.015f;
  CGVTVClientState &cs = relay.ClientState();
  netadr_t upstream;
  upstream.SetType(NA_LOOPBACK);
  cs.m_NetChannel = NET_CreateNetChannel(NS_CLIENT, &upstream, "upstream", &cs);
  ASSERT_NE(cs.m_NetChannel, nullptr);
  tv_snapshotrate.SetValue(16);
  // The network clock moves at most a second per step.
  double flRealTime = 0.0;
  NET_SetTime(flRealTime);
  auto AdvanceTo = [&](double flTime) {
    while (NET_GetTime() < flTime - 1e-9) {
      flRealTime += std::min(1.0, flTime - NET_GetTime());
      NET_SetTime(flRealTime);
    }
  };

  const struct {
    int nState;
    double flNow;
    double flNextBefore;
    double flNextAfter;
    bool bSent;
  } cases[] = {
      {SIGNONSTATE_FULL, 10.0, 10.0, 10.0 + 1.0 / 24.0, true},       // on time
      {SIGNONSTATE_FULL, 10.1, 10.0 + 1.0 / 24.0, 10.1 + 1.0 / 24.0 - 0.015, true}, // late: one tick back
      {SIGNONSTATE_FULL, 10.11, 10.2, 10.2, false},                    // not yet
      {SIGNONSTATE_NEW, 11.0, 11.0, 11.2, true},                       // signing on
      {SIGNONSTATE_CHALLENGE, 12.0, 11.5, 11.5, false},                // no channel state yet
  };
  for (const auto &c : cases) {
    cs.m_nSignonState = c.nState;
    cs.m_flNextCmdTime = c.flNextBefore;
    AdvanceTo(c.flNow);
    const int nSequence = cs.m_NetChannel->GetSequenceNr(FLOW_OUTGOING);
    cs.SendPacket();
    EXPECT_NEAR(cs.m_flNextCmdTime, c.flNextAfter, 1e-5) << c.flNow;
    EXPECT_EQ(cs.m_NetChannel->GetSequenceNr(FLOW_OUTGOING) != nSequence, c.bSent) << c.flNow;
  }

  cs.m_nSignonState = SIGNONSTATE_FULL;
  cs.m_flNextStatsTime = 0.0f;
  AdvanceTo(20.0);
  cs.UpdateStats();
  EXPECT_FLOAT_EQ(cs.m_flNextStatsTime, 28.0f);
  cs.m_nSignonState = SIGNONSTATE_SPAWN;
  cs.UpdateStats();
  EXPECT_FLOAT_EQ(cs.m_flNextStatsTime, 0.0f);

  INetChannel *pChannel = cs.m_NetChannel;
  cs.m_NetChannel = nullptr;
  cs.m_nSignonState = SIGNONSTATE_NONE;
  pChannel->Shutdown(nullptr);
}

// With "tv_autoretry" the relay reconnects when the upstream ended the
// connection or it timed out; a disconnect of its own is not retried.
TEST_F(GVTVRelayCommandTest, OnlyALostUpstreamIsRetried) {
  g_pRelayServer = new CGVTVServer;
  CGVTVClientState &cs = g_pRelayServer->ClientState();
  ConnectAddress_Add(cs.m_ConnectAddresses, "public", "127.0.0.9:27020");

  const struct {
    const char *pName;
    bool bAutoRetry;
    bool bOwnDisconnect;
    bool bRetried;
  } cases[] = {
      {"closed upstream", true, false, true},
      {"closed upstream, no retries", false, false, false},
      {"own disconnect", true, true, false},
  };
  for (const auto &c : cases) {
    tv_autoretry.SetValue(c.bAutoRetry ? 1 : 0);
    cs.m_nSignonState = SIGNONSTATE_FULL;
    if (c.bOwnDisconnect)
      cs.Disconnect(true);
    testing::internal::CaptureStdout();
    cs.ConnectionClosing("Server shutting down");
    testing::internal::GetCapturedStdout();
    Run("");
    EXPECT_EQ(cs.m_nSignonState, c.bRetried ? SIGNONSTATE_CHALLENGE : SIGNONSTATE_NONE) << c.pName;
    cs.Disconnect(true);
  }

  // A time-out is retried too.
  tv_autoretry.SetValue(1);
  netadr_t upstream;
  upstream.SetType(NA_LOOPBACK);
  cs.m_NetChannel = NET_CreateNetChannel(NS_CLIENT, &upstream, "upstream", &cs);
  ASSERT_NE(cs.m_NetChannel, nullptr);
  cs.m_NetChannel->SetTimeout(5.0f);
  cs.m_nSignonState = SIGNONSTATE_FULL;
  double flRealTime = 0.0;
  for (int i = 0; i < 7; ++i)
    NET_SetTime(flRealTime += 1.0);
  testing::internal::CaptureStdout();
  cs.RunFrame();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("QuarnTV connection timed out."), std::string::npos) << printed;
  EXPECT_EQ(cs.m_NetChannel, nullptr);
  Run("");
  EXPECT_EQ(cs.m_nSignonState, SIGNONSTATE_CHALLENGE);
  tv_autoretry.SetValue(1);
}

} // namespace
