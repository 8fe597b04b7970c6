// Base-server tests over the socket layer in multiplayer mode on 127.0.0.1
// with ports the system picks: a test server (server_test_util.h) that is
// active, packets handed to it as if they came from any address, builders
// for the connectionless requests, and a recorder of every datagram the
// server sends with its destination. The engine clock and the network
// clock are synthetic; nothing sleeps.
#pragma once

#include "engine/net/net_test_driver.h"
#include "server_test_util.h"

#include "host/engine.h"
#include "host/host_version.h"
#include "net/net_reservation.h"
#include "net/netmessages_clc.h"
#include "server/master.h"
#include "server/sv_cvars.h"
#include "server/sv_ratelimit.h"

#include "basis1/keyvalues.h"
#include "basis1/utlbuffer.h"
#include "os/os_socket.h"

#include <cstring>
#include <string>
#include <vector>

// One datagram as the server sent it.
struct SentDatagram {
  netadr_t to;
  Bytes bytes;
  // The bytes after the connectionless marker, as text up to the first zero.
  std::string Text() const {
    return bytes.size() > 4 ? std::string(reinterpret_cast<const char *>(bytes.data()) + 4) : std::string();
  }
};

// Keeps every datagram with its destination and passes it on when asked.
class DestinationRecorder final : public IPlexoSocketMgr {
public:
  DestinationRecorder(IPlexoSocketMgr *pReal, bool bPassThrough) : m_pReal(pReal), m_bPass(bPassThrough) {}
  void Init() override { m_pReal->Init(); }
  void Shutdown() override { m_pReal->Shutdown(); }
  int GetConnectionMode() override { return 0; }
  void OpenSocket(int h, int s, int p, int d, const char *n, int pr, bool t) override {
    m_pReal->OpenSocket(h, s, p, d, n, pr, t);
  }
  void CloseSocket(int s) override { m_pReal->CloseSocket(s); }
  int SendTo(int h, const unsigned char *buf, int len, int flags, const sockaddr *to, int tolen) override {
    SentDatagram sent;
    sent.to.SetFromSockadr(to);
    sent.bytes.assign(buf, buf + len);
    m_Sent.push_back(sent);
    return m_bPass ? m_pReal->SendTo(h, buf, len, flags, to, tolen) : len;
  }
  int RecvFrom(int h, unsigned char *buf, int len, int flags, sockaddr *from, int *fromlen) override {
    return m_pReal->RecvFrom(h, buf, len, flags, from, fromlen);
  }
  uint64 GetPlatformID(const netadr_t &) override { return 0; }

  IPlexoSocketMgr *m_pReal;
  bool m_bPass;
  std::vector<SentDatagram> m_Sent;
};

// Watches the packets the server hands to the master-server object.
class RecordingMaster final : public IMaster {
public:
  void CheckHeartbeat(CBaseServer *) override { ++m_nHeartbeatChecks; }
  void ShutdownMasterServer(CBaseServer *) override {}
  void ProcessConnectionlessPacket(recvpacket_t *packet, CBaseServer *, CBaseServer *) override {
    m_Types.push_back(packet->message.ReadByte());
  }
  int m_nHeartbeatChecks = 0;
  std::vector<int> m_Types;
};

// "a.b.c.d:port", or "loopback" for the in-process connection.
inline netadr_t Address(const char *pText) {
  netadr_t adr;
  if (!strcmp(pText, "loopback")) {
    adr.Clear();
    adr.SetType(NA_LOOPBACK);
  } else {
    adr.SetFromString(pText);
  }
  return adr;
}

// Writers of the connectionless requests a client sends.
class RequestWriter {
public:
  RequestWriter() : m_Writer("request", m_Data, sizeof(m_Data)) { m_Writer.WriteLong(NET_HEADER_FLAG_QUERY); }
  bf_write &operator*() { return m_Writer; }
  bf_write *operator->() { return &m_Writer; }
  Bytes Get() const { return Bytes(m_Data, m_Data + m_Writer.GetNumBytesWritten()); }

private:
  alignas(4) unsigned char m_Data[4096] = {};
  bf_write m_Writer;
};

// A connect request with every field the server reads.
struct ConnectRequest {
  int protocol = 0;
  int challenge = 0;
  std::string name = "Ann";
  std::string password;
  // One settings list per player record; the first is the player's own.
  std::vector<std::vector<std::pair<std::string, std::string>>> players = {{{"name", "Ann"}}};
  bool lowViolence = false;
  uint64_t cookie = 0;
  int platform = 1;

  Bytes Build() const {
    RequestWriter w;
    w->WriteByte(C2S_CONNECT_REQUEST);
    w->WriteLong(protocol);
    w->WriteLong(0);
    w->WriteLong(challenge);
    w->WriteString(name.c_str());
    w->WriteString(password.c_str());
    w->WriteByte(int(players.size()));
    for (const auto &settings : players) {
      CLC_SplitPlayerConnect record;
      for (const auto &setting : settings)
        NET_SetConVar::AppendConVar(record.m_ConVars, setting.first.c_str(), setting.second.c_str());
      record.WriteToBuffer(*w);
    }
    w->WriteOneBit(lowViolence ? 1 : 0);
    w->WriteLongLong(int64(cookie));
    w->WriteByte(platform);
    return w.Get();
  }
};

// A reservation request whose block is enciphered with the challenge.
inline Bytes ReservationRequest(int nChallenge, uint64_t cookie, int nPayloadSize,
                                KeyValues *pSettings = nullptr, uint32_t marker = 0, int nProtocol = 0) {
  CUtlBuffer settings;
  if (pSettings)
    pSettings->WriteAsBinary(settings);
  std::vector<unsigned char> block(size_t(std::max(nPayloadSize, 16)), 0);
  bf_write b("block", block.data(), int(block.size()));
  b.WriteLong(int32(marker ? marker : NET_ReservationMarker()));
  b.WriteLongLong(int64(cookie));
  b.WriteLong(settings.TellPut());
  b.WriteBytes(settings.Base(), settings.TellPut());
  if (nPayloadSize >= 8)
    NET_ReservationEncipher(nChallenge, block.data(), nPayloadSize & ~7);
  RequestWriter w;
  w->WriteByte(C2S_RESERVE_REQUEST);
  w->WriteLong(nProtocol);
  w->WriteLong(nPayloadSize);
  if (nPayloadSize > 0)
    w->WriteBytes(block.data(), nPayloadSize);
  return w.Get();
}

class BaseServerTest : public NetTest {
protected:
  void SetUp() override {
    NetTest::SetUp();
    Engine_SetClock(Clock);
    Engine_SetSleep(NoSleep);
    s_flClock = 1000.0;
    StartMultiplayer();
    m_pRecorder = std::make_unique<DestinationRecorder>(m_pSavedMgr, true);
    g_pPlexoSocketMgr = m_pRecorder.get();
    g_AddressRateLimiter.Reset();
    SetMaster(&master);
    server.Init(false);
    server.SetMaxClients(4);
    server.m_State = ss_active;
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    server.Shutdown();
    server.m_Clients.PurgeAndDeleteElements();
    testing::internal::GetCapturedStdout();
    SetMaster(nullptr);
    g_AddressRateLimiter.Reset();
    Engine_SetClock(nullptr);
    Engine_SetSleep(nullptr);
    sv_password.Revert();
    NetTest::TearDown();
  }

  static double Clock() { return s_flClock; }
  static void NoSleep(unsigned) {}

  // The packet as if it arrived from `from`; what the server sent back.
  std::vector<SentDatagram> Send(const netadr_t &from, const Bytes &bytes, bool *pHandled = nullptr) {
    const size_t before = m_pRecorder->m_Sent.size();
    m_Packet.assign(NET_MAX_MESSAGE, 0);
    memcpy(m_Packet.data(), bytes.data(), std::min(bytes.size(), m_Packet.size()));
    recvpacket_t packet;
    packet.from = from;
    packet.source = NS_SERVER;
    packet.data = m_Packet.data();
    packet.size = int(bytes.size());
    packet.wiresize = packet.size;
    packet.message.StartReading(packet.data, packet.size);
    packet.message.Seek(32); // after the marker, as the socket layer hands it over
    testing::internal::CaptureStdout();
    const bool bHandled = server.ProcessConnectionlessPacket(&packet);
    m_Output += testing::internal::GetCapturedStdout();
    if (pHandled)
      *pHandled = bHandled;
    return std::vector<SentDatagram>(m_pRecorder->m_Sent.begin() + long(before), m_pRecorder->m_Sent.end());
  }

  static Bytes Request(unsigned char type, const char *pText = nullptr) {
    RequestWriter w;
    w->WriteByte(type);
    if (pText)
      w->WriteString(pText);
    return w.Get();
  }

  // The challenge the server hands this address.
  int Challenge(const netadr_t &from) {
    const std::vector<SentDatagram> replies = Send(from, Request(A2S_SERVER_CHALLENGE_REQUEST));
    EXPECT_EQ(replies.size(), 1u);
    if (replies.empty() || replies[0].bytes.size() < 9)
      return -1;
    return ReadInt32LE(replies[0].bytes.data() + 5);
  }

  // Challenge, then connect; the server's one answer.
  SentDatagram Connect(const netadr_t &from, ConnectRequest request) {
    request.challenge = Challenge(from);
    std::vector<SentDatagram> replies = Send(from, request.Build());
    EXPECT_EQ(replies.size(), 1u) << "one answer to a connect request";
    return replies.empty() ? SentDatagram() : replies.back();
  }

  static inline double s_flClock = 0.0;
  CTestServer server;
  RecordingMaster master;
  std::unique_ptr<DestinationRecorder> m_pRecorder;
  Bytes m_Packet;
  std::string m_Output;
};
