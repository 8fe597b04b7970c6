// The server side of a connection: a player connected to a peer over the
// loopback queues sends the client messages, and what the connection keeps,
// runs and answers is checked at both ends; names, settings, the network id
// and the player record; leaving with the reason reaching the peer.
#include "server_test_util.h"

#include "engine/net/net_chan_test_util.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "engine/ui/progress_recorder.h"
#include "server/sv_cvars.h"

#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

UserSettingList_t Settings(std::initializer_list<std::pair<const char *, const char *>> pairs) {
  UserSettingList_t list;
  for (const auto &pair : pairs)
    NET_SetConVar::AppendConVar(list, pair.first, pair.second);
  return list;
}

using BaseClientTest = ServerClientTest;

TEST_F(BaseClientTest, ConnectTakesTheRequestSettingsAndReportsProgressForHumansOnly) {
  ProgressRecorder ui;
  SetEngineMGui(&ui);
  const UserSettingList_t settings = Settings({{"name", "Annie"}, {"rate", "25000"}});
  CTestClient *pAnn = ConnectLocal("Ann", false, &settings);
  CTestClient *pBot = ConnectLocal("Bot01", true);
  const UserSettingList_t unnamed = Settings({{"name", ""}});
  CTestClient *pCarl = ConnectLocal("Carl", false, &unnamed);
  SetEngineMGui(nullptr);

  EXPECT_EQ(ui.m_Stages, (std::vector<int>{PROGRESS_SIGNONCONNECT, PROGRESS_SIGNONCONNECT}));
  EXPECT_STREQ(pAnn->GetClientName(), "Annie") << "the request's name setting wins";
  EXPECT_STREQ(pAnn->GetUserSetting("name"), "Annie");
  EXPECT_STREQ(pAnn->GetUserSetting("rate"), "25000");
  EXPECT_TRUE(pAnn->m_bConVarsChanged);
  EXPECT_EQ(pAnn->m_nSignonState, SIGNONSTATE_CONNECTED);
  EXPECT_TRUE(pAnn->IsHumanPlayer());
  EXPECT_STREQ(pCarl->GetClientName(), "Carl") << "an empty name setting keeps the given name";

  EXPECT_STREQ(pBot->GetClientName(), "Bot01");
  EXPECT_STREQ(pBot->GetNetworkIDString(), "BOT");
  EXPECT_FALSE(pBot->IsHumanPlayer());
  EXPECT_EQ(pBot->GetCrossPlayPlatform(), 1);
  EXPECT_EQ(pBot->GetNetChannel(), nullptr);
  EXPECT_EQ(pAnn->GetUserID() + 1, pBot->GetUserID());
}

TEST_F(BaseClientTest, NamesAreCleanedAndKeptUniqueAmongConnectedClients) {
  ConnectLocal("Ann");
  CTestClient *pSecond = ConnectLocal("ann");
  EXPECT_STREQ(pSecond->GetClientName(), "(1)ann");
  EXPECT_STREQ(pSecond->GetUserSetting("name"), "(1)ann");
  CTestClient *pBob = ConnectLocal("Bob");

  const std::string longName(40, 'x');
  struct Case {
    const char *m_pIn;
    const char *m_pOut;
  } cases[] = {
      {"%~%~", "unnamed"},
      {"", "unnamed"},
      {"#Bob#s", "Bob#s"}, // a leading '#' only
      {"B%o~b", "Bob"},
      {"(1)ann", "(2)ann"}, // renamed onto a taken counted name: the counter, not a second prefix
      {"ANN", "(2)ANN"},    // "(1)ANN" is taken too: "(1)ann" without case
      {longName.c_str(), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
  };
  for (const Case &c : cases) {
    pBob->SetName("Bob"); // a fresh start for each rename
    pBob->SetName(c.m_pIn);
    EXPECT_STREQ(pBob->GetClientName(), c.m_pOut) << c.m_pIn;
  }

  // The same name again changes nothing and refreshes no player record.
  m_pServer->m_UserInfoChanges.clear();
  pBob->SetName(pBob->GetClientName());
  EXPECT_TRUE(m_pServer->m_UserInfoChanges.empty());
  pBob->SetName("Robert");
  EXPECT_EQ(m_pServer->m_UserInfoChanges, std::vector<int>{pBob->GetPlayerSlot()});

  // A name only counts while its player is connected.
  pSecond->Disconnect("gone");
  pBob->SetName("ann");
  EXPECT_STREQ(pBob->GetClientName(), "(1)ann");
}

TEST_F(BaseClientTest, UserSettingsAreReadAndAppliedToTheChannel) {
  CTestClient *pAnn = ConnectPeer("Ann");
  NET_SetConVar settings;
  settings.AddConVar("name", "Annabel");
  settings.AddConVar("rate", "20000");
  settings.AddConVar("cl_updaterate", "66");
  settings.AddConVar("net_maxroutable", "800");
  settings.AddConVar("cl_team", "");
  pAnn->m_bConVarsChanged = false;
  PeerSends(settings);
  ASSERT_TRUE(pAnn->m_bConVarsChanged) << "arrived; applied by the server's frame";
  EXPECT_STREQ(pAnn->GetClientName(), "Ann");

  m_pServer->m_UserInfoChanges.clear();
  pAnn->UpdateUserSettings();
  EXPECT_FALSE(pAnn->m_bConVarsChanged);
  EXPECT_STREQ(pAnn->GetClientName(), "Annabel");
  EXPECT_EQ(pAnn->GetRate(), 20000);
  EXPECT_EQ(pAnn->GetNetChannel()->GetDataRate(), 20000);
  EXPECT_EQ(pAnn->GetUpdateRate(), 66);
  EXPECT_EQ(pAnn->GetNetChannel()->GetMaxRoutablePayloadSize(), 800);
  EXPECT_FALSE(m_pServer->m_UserInfoChanges.empty());

  // Known but empty, and unknown: both "", only the unknown one is reported.
  SetDeveloperLevel(1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_STREQ(pAnn->GetUserSetting("cl_team"), "");
  EXPECT_STREQ(pAnn->GetUserSetting("cl_nothing"), "");
  EXPECT_STREQ(pAnn->GetUserSetting(""), "");
  std::string out = testing::internal::GetCapturedStdout();
  out += testing::internal::GetCapturedStderr();
  SetDeveloperLevel(0);
  EXPECT_EQ(out, "GetUserSetting: cvar 'cl_nothing' unknown.\n");

  // A split-screen player without a value of its own asks its owner.
  CTestClient *pSplit = ConnectLocal("split", true);
  pSplit->m_bSplitScreenUser = true;
  pSplit->m_pSplitScreenOwner = pAnn;
  pSplit->SetUserCVar("cl_team", "");
  EXPECT_STREQ(pSplit->GetUserSetting("rate"), "20000");
  EXPECT_STREQ(pSplit->GetUserSetting("name"), "split");

  // Rates without a channel do nothing; update rates are clamped.
  struct RateCase {
    int m_nSet, m_nGet;
  } rates[] = {{500, 100}, {0, 1}, {-3, 1}, {20, 20}, {100, 100}};
  for (const RateCase &c : rates) {
    pSplit->SetUpdateRate(c.m_nSet, true);
    EXPECT_EQ(pSplit->GetUpdateRate(), c.m_nGet) << c.m_nSet;
  }
  pSplit->SetRate(9000, true);
  EXPECT_EQ(pSplit->GetRate(), 0);
}

TEST_F(BaseClientTest, NetworkIdAndPlayerRecord) {
  CTestClient *pAnn = ConnectLocal("Ann");
  player_info_t info;
  memset(&info, 0xAB, sizeof(info));
  CTestClient *pIdle = m_pServer->AddRecord();
  EXPECT_FALSE(pIdle->FillUserInfo(info));
  const player_info_t zero = {};
  EXPECT_EQ(memcmp(&info, &zero, sizeof(info)), 0) << "a free slot's record is all zero";

  // Account 201: the lowest bit, then the rest.
  const CPlexoID id(201, 1, k_EUniversePublic, k_EAccountTypeIndividual);
  pAnn->SetPlexoID(id);
  EXPECT_STREQ(pAnn->GetNetworkIDString(), "PLEXO_1:1:100");
  EXPECT_EQ(pAnn->GetXUID(), id.ConvertToUint64());
  const USERID_t record = pAnn->GetNetworkID();
  EXPECT_EQ(record.idtype, IDTYPE_PLEXO);
  EXPECT_EQ(record.uid.m_unInstance, 1);
  EXPECT_EQ(record.uid.m_unFirstHalf, 100u);
  EXPECT_EQ(record.uid.m_unSecondHalf, 1u);

  CLC_ClientInfo clientInfo;
  Q_strncpy(clientInfo.m_szPlayerName, "ann_platform", sizeof(clientInfo.m_szPlayerName));
  clientInfo.m_nCustomFiles[0] = 0x11223344;
  clientInfo.m_nCustomFiles[3] = 0xCAFEF00D;
  pAnn->ProcessClientInfo(&clientInfo);
  pAnn->m_nFilesDownloaded = 258;
  memset(&info, 0xAB, sizeof(info));
  ASSERT_TRUE(pAnn->FillUserInfo(info));
  EXPECT_EQ(info.xuid, id.ConvertToUint64());
  EXPECT_STREQ(info.name, "Ann");
  EXPECT_EQ(info.userID, pAnn->GetUserID());
  EXPECT_STREQ(info.guid, "PLEXO_1:1:100");
  EXPECT_EQ(info.friendsID, 201u);
  EXPECT_STREQ(info.friendsName, "ann_platform");
  EXPECT_EQ(info.fakeplayer, 0);
  EXPECT_EQ(info.isgvtv, 0);
  EXPECT_EQ(info.customFiles[0], 0x11223344u);
  EXPECT_EQ(info.customFiles[3], 0xCAFEF00Du);
  EXPECT_EQ(info.filesDownloaded, 2) << "the low 8 bits";
  for (uint8 b : info.pad0)
    EXPECT_EQ(b, 0);
  for (uint8 b : info.pad2)
    EXPECT_EQ(b, 0);

  // A forced id: the text itself, and the identity read from its halves.
  const UserSettingList_t forced = Settings({{"networkid_force", "00000001:00000002"}});
  pAnn->SetConVars(forced);
  EXPECT_STREQ(pAnn->GetNetworkIDString(), "00000001:00000002");
  EXPECT_EQ(pAnn->GetXUID(), 0x0000000100000002ull);

  CTestClient *pBot = ConnectLocal("Bot01", true);
  ASSERT_TRUE(pBot->FillUserInfo(info));
  EXPECT_STREQ(info.guid, "BOT");
  EXPECT_EQ(info.xuid, 0u);
  EXPECT_EQ(info.fakeplayer, 1);

  // The slot's next player does not inherit the identity.
  pAnn->Disconnect("left");
  pAnn->Connect("Dora", 40, nullptr, false, 1, nullptr);
  EXPECT_STREQ(pAnn->GetNetworkIDString(), "PLEXO_1:0:0");
}

TEST_F(BaseClientTest, StringCommandsRunAsTheClientsAndAnswerOverTheChannel) {
  CTestClient *pAnn = ConnectPeer("Ann");
  ConnectLocal("Botty", true);
  pAnn->SetSignonState(SIGNONSTATE_FULL);

  NET_StringCmd ping("ping");
  PeerSends(ping);
  EXPECT_NE(m_Peer.m_Printed.find("Client ping times:\n"), std::string::npos) << m_Peer.m_Printed;
  EXPECT_NE(m_Peer.m_Printed.find(" ms : Ann\n"), std::string::npos) << m_Peer.m_Printed;
  EXPECT_EQ(m_Peer.m_Printed.find("Botty"), std::string::npos) << "bots have no ping";

  m_Peer.m_Printed.clear();
  NET_StringCmd status("status");
  PeerSends(status);
  EXPECT_NE(m_Peer.m_Printed.find("# userid name uniqueid connected ping loss state rate\n"),
            std::string::npos)
      << m_Peer.m_Printed;
  // Loss and the rest of the line are the loopback channel's own figures.
  EXPECT_NE(m_Peer.m_Printed.find("#  1 1 \"Ann\" PLEXO_1:0:0 00:00 0 "), std::string::npos)
      << m_Peer.m_Printed;
  EXPECT_NE(m_Peer.m_Printed.find(" active 10000\n# 2 \"Botty\" BOT connecting\n#end\n"), std::string::npos)
      << m_Peer.m_Printed;

  // The base sees "demorestart"; the engine then runs it as any command.
  NET_StringCmd restart("DemoRestart");
  const std::string out = PeerSends(restart);
  EXPECT_TRUE(pAnn->Has("demorestart"));
  EXPECT_NE(out.find("Unknown command \"DemoRestart\""), std::string::npos) << out;
  // The base never consumes a command, that one included.
  pAnn->m_Events.clear();
  EXPECT_FALSE(pAnn->CBaseClient::ExecuteStringCommand("demorestart"));
  EXPECT_FALSE(pAnn->CBaseClient::ExecuteStringCommand("status"));
  EXPECT_EQ(pAnn->m_Events, std::vector<std::string>{"demorestart"});
}

TEST_F(BaseClientTest, ClientInformationTickProgressAndKeyValuesAreTaken) {
  CTestClient *pAnn = ConnectPeer("Ann");
  m_pServer->m_nSpawnCount = 3;

  CLC_ClientInfo info;
  info.m_nServerCount = 3;
  info.m_nSendTableCRC = 0x5EED;
  info.m_bIsRelay = true;
  Q_strncpy(info.m_szPlayerName, "ann_platform", sizeof(info.m_szPlayerName));
  info.m_nCustomFiles[1] = 0xBEEF;
  pAnn->m_nCustomFiles[1].reqID = 7;
  pAnn->m_nFilesDownloaded = 2;
  PeerSends(info);
  EXPECT_EQ(pAnn->m_nSendtableCRC, 0x5EEDu);
  EXPECT_TRUE(pAnn->IsGVTV());
  EXPECT_FALSE(pAnn->IsHumanPlayer()) << "a relay proxy is no human player";
  EXPECT_STREQ(pAnn->m_FriendsName, "ann_platform");
  EXPECT_EQ(pAnn->m_nCustomFiles[1].crc, 0xBEEFu);
  EXPECT_EQ(pAnn->m_nCustomFiles[1].reqID, 0u);
  EXPECT_EQ(pAnn->m_nFilesDownloaded, 0);
  EXPECT_FALSE(pAnn->Has("reconnect"));

  info.m_nServerCount = 2; // answers an earlier map
  PeerSends(info);
  EXPECT_TRUE(pAnn->Has("reconnect"));

  CLC_LoadingProgress progress(42);
  PeerSends(progress);
  EXPECT_EQ(pAnn->m_nLoadingProgress, 42);

  NET_Tick tick(77, 0.015f, 0.002f);
  PeerSends(tick);
  float flFrameTime = 0.0f, flDeviation = 0.0f;
  pAnn->GetNetChannel()->GetRemoteFramerate(&flFrameTime, &flDeviation);
  EXPECT_NEAR(flFrameTime, 0.015f, 0.00001f);
  EXPECT_NEAR(flDeviation, 0.002f, 0.00001f);

  // Taken without action; the message after it in the packet still counts.
  CLC_CmdKeyValues command(new KeyValues("ClanTagChanged", "tag", "fen"));
  CLC_LoadingProgress after(50);
  ASSERT_TRUE(m_pPeerChannel->SendNetMsg(command));
  PeerSends(after);
  EXPECT_EQ(pAnn->m_nLoadingProgress, 50);
  EXPECT_TRUE(pAnn->IsConnected());
}

const char kEvents[] = R"(
"events"
{
  "door_opened" { "text" "string" }
  "door_closed" { "text" "string" }
  "quiet_one"   { "local" "1" "text" "string" }
}
)";

TEST_F(BaseClientTest, OnlyTheGameEventsTheClientListensToReachIt) {
  WriteGameFile("resource/test_events.res", kEvents);
  ASSERT_EQ(g_GameEventManager.LoadEventsFromFile("resource/test_events.res"), 3);
  g_GameEventManager.ReloadEventDefinitions();
  CTestClient *pAnn = ConnectPeer("Ann");

  CLC_ListenEvents listen;
  listen.SetEvent(g_GameEventManager.GetEventDescriptor("door_opened")->eventid, true);
  listen.SetEvent(g_GameEventManager.GetEventDescriptor("quiet_one")->eventid, true);
  PeerSends(listen);
  EXPECT_TRUE(g_GameEventManager.FindListener(pAnn, "door_opened"));
  EXPECT_FALSE(g_GameEventManager.FindListener(pAnn, "door_closed"));

  for (const char *pName : {"door_opened", "door_closed", "quiet_one"}) {
    IGameEvent *event = g_GameEventManager.CreateEvent(pName, true);
    ASSERT_NE(event, nullptr);
    event->SetString("text", pName);
    g_GameEventManager.FireEvent(event);
  }
  Exchange();
  EXPECT_EQ(m_Peer.m_Events, std::vector<std::string>{"door_opened:door_opened"});

  // A new mask replaces the old one; an id without an event refuses the
  // whole message, and the packet's later messages with it.
  CLC_ListenEvents unknown;
  unknown.SetEvent(g_GameEventManager.GetEventDescriptor("door_closed")->eventid, true);
  unknown.SetEvent(300, true);
  CLC_LoadingProgress after(9);
  ASSERT_TRUE(m_pPeerChannel->SendNetMsg(unknown));
  SetDeveloperLevel(1);
  const std::string out = PeerSends(after);
  SetDeveloperLevel(0);
  EXPECT_NE(out.find("ProcessListenEvents: game event 300 not found.\n"), std::string::npos) << out;
  EXPECT_NE(pAnn->m_nLoadingProgress, 9);
  EXPECT_FALSE(g_GameEventManager.FindListener(pAnn, "door_opened"));

  // A player who leaves is gone from every list.
  EXPECT_TRUE(g_GameEventManager.FindListener(pAnn, "door_closed"))
      << "ids before the unknown one were taken";
  pAnn->Disconnect("bye");
  EXPECT_FALSE(g_GameEventManager.FindListener(pAnn, "door_closed"));
}

TEST_F(BaseClientTest, FileRequestsFollowTheDownloadRules) {
  WriteGameFile("downloads/1a2b3c4d.dat", "spray bytes");
  WriteGameFile("cfg/server.cfg", "rcon_password secret");
  CTestClient *pAnn = ConnectPeer("Ann");
  m_pPeerChannel->RequestFile("downloads/1a2b3c4d.dat", false);
  m_pPeerChannel->RequestFile("cfg/server.cfg", false);
  m_pPeerChannel->RequestFile("../outside.dat", false);
  m_pPeerChannel->Transmit();
  NET_ProcessSocket(NS_SERVER, m_pServer.get());
  // A request the rules allow reaches the connection, which sends the file;
  // the others are refused by the channel before it hears of them.
  EXPECT_TRUE(pAnn->Has("filerequested:downloads/1a2b3c4d.dat"));
  EXPECT_FALSE(pAnn->Has("filerequested:cfg/server.cfg"));
  EXPECT_FALSE(pAnn->Has("filerequested:../outside.dat"));
  EXPECT_TRUE(pAnn->Has("filedenied:cfg/server.cfg"));
  EXPECT_TRUE(pAnn->Has("filedenied:../outside.dat"));

  // The file was read when queued: gone from here (the peer shares this
  // process's file system and keeps a file it has), it arrives whole.
  g_pFullFileSystem->RemoveFile("downloads/1a2b3c4d.dat", "GAME");
  testing::internal::CaptureStdout();
  pAnn->GetNetChannel()->Transmit();
  NET_ProcessSocket(NS_CLIENT, nullptr);
  for (int i = 0; i < 4; ++i)
    Exchange();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(m_Peer.m_Files, std::vector<std::string>{"received:downloads/1a2b3c4d.dat"}) << out;
  EXPECT_EQ(ReadGameFile("downloads/1a2b3c4d.dat"), "spray bytes");
}

TEST_F(BaseClientTest, DisconnectTellsThePeerWhyAndFreesTheSlot) {
  CTestClient *pAnn = ConnectPeer("Ann");
  const int nSlot = pAnn->GetPlayerSlot();
  m_pServer->m_UserInfoChanges.clear();
  testing::internal::CaptureStdout();
  pAnn->Disconnect("Kicked by %s\n\n", "Console");
  pAnn->Disconnect("twice");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dropped Ann from server (Kicked by Console)\n");
  NET_ProcessSocket(NS_CLIENT, nullptr);
  EXPECT_EQ(m_Peer.m_Closing, std::vector<std::string>{"Kicked by Console"});
  EXPECT_FALSE(pAnn->IsConnected());
  EXPECT_EQ(pAnn->GetNetChannel(), nullptr);
  EXPECT_STREQ(pAnn->GetClientName(), "");
  EXPECT_EQ(m_pServer->m_UserInfoChanges, std::vector<int>{nSlot});

  // The slot is free for the next player.
  EXPECT_EQ(m_pServer->GetFreeClient(Loopback()), pAnn);

  // A record that is not the server's client of its slot does nothing.
  CTestClient stranger(nSlot, m_pServer.get());
  stranger.Connect("Stranger", 99, nullptr, false, 1, nullptr);
  testing::internal::CaptureStdout();
  stranger.Disconnect("nope");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(stranger.IsConnected());
  stranger.Clear();

  // A bot leaves quietly below developer level 2.
  CTestClient *pBot = ConnectLocal("Bot01", true);
  testing::internal::CaptureStdout();
  pBot->Disconnect("Punting bot");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(pBot->IsConnected());
}

TEST_F(BaseClientTest, APeerThatLeavesIsDroppedWithItsReason) {
  CTestClient *pAnn = ConnectPeer("Ann");
  testing::internal::CaptureStdout();
  m_pPeerChannel->Shutdown("Disconnect by user.");
  m_pPeerChannel = nullptr;
  NET_ProcessSocket(NS_SERVER, m_pServer.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dropped Ann from server (Disconnect by user.)\n");
  EXPECT_FALSE(pAnn->IsConnected());
  EXPECT_EQ(pAnn->GetNetChannel(), nullptr);
}

TEST_F(BaseClientTest, SplitScreenRequestsFindNoSlotAndEndTheConnection) {
  CTestClient *pAnn = ConnectPeer("Ann");
  EXPECT_EQ(pAnn->GetNumPlayers(), 1);

  // The owner's own slot is the active channel; any other slot is refused.
  NET_SplitScreenUser own(0);
  CLC_LoadingProgress after(5);
  ASSERT_TRUE(m_pPeerChannel->SendNetMsg(own));
  PeerSends(after);
  EXPECT_EQ(pAnn->m_nLoadingProgress, 5);

  // "ss_disconnect" from the client names no split-screen player here.
  NET_StringCmd ssDisconnect("ss_disconnect 4000000");
  PeerSends(ssDisconnect);
  EXPECT_TRUE(pAnn->IsConnected());

  CLC_SplitPlayerConnect join;
  NET_SetConVar::AppendConVar(join.m_ConVars, "name", "Ann's sister");
  const std::string out = PeerSends(join);
  EXPECT_NE(out.find("no more split screen slots!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Dropped Ann from server (No more split screen slots!)\n"), std::string::npos) << out;
  EXPECT_EQ(m_Peer.m_Closing, std::vector<std::string>{"No more split screen slots!"});
  EXPECT_FALSE(pAnn->IsConnected());
}

TEST_F(BaseClientTest, ASplitScreenPlayerAsksItsClientToRemoveIt) {
  CTestClient *pAnn = ConnectPeer("Ann");
  CTestClient *pSplit = ConnectLocal("split", true);
  pSplit->m_bSplitScreenUser = true;
  pSplit->m_pSplitScreenOwner = pAnn;
  pSplit->m_nSplitScreenSlot = 1;
  EXPECT_TRUE(pSplit->IsHumanPlayer());
  EXPECT_TRUE(pSplit->IsSplitScreenPartner(pAnn));
  EXPECT_TRUE(pAnn->IsSplitScreenPartner(pSplit));
  EXPECT_EQ(pSplit->GetNumPlayers(), 1) << "its owner's count";

  // Its own channel (none here) carries the request; it stays until asked.
  pSplit->Disconnect("Kicked");
  EXPECT_TRUE(pSplit->IsConnected());

  // Being removed by the server, it leaves at once.
  pSplit->m_bSplitScreenRemoving = true;
  testing::internal::CaptureStdout();
  pSplit->Disconnect("leaving splitscreen");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dropped split from server (leaving splitscreen)\n");
  EXPECT_FALSE(pSplit->IsConnected());
  EXPECT_TRUE(pAnn->IsConnected());
}

// Random message bits in well-formed datagrams: whatever the readers and
// handlers make of them, nothing crashes and the connection stays sane.
TEST_F(BaseClientTest, RandomClientMessagesNeverCrash) {
  WriteGameFile("resource/test_events.res", kEvents);
  g_GameEventManager.LoadEventsFromFile("resource/test_events.res");
  g_GameEventManager.ReloadEventDefinitions();
  std::mt19937 rng(2201);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CTestClient *pAnn = ConnectPeer("Ann");
  pAnn->m_bRunsCommands = false; // random text must not reach the console
  int nSequence = 0;
  for (int round = 0; round < 3000; ++round) {
    if (!pAnn->IsConnected() || !pAnn->GetNetChannel()) {
      if (m_pPeerChannel)
        m_pPeerChannel->Shutdown(nullptr);
      NET_ClearLoopbackBuffers();
      pAnn = ConnectPeer("Ann");
      pAnn->m_bRunsCommands = false;
      nSequence = 0;
    }
    std::vector<unsigned char> body(rng() % 64);
    for (unsigned char &b : body)
      b = uint8(rng());
    if (!body.empty() && rng() % 2) // a real client message type first, now and then
      body[0] = uint8((body[0] & 0xC0) | (3 + rng() % 16));
    const Bytes datagram = BuildDatagram(++nSequence, 0, 0, 0,
                                         [&](bf_write &w) { w.WriteBytes(body.data(), int(body.size())); });
    NET_SendLoopPacket(NS_CLIENT, int(datagram.size()), datagram.data());
    NET_ProcessSocket(NS_SERVER, m_pServer.get());
    ASSERT_TRUE(pAnn->IsConnected() == (pAnn->GetNetChannel() != nullptr));
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
}

} // namespace
