// Test ground for the client connection state: a client state of its own
// (the game messages accepted and counted), a scripted game server on the
// server socket that answers challenges and connect packets and then talks
// over a real network channel with the built messages, and helpers that
// hand the state connectionless packets and capture what it prints. Time
// moves only through the socket layer's clock (NetTest::AdvanceTime).
#pragma once

#include "client/baseclientstate.h"
#include "engine/net/net_test_driver.h"
#include "host/common.h"
#include "host/host_version.h"
#include "net/net_chan.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/packed_entity.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/strtools.h"

#include <functional>
#include <string>
#include <vector>

class TestClientState final : public CBaseClientState {
public:
  ~TestClientState() override { Disconnect(false); }
  void ParsePacketEntities(CEntityReadInfo &) override {}
  bool ProcessVoiceInit(SVC_VoiceInit *) override { return Game(); }
  bool ProcessVoiceData(SVC_VoiceData *) override { return Game(); }
  bool ProcessSounds(SVC_Sounds *) override { return Game(); }
  bool ProcessFixAngle(SVC_FixAngle *) override { return Game(); }
  bool ProcessCrosshairAngle(SVC_CrosshairAngle *) override { return Game(); }
  bool ProcessBSPDecal(SVC_BSPDecal *) override { return Game(); }
  bool ProcessGameEvent(SVC_GameEvent *) override { return Game(); }
  bool ProcessUserMessage(SVC_UserMessage *) override { return Game(); }
  bool ProcessEntityMessage(SVC_EntityMessage *) override { return Game(); }
  bool ProcessTempEntities(SVC_TempEntities *) override { return Game(); }
  bool ProcessPrefetch(SVC_Prefetch *) override { return Game(); }
  bool ProcessPaintmapData(SVC_PaintmapData *) override { return Game(); }

  int m_nGameMessages = 0;

private:
  bool Game() {
    ++m_nGameMessages;
    return true;
  }
};

// A connectionless packet body after the int32 -1, built field by field.
class OobPacket {
public:
  OobPacket() : m_Writer(m_Bytes, sizeof(m_Bytes)) {}
  OobPacket(const OobPacket &) = delete;
  OobPacket &operator=(const OobPacket &) = delete;

  OobPacket &Byte(int v) { return m_Writer.WriteByte(v), *this; }
  OobPacket &Word(int v) { return m_Writer.WriteWord(v), *this; }
  OobPacket &Long(int32 v) { return m_Writer.WriteLong(v), *this; }
  OobPacket &LongLong(int64 v) { return m_Writer.WriteLongLong(v), *this; }
  OobPacket &Bit(int v) { return m_Writer.WriteOneBit(v), *this; }
  OobPacket &String(const char *s) { return m_Writer.WriteString(s), *this; }
  // The challenge reply's fixed part.
  OobPacket &Challenge(int32 challenge, int32 word2) {
    return Byte('A').Long(challenge).Long(word2).Word(1).LongLong(0).Byte(0);
  }
  // What follows the kind of a "connect" reply.
  OobPacket &ConnectTail(int32 protocol, const char *pLobbyType, int requiresPassword, int64 lobbyID) {
    return Long(protocol).String(pLobbyType).Byte(requiresPassword).LongLong(lobbyID);
  }
  Bytes Get() const { return Bytes(m_Bytes, m_Bytes + m_Writer.GetNumBytesWritten()); }

private:
  unsigned char m_Bytes[2048] = {};
  bf_write m_Writer;
};

// What a state printed while the call ran (console and developer output).
inline std::string Printed(const std::function<void()> &call) {
  SetDeveloperLevel(1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  call();
  std::string out = testing::internal::GetCapturedStdout();
  out += testing::internal::GetCapturedStderr();
  SetDeveloperLevel(0);
  return out;
}

// One connection request or connect packet as the server saw it.
struct SeenRequest {
  int type = 0;
  std::string text; // a text request's text after the type byte
  Bytes body;       // everything after the type byte
  netadr_t from;
};

// The connect packet's fields, read in the wire order.
struct ConnectPacket {
  int32 protocol = 0, word2 = 0, challenge = 0;
  std::string name, password;
  std::vector<std::vector<std::pair<std::string, std::string>>> players;
  std::vector<int> playerTypes;
  int lowViolence = -1;
  int64 cookie = -1;
  int platform = -1;
  bool overflowed = true;
  int bitsLeft = 0;

  static ConnectPacket Read(const Bytes &body) {
    ConnectPacket p;
    bf_read r(body.data(), int(body.size()));
    p.protocol = r.ReadLong();
    p.word2 = r.ReadLong();
    p.challenge = r.ReadLong();
    char text[1024];
    r.ReadString(text, sizeof(text));
    p.name = text;
    r.ReadString(text, sizeof(text));
    p.password = text;
    const int players = r.ReadByte();
    for (int i = 0; i < players && !r.IsOverflowed(); ++i) {
      p.playerTypes.push_back(int(r.ReadUBitLong(6)));
      const int n = r.ReadByte();
      std::vector<std::pair<std::string, std::string>> vars;
      for (int j = 0; j < n && !r.IsOverflowed(); ++j) {
        char name[300], value[300];
        r.ReadString(name, sizeof(name));
        r.ReadString(value, sizeof(value));
        vars.emplace_back(name, value);
      }
      p.players.push_back(vars);
    }
    p.lowViolence = r.ReadOneBit();
    p.cookie = r.ReadLongLong();
    p.platform = r.ReadByte();
    p.overflowed = r.IsOverflowed();
    p.bitsLeft = r.GetNumBitsLeft();
    return p;
  }
  std::string Value(int player, const std::string &name) const {
    for (const auto &pair : players[size_t(player)])
      if (pair.first == name)
        return pair.second;
    return "<none>";
  }
};

// A game server reduced to its script: challenges answered with a fixed
// challenge, connect packets accepted (or rejected with a reason), and then
// a network channel to the client on which the test sends messages.
class ScriptedServer final : public IConnectionlessPacketHandler,
                             public INetChannelHandler,
                             public IClientMessageHandler {
public:
  ~ScriptedServer() override { Close(); }

  // Connectionless packets.
  bool ProcessConnectionlessPacket(recvpacket_t *packet) override {
    bf_read &msg = packet->message;
    SeenRequest seen;
    seen.from = packet->from;
    seen.type = msg.ReadByte();
    const int start = msg.GetNumBitsRead() / 8;
    seen.body.assign(packet->data + start, packet->data + packet->size);
    if (seen.type == 'q') {
      char text[256];
      msg.ReadString(text, sizeof(text));
      seen.text = text;
      m_Seen.push_back(seen);
      if (m_bSilent)
        return true;
      unsigned char data[1200];
      bf_write w(data, sizeof(data));
      w.WriteLong(-1);
      w.WriteByte('A');
      w.WriteLong(m_nChallenge);
      w.WriteLong(m_nWord2);
      w.WriteWord(1);
      w.WriteLongLong(0);
      w.WriteByte(0);
      w.WriteString(seen.text.c_str());
      if (!Q_strnicmp(text, "connect", 7)) {
        w.WriteLong(GetHostVersion());
        w.WriteString("");
        w.WriteByte(m_bPassword ? 1 : 0);
        w.WriteLongLong(0);
      }
      NET_SendPacket(nullptr, NS_SERVER, packet->from, data, w.GetNumBytesWritten());
      return true;
    }
    m_Seen.push_back(seen);
    if (seen.type != 'k' || m_bSilent)
      return true;
    m_Connect = ConnectPacket::Read(seen.body);
    if (!m_Reject.empty()) {
      NET_OutOfBandPrintf(NS_SERVER, packet->from, "%c%s", '9', m_Reject.c_str());
      return true;
    }
    NET_OutOfBandPrintf(NS_SERVER, packet->from, "%c00000000000000", 'B');
    Close();
    m_pChannel = NET_CreateNetChannel(NS_SERVER, &packet->from, "SERVER", this, true);
    return true;
  }

  // The channel's events.
  void ConnectionStart(INetChannel *chan) override {
    CUtlVector<INetMessage *> messages;
    NetMsg_CreateClientMessages(this, messages);
    for (INetMessage *msg : messages)
      chan->RegisterMessage(msg);
  }
  void ConnectionClosing(const char *reason) override { m_Events.push_back(std::string("closing:") + (reason ? reason : "")); }
  void ConnectionCrashed(const char *reason) override { m_Events.push_back(std::string("crashed:") + (reason ? reason : "")); }
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *, unsigned int, bool) override {}
  void FileReceived(const char *, unsigned int, bool) override {}
  void FileDenied(const char *, unsigned int, bool) override {}
  void FileSent(const char *, unsigned int, bool) override {}

  // What the client sends on the channel.
  bool ProcessTick(NET_Tick *) override { return true; }
  bool ProcessStringCmd(NET_StringCmd *msg) override {
    m_Events.push_back(std::string("cmd:") + msg->m_szCommand);
    return true;
  }
  bool ProcessSetConVar(NET_SetConVar *) override { return true; }
  bool ProcessSignonState(NET_SignonState *msg) override {
    m_Events.push_back("signon:" + std::to_string(msg->m_nSignonState));
    return true;
  }
  bool ProcessSplitScreenUser(NET_SplitScreenUser *) override { return true; }
  bool ProcessClientInfo(CLC_ClientInfo *) override { return true; }
  bool ProcessMove(CLC_Move *) override { return true; }
  bool ProcessVoiceData(CLC_VoiceData *) override { return true; }
  bool ProcessBaselineAck(CLC_BaselineAck *) override { return true; }
  bool ProcessListenEvents(CLC_ListenEvents *) override {
    m_Events.push_back("listenevents");
    return true;
  }
  bool ProcessRespondCvarValue(CLC_RespondCvarValue *msg) override {
    m_Events.push_back("cvar:" + std::to_string(msg->m_iCookie) + ":" + std::to_string(int(msg->m_eStatusCode)) + ":" +
                       msg->m_szCvarName + "=" + msg->m_szCvarValue);
    return true;
  }
  bool ProcessSplitPlayerConnect(CLC_SplitPlayerConnect *) override { return true; }
  bool ProcessFileCRCCheck(CLC_FileCRCCheck *) override { return true; }
  bool ProcessLoadingProgress(CLC_LoadingProgress *) override { return true; }
  bool ProcessCmdKeyValues(CLC_CmdKeyValues *) override { return true; }

  // Queues the message, reliably or not; Transmit sends what is queued.
  void Send(INetMessage &msg, bool bReliable = true) {
    ASSERT_NE(m_pChannel, nullptr);
    ASSERT_TRUE(m_pChannel->SendNetMsg(msg, bReliable));
  }
  void Transmit() {
    ASSERT_NE(m_pChannel, nullptr);
    ASSERT_TRUE(m_pChannel->Transmit());
  }
  void Close() {
    if (m_pChannel) {
      INetChannel *pChannel = m_pChannel;
      m_pChannel = nullptr;
      pChannel->Shutdown("Server shutting down");
    }
  }

  int32 m_nChallenge = 0x1234ABCD;
  int32 m_nWord2 = 3;
  bool m_bPassword = false;
  bool m_bSilent = false;
  std::string m_Reject; // non-empty: connect packets are rejected with it
  std::vector<SeenRequest> m_Seen;
  ConnectPacket m_Connect;
  INetChannel *m_pChannel = nullptr;
  std::vector<std::string> m_Events;
};

// The socket layer started, a client state and a scripted server; the
// server's address is the loopback one in a single-player set-up.
class ClientStateTest : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    COM_ClearPendingDisconnection();
  }
  void TearDown() override {
    m_Client.Disconnect(false);
    m_Server.Close();
    NET_ClearLoopbackBuffers();
    COM_ClearPendingDisconnection();
    NetTest::TearDown();
  }

  // Hands the state one connectionless packet (the body after -1) from the
  // address; answers what it returned.
  bool Feed(const Bytes &body, const netadr_t &from) {
    m_Packet = Concat(Int32LE(-1), body);
    m_Packet.resize(std::max<size_t>(m_Packet.size(), 8));
    recvpacket_t packet;
    packet.from = from;
    packet.source = NS_CLIENT;
    packet.received = NET_GetTime();
    packet.data = m_Packet.data();
    packet.size = int(body.size()) + 4;
    packet.wiresize = packet.size;
    packet.message.StartReading(packet.data, packet.size);
    packet.message.ReadLong();
    return m_Client.ProcessConnectionlessPacket(&packet);
  }
  bool Feed(const OobPacket &body, const netadr_t &from) { return Feed(body.Get(), from); }

  // One exchange each way over whatever carries the two sockets.
  void PumpServer() { NET_ProcessSocket(NS_SERVER, &m_Server); }
  void PumpClient() { NET_ProcessSocket(NS_CLIENT, &m_Client); }

  static netadr_t Loopback() {
    netadr_t adr;
    adr.SetType(NA_LOOPBACK);
    return adr;
  }

  TestClientState m_Client;
  ScriptedServer m_Server;
  Bytes m_Packet;
};
