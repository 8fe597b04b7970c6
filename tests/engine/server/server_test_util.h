// Server-side connection tests: a base server whose slots hold a small
// client kind, a peer (the client's end of the channel) that records what
// the server sends, and a fixture that connects a player to the peer over
// the in-process loopback queues. Time moves only through NET_SetTime.
#pragma once

#include "engine/server/game_server_reset.h"
#include "engine/console/console_fixture.h"
#include "engine/net/net_diag_test_channel.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "server/baseclient.h"
#include "server/baseserver.h"
#include "server/server.h"

#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/strtools.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The kind of connection the tests use: what the game server's player
// connection adds that these tests lean on, and records of the rest.
class CTestClient : public CBaseClient {
public:
  CTestClient(int nSlot, CBaseServer *pServer) {
    m_nPlayerSlot = nSlot;
    m_nEntityIndex = nSlot + 1;
    m_Server = pServer;
  }

  // The peer went away: the player leaves with its reason.
  void ConnectionClosing(const char *reason) override {
    Disconnect("%s", reason ? reason : "Connection closing");
  }
  void ConnectionCrashed(const char *reason) override {
    Disconnect("%s", reason ? reason : "Connection lost");
  }
  void PacketStart(int, int) override { m_bReceivedPacket = true; }
  void PacketEnd() override {}
  // Requests that pass the channel's download rules are answered with the file.
  void FileRequested(const char *name, unsigned int id, bool isDemo) override {
    m_Events.push_back(std::string("filerequested:") + name);
    if (m_NetChannel && !m_NetChannel->SendFile(name, id, isDemo))
      m_NetChannel->DenyFile(name, id, isDemo);
  }
  void FileReceived(const char *name, unsigned int, bool) override {
    m_Events.push_back(std::string("filereceived:") + name);
  }
  void FileDenied(const char *name, unsigned int, bool) override {
    m_Events.push_back(std::string("filedenied:") + name);
  }
  void FileSent(const char *name, unsigned int, bool) override {
    m_Events.push_back(std::string("filesent:") + name);
  }

  bool ProcessMove(CLC_Move *) override { return true; }
  bool ProcessVoiceData(CLC_VoiceData *) override { return true; }
  bool ProcessRespondCvarValue(CLC_RespondCvarValue *) override { return true; }
  bool ProcessFileCRCCheck(CLC_FileCRCCheck *) override { return true; }

  // After the base, the engine runs the command as one from this player.
  bool ExecuteStringCommand(const char *pCommand) override {
    CBaseClient::ExecuteStringCommand(pCommand);
    if (!m_bRunsCommands)
      return false;
    CCommand args;
    if (!args.Tokenize(pCommand) || args.ArgC() < 1)
      return false;
    Cmd_ExecuteCommand(0, args, src_client, m_nPlayerSlot);
    return true;
  }
  void DemoRestart() override { m_Events.push_back("demorestart"); }
  void Reconnect() override { m_Events.push_back("reconnect"); }

  bool Has(const std::string &event) const {
    for (const std::string &e : m_Events)
      if (e == event)
        return true;
    return false;
  }
  std::vector<std::string> m_Events;
  bool m_bRunsCommands = true;
};

// A channel with statistics the test sets, that keeps the text printed to
// its client and the reason it was shut down with, and is never deleted by
// shutting down (the test owns it).
class RecordingClientChannel : public FakeNetChannel {
public:
  explicit RecordingClientChannel(const netadr_t &remote) : FakeNetChannel(NS_SERVER, remote) {}
  int GetDataRate() const override { return m_nRate; }
  bool SendNetMsg(INetMessage &msg, bool, bool) override {
    if (msg.GetType() == svc_Print)
      m_Printed += static_cast<SVC_Print &>(msg).m_szText;
    if (msg.GetType() == net_StringCmd)
      m_StringCommands.push_back(static_cast<NET_StringCmd &>(msg).m_szCommand);
    return true;
  }
  void Shutdown(const char *reason) override { m_Shutdowns.push_back(reason ? reason : "(none)"); }

  int m_nRate = 10000;
  std::string m_Printed;
  std::vector<std::string> m_StringCommands;
  std::vector<std::string> m_Shutdowns;
};

class CTestServer : public CBaseServer {
public:
  CBaseClient *CreateNewClient(int nSlot) override { return new CTestClient(nSlot, this); }
  CTestClient *Client(int nSlot) { return static_cast<CTestClient *>(m_Clients[nSlot]); }
  // The user-info table's changes, by slot, besides storing them.
  void UserInfoChanged(int nSlot) override {
    m_UserInfoChanges.push_back(nSlot);
    CBaseServer::UserInfoChanged(nSlot);
  }
  // A new record in the next slot, not connected yet.
  CTestClient *AddRecord() {
    CBaseClient *pClient = CreateNewClient(GetClientCount());
    m_Clients.AddToTail(pClient);
    return static_cast<CTestClient *>(pClient);
  }
  std::vector<int> m_UserInfoChanges;
};

// The client's end of a connection: the server-to-client messages, with
// what they carried kept as text.
class CPeer : public INetChannelHandler, public IServerMessageHandler {
public:
  void ConnectionStart(INetChannel *chan) override {
    CUtlVector<INetMessage *> messages;
    SVC_CreateAllMessages(this, messages);
    for (INetMessage *msg : messages)
      chan->RegisterMessage(msg);
  }
  void ConnectionClosing(const char *reason) override { m_Closing.push_back(reason ? reason : "(none)"); }
  void ConnectionCrashed(const char *reason) override { m_Crashed.push_back(reason ? reason : "(none)"); }
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *name, unsigned int, bool) override {
    m_Files.push_back(std::string("requested:") + name);
  }
  void FileReceived(const char *name, unsigned int, bool) override {
    m_Files.push_back(std::string("received:") + name);
  }
  void FileDenied(const char *name, unsigned int, bool) override {
    m_Files.push_back(std::string("denied:") + name);
  }
  void FileSent(const char *name, unsigned int, bool) override {
    m_Files.push_back(std::string("sent:") + name);
  }

  bool ProcessPrint(SVC_Print *msg) override {
    m_Printed += msg->m_szText;
    return true;
  }
  bool ProcessGameEvent(SVC_GameEvent *msg) override {
    bf_read data = msg->m_DataIn;
    IGameEvent *event = g_GameEventManager.UnserializeEvent(&data);
    m_Events.push_back(event ? std::string(event->GetName()) + ":" + event->GetString("text")
                             : "(unreadable)");
    if (event)
      g_GameEventManager.FreeEvent(event);
    return true;
  }
  bool ProcessSplitScreen(SVC_SplitScreen *msg) override {
    m_Other.push_back("splitscreen:" + std::to_string(msg->m_Type) + ":" +
                      std::to_string(msg->m_nPlayerIndex));
    return true;
  }
  bool ProcessStringCmd(NET_StringCmd *msg) override {
    m_Other.push_back(std::string("stringcmd:") + msg->m_szCommand);
    return true;
  }
  bool ProcessSignonState(NET_SignonState *msg) override {
    m_Other.push_back("signon:" + std::to_string(msg->m_nSignonState));
    return true;
  }

#define PEER_IGNORES(operation, type)                                                                        \
  bool operation(type *) override {                                                                          \
    m_Other.push_back(#operation);                                                                           \
    return true;                                                                                             \
  }
  PEER_IGNORES(ProcessTick, NET_Tick)
  PEER_IGNORES(ProcessSetConVar, NET_SetConVar)
  PEER_IGNORES(ProcessSplitScreenUser, NET_SplitScreenUser)
  PEER_IGNORES(ProcessServerInfo, SVC_ServerInfo)
  PEER_IGNORES(ProcessSendTable, SVC_SendTable)
  PEER_IGNORES(ProcessClassInfo, SVC_ClassInfo)
  PEER_IGNORES(ProcessSetPause, SVC_SetPause)
  PEER_IGNORES(ProcessCreateStringTable, SVC_CreateStringTable)
  PEER_IGNORES(ProcessUpdateStringTable, SVC_UpdateStringTable)
  PEER_IGNORES(ProcessVoiceInit, SVC_VoiceInit)
  PEER_IGNORES(ProcessVoiceData, SVC_VoiceData)
  PEER_IGNORES(ProcessSounds, SVC_Sounds)
  PEER_IGNORES(ProcessSetView, SVC_SetView)
  PEER_IGNORES(ProcessFixAngle, SVC_FixAngle)
  PEER_IGNORES(ProcessCrosshairAngle, SVC_CrosshairAngle)
  PEER_IGNORES(ProcessBSPDecal, SVC_BSPDecal)
  PEER_IGNORES(ProcessUserMessage, SVC_UserMessage)
  PEER_IGNORES(ProcessEntityMessage, SVC_EntityMessage)
  PEER_IGNORES(ProcessPacketEntities, SVC_PacketEntities)
  PEER_IGNORES(ProcessTempEntities, SVC_TempEntities)
  PEER_IGNORES(ProcessPrefetch, SVC_Prefetch)
  PEER_IGNORES(ProcessMenu, SVC_Menu)
  PEER_IGNORES(ProcessGameEventList, SVC_GameEventList)
  PEER_IGNORES(ProcessGetCvarValue, SVC_GetCvarValue)
  PEER_IGNORES(ProcessCmdKeyValues, SVC_CmdKeyValues)
  PEER_IGNORES(ProcessPaintmapData, SVC_PaintmapData)
#undef PEER_IGNORES

  std::string m_Printed;
  std::vector<std::string> m_Events, m_Other, m_Files, m_Closing, m_Crashed;
};

// The engine's commands and file system, the socket layer started
// single-player, a base server with four slots, and the local game server
// sv active with the same client records (the console commands read sv).
class ServerClientTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    CommandLine()->CreateCmdLine("test -nogvtv");
    NET_Init(false);
    m_flRealTime = 0.0;
    NET_SetTime(0.0);
    m_pServer = std::make_unique<CTestServer>();
    m_pServer->SetMaxClients(4);
    sv.m_State = ss_active;
    sv.m_nMaxClients = 4;
  }
  void TearDown() override {
    if (m_pPeerChannel)
      m_pPeerChannel->Shutdown(nullptr);
    m_pPeerChannel = nullptr;
    ResetGameServer();
    for (CBaseClient *pClient : m_pServer->m_Clients)
      pClient->Clear(); // shuts its channel down
    m_pServer.reset();
    g_GameEventManager.Reset();
    NET_Shutdown();
    CommandLine()->CreateCmdLine("");
    EngineCommandTest::TearDown();
  }

  static netadr_t Loopback() {
    netadr_t adr;
    adr.SetType(NA_LOOPBACK);
    return adr;
  }

  // A player connected the way the server admits one: a free slot, a
  // channel to the peer over loopback, Connect with the request's settings.
  CTestClient *ConnectPeer(const char *pName, const UserSettingList_t *pSettings = nullptr) {
    const netadr_t adr = Loopback();
    CBaseClient *pSlot = m_pServer->GetFreeClient(adr);
    EXPECT_NE(pSlot, nullptr);
    if (!pSlot)
      return nullptr;
    INetChannel *pChannel = NET_CreateNetChannel(NS_SERVER, &adr, adr.ToString(), pSlot);
    m_pServer->m_nUserID = m_pServer->GetNextUserID();
    pSlot->Connect(pName, m_pServer->m_nUserID, pChannel, false, 1, pSettings);
    m_pPeerChannel = static_cast<CNetChan *>(NET_CreateNetChannel(NS_CLIENT, &adr, "server", &m_Peer, true));
    Mirror();
    return static_cast<CTestClient *>(pSlot);
  }

  // A player without a channel (a bot, or a human the test drives directly).
  CTestClient *ConnectLocal(const char *pName, bool bFake = false,
                            const UserSettingList_t *pSettings = nullptr) {
    CTestClient *pSlot = nullptr;
    for (int i = 0; i < m_pServer->GetClientCount() && !pSlot; ++i)
      if (!m_pServer->m_Clients[i]->IsConnected())
        pSlot = m_pServer->Client(i);
    if (!pSlot)
      pSlot = m_pServer->AddRecord();
    m_pServer->m_nUserID = m_pServer->GetNextUserID();
    pSlot->Connect(pName, m_pServer->m_nUserID, nullptr, bFake, 1, pSettings);
    Mirror();
    return pSlot;
  }

  // The console commands find the clients through sv.
  void Mirror() {
    sv.m_Clients.RemoveAll();
    for (CBaseClient *pClient : m_pServer->m_Clients)
      sv.m_Clients.AddToTail(pClient);
  }

  // One exchange: the peer's queued messages go to the server, which reads
  // them, and the server's answer comes back to the peer.
  void Exchange() {
    if (m_pPeerChannel)
      m_pPeerChannel->Transmit();
    NET_ProcessSocket(NS_SERVER, m_pServer.get());
    for (CBaseClient *pClient : m_pServer->m_Clients)
      if (INetChannel *pChannel = pClient->GetNetChannel())
        pChannel->Transmit();
    NET_ProcessSocket(NS_CLIENT, nullptr);
  }

  // The peer sends the message (reliably unless it is an unreliable kind)
  // and one exchange runs; everything the server printed is answered.
  std::string PeerSends(INetMessage &msg) {
    EXPECT_TRUE(m_pPeerChannel->SendNetMsg(msg));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Exchange();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  void AdvanceTime(double seconds) {
    m_flRealTime += seconds;
    NET_SetTime(m_flRealTime);
  }

  std::unique_ptr<CTestServer> m_pServer;
  CPeer m_Peer;
  CNetChan *m_pPeerChannel = nullptr;
  double m_flRealTime = 0.0;
};
