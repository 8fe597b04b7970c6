// A small driver for the socket layer's tests: a stand-in network channel
// and connectionless handler that keep what they receive, recorders for
// the socket manager and the queued sender, and a fixture that starts the
// layer with every network variable at its default. Time moves only
// through NET_SetTime.
#pragma once

#include "engine/module_registrations.h"
#include "net/net.h"
#include "net/net_local.h"
#include "net/net_queuedsender.h"
#include "net/net_socketmgr.h"

#include "basis0/icommandline.h"
#include "os/os_socket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes Int32LE(int32 v) {
  const uint32 u = uint32(v);
  return {uint8(u), uint8(u >> 8), uint8(u >> 16), uint8(u >> 24)};
}

inline int32 ReadInt32LE(const unsigned char *p) {
  return int32(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

inline Bytes Concat(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Bytes that LZSS cannot shrink (a fixed pseudo-random sequence), and bytes
// it shrinks well.
inline Bytes NoiseBytes(int n, uint32 seed = 12345u) {
  Bytes out(static_cast<size_t>(n));
  for (unsigned char &b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = uint8(seed >> 24);
  }
  return out;
}

inline Bytes PatternBytes(int n) {
  Bytes out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out[size_t(i)] = uint8("a channel datagram "[i % 19]);
  return out;
}

// A channel-less payload: anything that does not start with a marker.
inline Bytes ChannelPayload(const Bytes &body) { return Concat(Int32LE(7), body); }

// One split piece as the wire carries it.
inline Bytes SplitPiece(int32 sequence, int count, int index, int pieceSize, const Bytes &data) {
  Bytes out = Concat(Int32LE(NET_HEADER_FLAG_SPLITPACKET), Int32LE(sequence));
  out.push_back(uint8(count));
  out.push_back(uint8(index));
  out.push_back(uint8(pieceSize));
  out.push_back(uint8(pieceSize >> 8));
  return Concat(out, data);
}

// Cuts a payload into the pieces a sender with this piece size writes.
inline std::vector<Bytes> SplitPayload(const Bytes &payload, int32 sequence, int pieceSize) {
  const int count = int((payload.size() + size_t(pieceSize) - 1) / size_t(pieceSize));
  std::vector<Bytes> pieces;
  for (int i = 0; i < count; ++i) {
    const size_t begin = size_t(i) * size_t(pieceSize);
    const size_t end = std::min(payload.size(), begin + size_t(pieceSize));
    pieces.push_back(SplitPiece(sequence, count, i, pieceSize, Bytes(payload.begin() + long(begin), payload.begin() + long(end))));
  }
  return pieces;
}

inline netadr_t TestAddress(uint16 port, uint32 ip = 0x7f000001) {
  netadr_t adr;
  adr.SetType(NA_IP);
  adr.SetIP(ip);
  adr.SetPort(port);
  return adr;
}

class NetTestChannel final : public INetSocketChannel {
public:
  NetTestChannel(int sock, const netadr_t &remote) : m_nSocket(sock), m_Remote(remote) {}
  int GetSocket() const override { return m_nSocket; }
  const netadr_t &GetRemoteAddress() const override { return m_Remote; }
  void ProcessPacket(recvpacket_t *packet, bool) override {
    m_Received.emplace_back(packet->data, packet->data + packet->size);
  }
  int IncrementSplitPacketSequence() override { return ++m_nSplitSequence; }
  int GetDataRate() const override { return m_nRate; }
  int GetMaxRoutablePayloadSize() const override { return m_nMaxRoutable; }
  void IncrementQueuedPackets() override { ++m_nQueued; }
  void DecrementQueuedPackets() override { m_nQueued = m_nQueued > 0 ? m_nQueued - 1 : 0; }

  int m_nSocket;
  netadr_t m_Remote;
  int m_nSplitSequence = 1; // a channel's split sequence starts at 1
  int m_nRate = 10000;
  int m_nMaxRoutable = MAX_ROUTABLE_PAYLOAD;
  int m_nQueued = 0;
  std::vector<Bytes> m_Received;
};

class NetTestHandler final : public IConnectionlessPacketHandler {
public:
  bool ProcessConnectionlessPacket(recvpacket_t *packet) override {
    m_Received.emplace_back(packet->data, packet->data + packet->size);
    m_From.push_back(packet->from);
    return true;
  }
  std::vector<Bytes> m_Received; // whole payloads, marker included
  std::vector<netadr_t> m_From;
};

// Keeps every datagram handed to the socket manager; passes them on to
// the real one only when asked.
class RecordingSocketMgr final : public IPlexoSocketMgr {
public:
  explicit RecordingSocketMgr(IPlexoSocketMgr *pReal, bool bPassThrough) : m_pReal(pReal), m_bPass(bPassThrough) {}
  void Init() override { m_pReal->Init(); }
  void Shutdown() override { m_pReal->Shutdown(); }
  int GetConnectionMode() override { return 0; }
  void OpenSocket(int h, int s, int p, int d, const char *n, int pr, bool t) override {
    m_pReal->OpenSocket(h, s, p, d, n, pr, t);
  }
  void CloseSocket(int s) override { m_pReal->CloseSocket(s); }
  int SendTo(int h, const unsigned char *buf, int len, int flags, const sockaddr *to, int tolen) override {
    m_Sent.emplace_back(buf, buf + len);
    return m_bPass ? m_pReal->SendTo(h, buf, len, flags, to, tolen) : len;
  }
  int RecvFrom(int h, unsigned char *buf, int len, int flags, sockaddr *from, int *fromlen) override {
    return m_pReal->RecvFrom(h, buf, len, flags, from, fromlen);
  }
  uint64 GetPlatformID(const netadr_t &) override { return 0; }

  IPlexoSocketMgr *m_pReal;
  bool m_bPass;
  std::vector<Bytes> m_Sent;
};

// Stands in for a running queued sender thread: keeps each datagram with
// its delay.
class RecordingQueuedSender final : public IQueuedPacketSender {
public:
  bool Setup() override { return true; }
  void Shutdown() override {}
  bool IsRunning() override { return true; }
  void ClearQueuedPacketsForChannel(INetSocketChannel *) override {}
  void QueuePacket(INetSocketChannel *, int, const unsigned char *pData, int len, const sockaddr *, int,
                   uint32 msecDelay) override {
    m_Packets.emplace_back(pData, pData + len);
    m_Delays.push_back(msecDelay);
  }
  bool HasQueuedPackets(const INetSocketChannel *) const override { return !m_Packets.empty(); }
  std::vector<Bytes> m_Packets;
  std::vector<uint32> m_Delays;
};

// The socket layer started single-player, every network variable at its
// default, no interface addresses beyond "ip" (tests bind 127.0.0.1 only).
class NetTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    CommandLine()->CreateCmdLine("test -nogvtv");
    NET_SetBindAddresses(nullptr, 0);
    NET_Init(false);
    m_flRealTime = 0.0;
    NET_SetTime(0.0);
  }
  void TearDown() override {
    NET_Shutdown();
    g_pPlexoSocketMgr = m_pSavedMgr;
    g_pQueuedPacketSender = m_pSavedSender;
    for (const char *pName : kNetVariables) {
      if (ConVar *pVar = g_pCVar->FindVar(pName))
        pVar->Revert();
    }
    CommandLine()->CreateCmdLine("");
    ModuleRegistrations::TearDown();
  }

  void Set(const char *pName, const char *pValue) {
    ConVar *pVar = g_pCVar->FindVar(pName);
    ASSERT_NE(pVar, nullptr) << pName;
    pVar->SetValue(pValue);
  }

  // Multiplayer on 127.0.0.1 with ports the system picks; packets to
  // 127.0.0.1 go over the sockets, not the loopback queues.
  void StartMultiplayer() {
    Set("ip", "127.0.0.1");
    Set("hostport", "-1");
    Set("clientport", "-1");
    Set("net_usesocketsforloopback", "1");
    testing::internal::CaptureStdout();
    NET_SetMultiplayer(true);
    testing::internal::GetCapturedStdout();
  }

  // In steps of at most a second, the most one time step may move.
  void AdvanceTime(double seconds) {
    while (seconds > 0.0) {
      const double step = std::min(seconds, 1.0);
      m_flRealTime += step;
      seconds -= step;
      NET_SetTime(m_flRealTime);
    }
  }

  // Runs the datagram through everything after the socket read, as if it
  // came from `from` on `sock`. Answers the delivered payload, or nothing.
  bool Deliver(int sock, const netadr_t &from, const Bytes &bytes, Bytes *pOut = nullptr) {
    recvpacket_t packet;
    m_Buffer.assign(NET_MAX_MESSAGE, 0);
    const size_t n = std::min(bytes.size(), m_Buffer.size());
    memcpy(m_Buffer.data(), bytes.data(), n);
    packet.from = from;
    packet.source = sock;
    packet.received = NET_GetTime();
    packet.data = m_Buffer.data();
    packet.size = int(bytes.size());
    packet.wiresize = int(bytes.size());
    if (!NET_ProcessDatagram(sock, &packet))
      return false;
    if (pOut)
      pOut->assign(packet.data, packet.data + packet.size);
    return true;
  }

  // Waits (without a time limit of its own beyond a generous guard) until
  // the slot's socket has a datagram to read.
  static bool WaitReadable(int sock, int guardMs = 2000) {
    const int h = g_Net.sockets[sock].hUDP;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(h, &readable);
    timeval tv{guardMs / 1000, (guardMs % 1000) * 1000};
    return select(h + 1, &readable, nullptr, nullptr, &tv) == 1;
  }

  RecordingSocketMgr *RecordSends(bool bPassThrough) {
    m_Recorder = std::make_unique<RecordingSocketMgr>(m_pSavedMgr, bPassThrough);
    g_pPlexoSocketMgr = m_Recorder.get();
    return m_Recorder.get();
  }

  // Stands in for a running queued sender thread until the test ends.
  RecordingQueuedSender &RecordQueued() {
    g_pQueuedPacketSender = &m_QueuedRecorder;
    return m_QueuedRecorder;
  }

  static constexpr const char *kNetVariables[] = {
      "ip", "hostport", "clientport", "tv_port", "net_usesocketsforloopback", "net_fakelag", "net_fakeloss",
      "net_droppackets", "net_fakejitter", "net_showsplits", "net_splitrate", "net_splitpacket_maxrate",
      "net_queued_packet_thread", "net_queue_trace", "sv_maxroutable", "net_showudp", "net_showudp_oob"};

  double m_flRealTime = 0.0;
  Bytes m_Buffer;
  IPlexoSocketMgr *m_pSavedMgr = g_pPlexoSocketMgr;
  IQueuedPacketSender *m_pSavedSender = g_pQueuedPacketSender;
  std::unique_ptr<RecordingSocketMgr> m_Recorder;
  RecordingQueuedSender m_QueuedRecorder;
};
