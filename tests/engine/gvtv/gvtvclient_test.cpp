// The relay's spectators and downstream relays: admission by password,
// dispatching and address, rates, chat and its groups, the commands a
// spectator may type, the title, and how stored frames reach a client as
// snapshots (the messages of skipped ticks, the shared delta encodings).
#include "engine/console/console_fixture.h"
#include "engine/server/server_test_util.h"
#include "engine/server/snapshot_test_util.h"

#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtvclient.h"
#include "gvtv/gvtvserver.h"
#include "net/net.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "server/sv_cvars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kRelayEvents[] = R"(
"events"
{
  "gvtv_chat"  { "text" "string" }
  "gvtv_title" { "text" "string" }
}
)";

// A spectator's channel that keeps what the relay hands it: printed text,
// string commands, the texts of game events, the data queued per stream,
// the datagrams, the rate and the reason it was shut down with.
class SpectatorChannel : public RecordingClientChannel {
public:
  explicit SpectatorChannel(const netadr_t &remote) : RecordingClientChannel(remote) {}
  bool SendNetMsg(INetMessage &msg, bool bForceReliable, bool bVoice) override {
    if (msg.GetType() == svc_GameEvent) {
      auto &event = static_cast<SVC_GameEvent &>(msg);
      bf_read in(event.m_DataOut.GetBasePointer(), event.m_DataOut.GetNumBytesWritten());
      if (IGameEvent *pEvent = g_GameEventManager.UnserializeEvent(&in)) {
        m_Events.push_back(std::string(pEvent->GetName()) + ":" + pEvent->GetString("text") +
                           (msg.IsReliable() ? "" : " (unreliable)"));
        g_GameEventManager.FreeEvent(pEvent);
      }
    }
    m_Types.push_back(msg.GetName());
    return RecordingClientChannel::SendNetMsg(msg, bForceReliable, bVoice);
  }
  void SetDataRate(float rate) override { m_flRate = rate; }
  bool SendData(bf_write &msg, bool bReliable) override {
    if (msg.GetNumBitsWritten() > 0)
      m_Data.push_back(std::string(bReliable ? "R" : "U") + std::to_string(msg.GetBasePointer()[0]));
    return true;
  }
  int SendDatagram(bf_write *pData) override {
    if (m_bRefuse)
      return 0;
    if (pData)
      m_Datagrams.emplace_back(pData->GetBasePointer(), pData->GetBasePointer() + pData->GetNumBytesWritten());
    return 1;
  }
  bool IsOverflowed() const override { return m_bOverflowed; }
  void Reset() override { m_bOverflowed = false; }
  bool Transmit(bool) override { return true; }
  bool SendFile(const char *pName, unsigned int, bool) override {
    m_Files.push_back(std::string("sent:") + pName);
    return true;
  }
  void DenyFile(const char *pName, unsigned int, bool) override { m_Files.push_back(std::string("denied:") + pName); }

  std::vector<std::string> m_Events;
  std::vector<std::string> m_Types;
  std::vector<std::string> m_Data;
  std::vector<std::vector<unsigned char>> m_Datagrams;
  std::vector<std::string> m_Files;
  float m_flRate = 0.0f;
  bool m_bRefuse = false;     // datagrams are not sent
  bool m_bOverflowed = false; // the reliable stream overflowed
};

// Network time moves at most one second per step.
void AdvanceNetTime(double flSeconds) {
  static double s_flReal = 1000.0;
  NET_SetTime(s_flReal);
  while (flSeconds > 0.0) {
    const double flStep = flSeconds < 1.0 ? flSeconds : 1.0;
    s_flReal += flStep;
    flSeconds -= flStep;
    NET_SetTime(s_flReal);
  }
}

netadr_t Address(const char *pText) {
  netadr_t adr;
  adr.SetFromString(pText);
  return adr;
}

// A relay whose slots the test connects by hand to recording channels.
class RelayClients {
public:
  RelayClients() {
    m_pRelay = std::make_unique<CGVTVServer>();
    m_pRelay->m_State = ss_active;
    m_pRelay->SetMaxClients(8);
  }
  ~RelayClients() { Close(); }
  // The records let go of what they hold, then go; the channels outlive them.
  void Close() {
    if (!m_pRelay)
      return;
    for (CBaseClient *pClient : m_pRelay->m_Clients)
      pClient->Clear();
    m_pRelay.reset();
  }

  CGVTVClient *Connect(const char *pName, const char *pAddress = "127.0.0.1:27101",
                       const char *pPassword = "") {
    m_Channels.push_back(std::make_unique<SpectatorChannel>(Address(pAddress)));
    CBaseClient *pBase = m_pRelay->CreateNewClient(m_pRelay->GetClientCount());
    m_pRelay->m_Clients.AddToTail(pBase);
    auto *pClient = static_cast<CGVTVClient *>(pBase);
    pClient->Connect(pName, m_pRelay->GetClientCount(), m_Channels.back().get(), false, 0, nullptr);
    pClient->SetConnectPassword(pPassword);
    return pClient;
  }
  SpectatorChannel &Channel(const CGVTVClient *pClient) { return *m_Channels[size_t(pClient->GetPlayerSlot())]; }
  // The first settings of a fresh connection.
  bool SendSettings(CGVTVClient *pClient, std::initializer_list<std::pair<const char *, const char *>> settings) {
    NET_SetConVar msg;
    for (const auto &setting : settings)
      msg.AddConVar(setting.first, setting.second);
    return pClient->ProcessSetConVar(&msg);
  }
  static void Activate(CGVTVClient *pClient) {
    pClient->UpdateUserSettings();
    pClient->SetSignonState(SIGNONSTATE_FULL);
  }

  std::vector<std::unique_ptr<SpectatorChannel>> m_Channels;
  std::unique_ptr<CGVTVServer> m_pRelay;
};

class GVTVClientTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    WriteGameFile("resource/relayevents.res", kRelayEvents);
    ASSERT_EQ(g_GameEventManager.LoadEventsFromFile("resource/relayevents.res"), 2);
    g_GameEventManager.ReloadEventDefinitions(); // numbers the events for the wire
    AdvanceNetTime(10.0); // beyond any chat limit since time 0
  }
  void TearDown() override {
    m_Relay.reset();
    g_GameEventManager.Reset();
    for (ConVar *pVar : {&tv_password, &tv_relaypassword, &tv_dispatchmode, &tv_maxrate, &tv_chattimelimit,
                         &tv_chatgroupsize, &tv_title, &sv_lan})
      pVar->Revert();
    EngineCommandTest::TearDown();
  }
  RelayClients &Relay() {
    if (!m_Relay)
      m_Relay = std::make_unique<RelayClients>();
    return *m_Relay;
  }

  std::unique_ptr<RelayClients> m_Relay;
};

TEST_F(GVTVClientTest, PasswordsMatchWithoutRegardToCase) {
  const struct {
    const char *pGiven, *pExpected;
    bool bMatch;
  } cases[] = {{"secret", "secret", true}, {"SeCrEt", "sEcReT", true}, {"secret", "secreT!", false},
               {"", "secret", false},      {"secret", "", false},        {"", "", true},
               {"secreu", "secret", false}, {nullptr, "", true}};
  for (const auto &c : cases)
    EXPECT_EQ(GVTV_PasswordMatches(c.pGiven, c.pExpected), c.bMatch)
        << (c.pGiven ? c.pGiven : "(null)") << " / " << c.pExpected;
}

TEST_F(GVTVClientTest, FirstSettingsDecideAdmission) {
  const struct {
    const char *pTvPassword, *pRelayPassword, *pGiven, *pRelayFlag;
    const char *pAddress;
    int nLan;
    const char *pDropped; // none: admitted
  } cases[] = {
      {"secret", "", "secret", "0", "127.0.0.1:27101", 0, nullptr},
      {"secret", "", "SECRET", "0", "127.0.0.1:27101", 0, nullptr},
      {"secret", "", "wrong", "0", "127.0.0.1:27101", 0, "Bad spectator password"},
      {"none", "", "", "0", "127.0.0.1:27101", 0, nullptr},
      // A relay is held only to the relay password.
      {"secret", "", "", "1", "127.0.0.1:27101", 0, nullptr},
      {"", "relaypw", "wrong", "1", "127.0.0.1:27101", 0, "Bad relay password"},
      {"", "relaypw", "RelayPW", "1", "127.0.0.1:27101", 0, nullptr},
      {"", "NONE", "", "1", "127.0.0.1:27101", 0, nullptr},
      // LAN only: a remote spectator goes, a private one and a relay stay.
      {"", "", "", "0", "8.8.8.8:27101", 1, "QuarnTV server is restricted to local spectators (class C)."},
      {"", "", "", "0", "192.168.1.5:27101", 1, nullptr},
      {"", "", "", "1", "8.8.8.8:27101", 1, nullptr},
  };
  for (const auto &c : cases) {
    m_Relay.reset();
    tv_password.SetValue(c.pTvPassword);
    tv_relaypassword.SetValue(c.pRelayPassword);
    sv_lan.SetValue(c.nLan);
    CGVTVClient *pClient = Relay().Connect("Ann", c.pAddress, c.pGiven);
    const bool bResult = Relay().SendSettings(pClient, {{"tv_relay", c.pRelayFlag}});
    const std::string where = std::string(c.pTvPassword) + "/" + c.pRelayPassword + "/" + c.pGiven + "/" +
                              c.pRelayFlag + "/" + c.pAddress;
    EXPECT_EQ(bResult, c.pDropped == nullptr) << where;
    EXPECT_EQ(pClient->IsConnected(), c.pDropped == nullptr) << where;
    EXPECT_EQ(pClient->IsGVTV(), c.pDropped == nullptr && c.pRelayFlag[0] == '1') << where;
    const std::vector<std::string> &shutdowns = Relay().Channel(pClient).m_Shutdowns;
    if (c.pDropped) {
      ASSERT_EQ(shutdowns.size(), 1u) << where;
      EXPECT_EQ(shutdowns[0], c.pDropped) << where;
    }
  }
}

TEST_F(GVTVClientTest, LaterSettingsAreNotCheckedAgain) {
  tv_password.SetValue("secret");
  CGVTVClient *pClient = Relay().Connect("Ann", "127.0.0.1:27101", "secret");
  ASSERT_TRUE(Relay().SendSettings(pClient, {}));
  RelayClients::Activate(pClient);
  tv_password.SetValue("changed");
  EXPECT_TRUE(Relay().SendSettings(pClient, {{"tv_relay", "1"}}));
  EXPECT_TRUE(pClient->IsActive());
  EXPECT_FALSE(pClient->IsGVTV());
}

TEST_F(GVTVClientTest, OnlyAdmissionMakesARelay) {
  tv_relaypassword.SetValue("relaypw");
  CGVTVClient *pSpectator = Relay().Connect("Ann");
  CGVTVClient *pRelay = Relay().Connect("Relay", "127.0.0.1:27200", "relaypw");
  ASSERT_TRUE(Relay().SendSettings(pSpectator, {}));
  ASSERT_TRUE(Relay().SendSettings(pRelay, {{"tv_relay", "1"}}));
  for (const bool bClaim : {true, false}) {
    CLC_ClientInfo info;
    info.m_bIsRelay = bClaim;
    info.m_nSendTableCRC = 1234;
    EXPECT_TRUE(pSpectator->ProcessClientInfo(&info));
    EXPECT_TRUE(pRelay->ProcessClientInfo(&info));
    EXPECT_FALSE(pSpectator->IsGVTV()) << bClaim;
    EXPECT_TRUE(pRelay->IsGVTV()) << bClaim;
    EXPECT_EQ(pSpectator->m_nSendtableCRC, 1234u); // the rest is taken as ever
  }
}

TEST_F(GVTVClientTest, NewSpectatorsGoToTheEmptiestRelay) {
  const char *const kGood = "127.0.0.1:27300";
  const struct {
    int nMode;
    const char *pRelayClients, *pRelaySlots; // null: no relay connected
    int nOwnSpectators;                      // besides the new one; 20 slots here
    bool bRedirected, bDropped;
    const char *pRelayAddress;
  } cases[] = {
      {1, "5", "10", 9, true, false, kGood},   // 0.5 <= 1.25 * 10 / 20
      {1, "7", "10", 9, false, false, kGood},  // 0.7 > 0.625
      {0, "0", "10", 9, false, false, kGood},  // never dispatched
      {2, "7", "10", 0, true, false, kGood},   // always, when a relay has room
      {2, nullptr, nullptr, 0, false, true, kGood},
      {2, "10", "10", 0, false, true, kGood},  // a full relay has no room
      {1, "3", "0", 9, false, false, kGood},   // a relay without slots never counts
      // The reported address goes into a command: only its address part.
      {2, "1", "10", 0, true, false, "127.0.0.1:27300;quit"},
      {2, "1", "10", 0, false, false, "somewhere"},
  };
  for (const auto &c : cases) {
    m_Relay.reset();
    tv_dispatchmode.SetValue(c.nMode);
    Relay().m_pRelay->SetMaxClients(20);
    CGVTVClient *pRelayProxy = nullptr;
    if (c.pRelayClients) {
      pRelayProxy = Relay().Connect("Relay", "127.0.0.1:27200");
      ASSERT_TRUE(Relay().SendSettings(pRelayProxy, {{"tv_relay", "1"},
                                                     {"gvtv_clients", c.pRelayClients},
                                                     {"gvtv_slots", c.pRelaySlots},
                                                     {"gvtv_addr", c.pRelayAddress}}));
    }
    for (int i = 0; i < c.nOwnSpectators - (pRelayProxy ? 1 : 0); ++i)
      Relay().Connect(("Watcher" + std::to_string(i)).c_str(), "127.0.0.1:27400");

    CGVTVClient *pNew = Relay().Connect("Newcomer", "127.0.0.1:27500");
    const bool bKept = Relay().SendSettings(pNew, {{"tv_relay", "0"}});
    const std::string where = "mode " + std::to_string(c.nMode) + " relay " +
                              (c.pRelayClients ? c.pRelayClients : "-") + "/" + (c.pRelaySlots ? c.pRelaySlots : "-") +
                              " at " + c.pRelayAddress;
    SpectatorChannel &channel = Relay().Channel(pNew);
    EXPECT_EQ(bKept, !c.bRedirected && !c.bDropped) << where;
    if (c.bRedirected) {
      ASSERT_EQ(channel.m_StringCommands.size(), 1u) << where;
      EXPECT_EQ(channel.m_StringCommands[0], "connect 127.0.0.1:27300\n") << where;
      EXPECT_EQ(channel.m_Types.front(), "svc_ServerInfo") << where;
      // Counted at the relay before its next report.
      EXPECT_EQ(std::stoi(pRelayProxy->GetUserSetting("gvtv_clients")), std::stoi(c.pRelayClients) + 1) << where;
    } else {
      EXPECT_TRUE(channel.m_StringCommands.empty()) << where;
    }
    if (c.bDropped) {
      ASSERT_EQ(channel.m_Shutdowns.size(), 1u) << where;
      EXPECT_EQ(channel.m_Shutdowns[0], "No QuarnTV relay available") << where;
    }
  }
}

TEST_F(GVTVClientTest, SpectatorAndRelayRates) {
  const struct {
    int nMaxRate;
    bool bRelay;
    int nAsked, nSet;
  } cases[] = {
      {8000, false, 20000, 8000}, {8000, false, 500, 1000},  {8000, false, 5000, 5000},
      {8000, true, 50000, 30000}, {8000, true, 100, 1000},   {0, false, 20000, 20000},
      {500, false, 20000, 500},   {500, false, 100, 500},
  };
  CGVTVClient *pClient = Relay().Connect("Ann");
  for (const auto &c : cases) {
    tv_maxrate.SetValue(c.nMaxRate);
    pClient->m_bIsGVTV = c.bRelay;
    pClient->SetRate(c.nAsked, false);
    EXPECT_EQ(int(Relay().Channel(pClient).m_flRate), c.nSet) << c.nMaxRate << " " << c.bRelay << " " << c.nAsked;
  }
  pClient->SetRate(123, true);
  EXPECT_EQ(int(Relay().Channel(pClient).m_flRate), 123);
  pClient->SetUpdateRate(66, false);
  EXPECT_FLOAT_EQ(pClient->m_fSnapshotInterval, 0.01f);
}

TEST_F(GVTVClientTest, ChatReachesTheSpeakersGroupOnceInItsTimeLimit) {
  tv_chatgroupsize.SetValue(2); // slots 0 and 2 share "group0", slot 1 is "group1"
  CGVTVClient *pAnn = Relay().Connect("Ann");
  CGVTVClient *pBob = Relay().Connect("Bob");
  CGVTVClient *pCid = Relay().Connect("Cid");
  CGVTVClient *pDee = Relay().Connect("Dee");
  EXPECT_STREQ(pAnn->GetChatGroup(), "group0");
  EXPECT_STREQ(pBob->GetChatGroup(), "group1");
  EXPECT_STREQ(pCid->GetChatGroup(), "group0");
  EXPECT_STREQ(pDee->GetChatGroup(), "group1");
  for (CGVTVClient *pClient : {pAnn, pBob, pCid, pDee})
    RelayClients::Activate(pClient);
  ASSERT_TRUE(Relay().SendSettings(pCid, {{"tv_nochat", "1"}}));
  pCid->UpdateUserSettings();
  EXPECT_TRUE(pCid->IsNoChat());

  // Said twice within the limit: only the first line goes, to its group's
  // spectators that take chat, the speaker included.
  pAnn->ExecuteStringCommand("say hello");
  AdvanceNetTime(3.0);
  pAnn->ExecuteStringCommand("say again");
  const std::vector<std::string> heard = {"gvtv_chat:Ann : hello (unreliable)"};
  EXPECT_EQ(Relay().Channel(pAnn).m_Events, heard);
  EXPECT_TRUE(Relay().Channel(pBob).m_Events.empty());
  EXPECT_TRUE(Relay().Channel(pCid).m_Events.empty());
  // Who does not take chat may still talk; "SAY" is still chat.
  pCid->ExecuteStringCommand("SAY quiet");
  ASSERT_FALSE(Relay().Channel(pAnn).m_Events.empty());
  EXPECT_EQ(Relay().Channel(pAnn).m_Events.back(), "gvtv_chat:Cid : quiet (unreliable)");
  EXPECT_TRUE(Relay().Channel(pCid).m_Events.empty());

  // "tv_chatgroup" is case-sensitive; in capitals nothing changes.
  pBob->ExecuteStringCommand("TV_CHATGROUP group0");
  EXPECT_STREQ(pBob->GetChatGroup(), "group1");
  pBob->ExecuteStringCommand("tv_chatgroup");
  EXPECT_EQ(Relay().Channel(pBob).m_Printed, "Your current chat group is \"group1\"\n");
  pBob->ExecuteStringCommand("tv_chatgroup group0");
  EXPECT_STREQ(pBob->GetChatGroup(), "group0");
  pBob->ExecuteStringCommand("say hi all");
  ASSERT_FALSE(Relay().Channel(pAnn).m_Events.empty());
  EXPECT_EQ(Relay().Channel(pAnn).m_Events.back(), "gvtv_chat:Bob : hi (unreliable)");
  EXPECT_TRUE(Relay().Channel(pDee).m_Events.empty());

  // A limit of 0 switches chat off.
  tv_chattimelimit.SetValue(0);
  AdvanceNetTime(10.0);
  const size_t nHeard = Relay().Channel(pAnn).m_Events.size();
  pAnn->ExecuteStringCommand("say nobody hears");
  EXPECT_EQ(Relay().Channel(pAnn).m_Events.size(), nHeard);
}

TEST_F(GVTVClientTest, SpectatorCommands) {
  CGVTVClient *pAnn = Relay().Connect("Ann");
  RelayClients::Activate(pAnn);
  SpectatorChannel &channel = Relay().Channel(pAnn);
  const char *const cameras[] = {"spec_mode", "SPEC_NEXT", "spec_prev 1"};
  for (const char *pCommand : cameras) {
    channel.m_Printed.clear();
    EXPECT_TRUE(pAnn->ExecuteStringCommand(pCommand));
    EXPECT_EQ(channel.m_Printed, "Camera settings can't be changed during a live broadcast.\n") << pCommand;
  }
  channel.m_Printed.clear();
  EXPECT_TRUE(pAnn->ExecuteStringCommand("kill"));
  EXPECT_TRUE(pAnn->ExecuteStringCommand(""));
  EXPECT_TRUE(channel.m_Printed.empty());

  EXPECT_TRUE(pAnn->ExecuteStringCommand("status"));
  EXPECT_NE(channel.m_Printed.find("QuarnTV Relay \"QuarnTV\", not connect.\n"), std::string::npos)
      << channel.m_Printed;
  EXPECT_NE(channel.m_Printed.find("Local Slots 8, Spectators 1, Proxies 0\n"), std::string::npos)
      << channel.m_Printed;
  EXPECT_NE(channel.m_Printed.find(", Version "), std::string::npos) << channel.m_Printed;
}

TEST_F(GVTVClientTest, TitleGoesToOneSpawnedSpectatorOrToAllActiveOnes) {
  CGVTVClient *pAnn = Relay().Connect("Ann");
  CGVTVClient *pRelay = Relay().Connect("Relay");
  CGVTVClient *pLate = Relay().Connect("Late");
  RelayClients::Activate(pAnn);
  RelayClients::Activate(pRelay);
  pRelay->m_bIsGVTV = true;

  // Spawning: the view entity, then the title.
  tv_title.SetValue("Finals");
  pLate->SpawnPlayer();
  const std::vector<std::string> &late = Relay().Channel(pLate).m_Types;
  ASSERT_GE(late.size(), 2u);
  EXPECT_EQ(late[0], "svc_SetView");
  EXPECT_EQ(Relay().Channel(pLate).m_Events, std::vector<std::string>{"gvtv_title:Finals"});
  EXPECT_TRUE(Relay().Channel(pAnn).m_Events.empty());

  // A new title while the relay is active: every active spectator, no relay.
  g_pRelayServer = Relay().m_pRelay.get();
  tv_title.SetValue("Grand finals");
  g_pRelayServer = nullptr;
  EXPECT_EQ(Relay().Channel(pAnn).m_Events, std::vector<std::string>{"gvtv_title:Grand finals"});
  EXPECT_TRUE(Relay().Channel(pRelay).m_Events.empty());
  EXPECT_EQ(Relay().Channel(pLate).m_Events.size(), 1u); // not active yet
}

TEST_F(GVTVClientTest, FileRequestsAreRefused) {
  CGVTVClient *pAnn = Relay().Connect("Ann");
  pAnn->FileRequested("maps/boxroom.bsp", 7, false);
  EXPECT_EQ(Relay().Channel(pAnn).m_Files, std::vector<std::string>{"denied:maps/boxroom.bsp"});
  EXPECT_TRUE(pAnn->IsConnected());
}

// Stored frames of a relay without a game server in the process, sent to
// its spectators.
class GVTVSnapshotTest : public SnapshotTest {
protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    m_Relay.m_pRelay->m_nServerClasses = 2;
    m_Relay.m_pRelay->m_nServerClassBits = 2;
    g_pRelayServer = m_Relay.m_pRelay.get();
  }
  void TearDown() override {
    g_pRelayServer = nullptr;
    // Records and frames let go of their snapshots before the level ends.
    m_Relay.Close();
    SnapshotTest::TearDown();
  }

  // A stored frame of the snapshot with every occupied entity and one
  // reliable and one unreliable byte (the tick's low byte, and + 100).
  CGVTVFrame *Store(CFrameSnapshot *pSnapshot, std::initializer_list<int> entities) {
    auto *pFrame = new CGVTVFrame;
    pFrame->m_nTickCount = pSnapshot->m_iTick;
    pFrame->SetSnapshot(pSnapshot);
    for (int i : entities)
      pFrame->m_TransmitBits.Set(i);
    pFrame->m_nLastEntity = 5;
    CGVTVFrame collect;
    collect.AllocBuffers();
    collect.m_Messages[GVTV_BUF_RELIABLE].WriteByte(pSnapshot->m_iTick & 0xFF);
    collect.m_Messages[GVTV_BUF_UNRELIABLE].WriteByte((pSnapshot->m_iTick + 100) & 0xFF);
    pFrame->CopyGVTVData(collect);
    m_Relay.m_pRelay->AddClientFrame(pFrame);
    return pFrame;
  }

  // Ticks 1, 2 and 3: entity 1 changes at 2, the rest stays.
  void StoreThreeFrames() {
    CFrameSnapshot *pFirst = NewSnapshot(1, 6);
    for (int i : {0, 1, 5}) {
      Occupy(pFirst, i, 10 + i);
      Pack(pFirst, i, WireValueEntity{i + 1});
    }
    m_pFrames[0] = Store(pFirst, {0, 1, 5});
    for (int nTick : {2, 3}) {
      CFrameSnapshot *pNext = NewSnapshot(nTick, 6);
      for (int i : {0, 1, 5})
        Occupy(pNext, i, 10 + i);
      ASSERT_TRUE(Reuse(pNext, 0));
      if (nTick == 2)
        Pack(pNext, 1, WireValueEntity{9});
      else
        ASSERT_TRUE(Reuse(pNext, 1));
      ASSERT_TRUE(Reuse(pNext, 5));
      m_pFrames[nTick - 1] = Store(pNext, {0, 1, 5});
    }
  }

  CGVTVClient *ActiveSpectator(const char *pName) {
    CGVTVClient *pClient = m_Relay.Connect(pName);
    RelayClients::Activate(pClient);
    return pClient;
  }

  RelayClients m_Relay;
  CGVTVFrame *m_pFrames[3] = {};
};

TEST_F(GVTVSnapshotTest, SkippedTicksMessagesComeFirstAndFullUpdatesTakeOnlyReliableOnes) {
  StoreThreeFrames();
  const struct {
    int nDeltaTick;
    std::vector<std::string> data; // queued before the snapshot itself
    bool bDatagram;
  } cases[] = {
      // Delta against tick 1: ticks 2 and 3, reliable and unreliable each,
      // then the snapshot as a datagram.
      {1, {"R2", "U102", "R3", "U103"}, true},
      // Full update: only the reliable messages, then the snapshot reliably.
      {-1, {"R2", "R3"}, false},
  };
  for (const auto &c : cases) {
    CGVTVClient *pClient = ActiveSpectator(c.nDeltaTick < 0 ? "Full" : "Delta");
    pClient->m_nLastSendTick = 1;
    pClient->m_nDeltaTick = c.nDeltaTick;
    pClient->SendSnapshot(m_pFrames[2]);
    SpectatorChannel &channel = m_Relay.Channel(pClient);
    ASSERT_GE(channel.m_Data.size(), c.data.size());
    EXPECT_EQ(std::vector<std::string>(channel.m_Data.begin(), channel.m_Data.begin() + long(c.data.size())),
              c.data);
    EXPECT_EQ(channel.m_Datagrams.size(), c.bDatagram ? 1u : 0u);
    EXPECT_EQ(channel.m_Data.size(), c.data.size() + (c.bDatagram ? 0u : 1u));
    EXPECT_EQ(pClient->m_nLastSendTick, 3);
    EXPECT_EQ(pClient->m_nForceWaitForTick, c.bDatagram ? -1 : 3);
    EXPECT_TRUE(pClient->IsActive());
  }
}

TEST_F(GVTVSnapshotTest, SpectatorsTheChannelCannotServeAreDropped) {
  StoreThreeFrames();
  CGVTVServer &relay = *m_Relay.m_pRelay;
  relay.m_nFirstTick = 1;
  relay.m_nLastTick = 3;
  relay.UpdateTick();
  const struct {
    bool bRefuse, bOverflowed;
    const char *pReason;
  } cases[] = {
      {true, false, "ERROR! Couldn't send snapshot."},
      {false, true, "Ann overflowed reliable buffer"},
  };
  for (const auto &c : cases) {
    CGVTVClient *pAnn = ActiveSpectator("Ann");
    SpectatorChannel &channel = m_Relay.Channel(pAnn);
    pAnn->m_nDeltaTick = 2;
    channel.m_bRefuse = c.bRefuse;
    channel.m_bOverflowed = c.bOverflowed;
    relay.SendClientMessages(true);
    EXPECT_FALSE(pAnn->IsConnected()) << c.pReason;
    ASSERT_EQ(channel.m_Shutdowns.size(), 1u) << c.pReason;
    EXPECT_EQ(channel.m_Shutdowns[0], c.pReason);
  }
}

TEST_F(GVTVSnapshotTest, SpectatorsAtOneOldTickGetIdenticalDeltasFromTheCache) {
  StoreThreeFrames();
  m_Relay.m_pRelay->DeltaCache().SetTick(2, 6);
  CGVTVClient *pAnn = ActiveSpectator("Ann");
  CGVTVClient *pBob = ActiveSpectator("Bob");

  auto Write = [&](CGVTVClient *pClient) {
    std::vector<unsigned char> data(4096);
    bf_write buf(data.data(), int(data.size()));
    m_Relay.m_pRelay->WriteDeltaEntities(pClient, m_pFrames[1], m_pFrames[0], buf);
    data.resize(size_t(buf.GetNumBytesWritten()));
    return std::make_pair(data, buf.GetNumBitsWritten());
  };
  const auto ann = Write(pAnn);
  const uint8_t *pBits = nullptr;
  // Entity 1 changed against tick 1 and is cached; entity 0 is the same
  // packed entity and needs no entry.
  EXPECT_GT(m_Relay.m_pRelay->DeltaCache().FindDeltaBits(1, 1, pBits), 0);
  EXPECT_EQ(m_Relay.m_pRelay->DeltaCache().FindDeltaBits(0, 1, pBits), -1);
  const auto bob = Write(pBob);
  EXPECT_EQ(ann, bob);

  // What the cache holds is what goes out: an entry saying "unchanged"
  // leaves entity 1 out of the next spectator's delta.
  m_Relay.m_pRelay->DeltaCache().SetTick(0, 6); // a new tick empties the cache
  m_Relay.m_pRelay->DeltaCache().SetTick(2, 6);
  m_Relay.m_pRelay->DeltaCache().AddDeltaBits(1, 1, 0, nullptr);
  const auto unchanged = Write(ActiveSpectator("Cid"));
  EXPECT_LT(unchanged.second, ann.second);
}

TEST_F(GVTVSnapshotTest, OnePacketPerNewFrameOnAirAndAKeepAliveEveryTwoSeconds) {
  StoreThreeFrames();
  CGVTVClient *pAnn = ActiveSpectator("Ann");
  CGVTVServer &relay = *m_Relay.m_pRelay;
  relay.m_nFirstTick = 1;
  relay.m_nLastTick = 3;
  AdvanceNetTime(0.0);
  relay.UpdateTick();
  ASSERT_EQ(relay.GetTick(), 3);

  pAnn->m_nDeltaTick = 2;
  pAnn->m_nLastSendTick = 2;
  relay.SendClientMessages(true);
  EXPECT_EQ(pAnn->m_nLastSendTick, 3);
  EXPECT_DOUBLE_EQ(pAnn->m_fLastSendTime, NET_GetTime());
  // The same frame on air: nothing is due until two seconds passed.
  AdvanceNetTime(1.5);
  EXPECT_FALSE(pAnn->ShouldSendMessages());
  AdvanceNetTime(1.0);
  EXPECT_TRUE(pAnn->ShouldSendMessages());
}

} // namespace
