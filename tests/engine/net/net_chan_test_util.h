// Test doubles and helpers for network-channel tests: a tiny text message,
// a recording channel handler, a capture of every datagram the channels
// build, a hand-written datagram builder and a small decoder of the header
// and subchannel block (written from the wire layout, not from the channel).
#pragma once

#include "net/net_chan.h"
#include "net_test_driver.h"

#include "net/netmessage.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A message carrying one text field.
struct TestMsgLog {
  std::vector<std::string> received;
  std::function<bool(const std::string &)> onProcess;
  int destroyed = 0;
};

class TestTextMsg final : public CNetMessage {
public:
  TestTextMsg(int type, const char *name, TestMsgLog *log, const std::string &text = "")
      : m_nType(type), m_pName(name), m_pLog(log), m_Text(text) {}
  ~TestTextMsg() override {
    if (m_pLog)
      m_pLog->destroyed++;
  }
  bool Process() override {
    m_pLog->received.push_back(m_Text);
    return m_pLog->onProcess ? m_pLog->onProcess(m_Text) : true;
  }
  bool ReadFromBuffer(bf_read &buffer) override {
    char text[1024];
    buffer.ReadString(text, int(sizeof(text)));
    m_Text = text;
    return !buffer.IsOverflowed();
  }
  bool WriteToBuffer(bf_write &buffer) override {
    buffer.WriteUBitLong(unsigned(m_nType), NETMSG_TYPE_BITS);
    buffer.WriteString(m_Text.c_str());
    return !buffer.IsOverflowed();
  }
  int GetType() const override { return m_nType; }
  int GetGroup() const override { return NET_GROUP_STRINGCMD; }
  const char *GetName() const override { return m_pName; }
  const char *ToString() const override {
    snprintf(NetMsg_ToStringBuffer(), NETMSG_TOSTRING_SIZE, "%s: \"%s\"", m_pName, m_Text.c_str());
    return NetMsg_ToStringBuffer();
  }
  int GetSize() const override { return int(sizeof(*this)); }

private:
  int m_nType;
  const char *m_pName;
  TestMsgLog *m_pLog;
  std::string m_Text;
};

class TestChanHandler final : public INetChannelHandler {
public:
  void ConnectionStart(INetChannel *) override { events.push_back("start"); }
  void ConnectionClosing(const char *reason) override {
    events.push_back(std::string("closing:") + (reason ? reason : "(null)"));
  }
  void ConnectionCrashed(const char *reason) override { events.push_back(std::string("crashed:") + reason); }
  void PacketStart(int in, int ack) override {
    events.push_back("packetstart:" + std::to_string(in) + ":" + std::to_string(ack));
    if (onPacketStart)
      onPacketStart();
  }
  void PacketEnd() override { events.push_back("packetend"); }
  void FileRequested(const char *f, unsigned int id, bool) override { File("requested", f, id); }
  void FileReceived(const char *f, unsigned int id, bool) override { File("received", f, id); }
  void FileDenied(const char *f, unsigned int id, bool) override { File("denied", f, id); }
  void FileSent(const char *f, unsigned int id, bool) override { File("sent", f, id); }

  int Count(const std::string &prefix) const {
    int n = 0;
    for (const std::string &e : events)
      n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool Has(const std::string &event) const {
    for (const std::string &e : events) {
      if (e == event)
        return true;
    }
    return false;
  }
  std::vector<std::string> events;
  std::function<void()> onPacketStart;

private:
  void File(const char *kind, const char *f, unsigned int id) {
    events.push_back(std::string("file") + kind + ":" + f + ":" + std::to_string(id));
  }
};

// Every datagram built while a capture is alive, by channel.
class DatagramCapture {
public:
  DatagramCapture() {
    s_pCurrent = this;
    NET_SetDatagramCaptureHook([](const CNetChan *chan, const unsigned char *data, int length) {
      s_pCurrent->sent[chan].emplace_back(data, data + length);
    });
  }
  ~DatagramCapture() {
    NET_SetDatagramCaptureHook(nullptr);
    s_pCurrent = nullptr;
  }
  const Bytes &Last(const CNetChan *chan) { return sent[chan].back(); }
  std::map<const CNetChan *, std::vector<Bytes>> sent;

private:
  static inline DatagramCapture *s_pCurrent = nullptr;
};

// A datagram written by hand: header (checksum in multiplayer), then the
// payload bits given by the callback, padded like a channel pads.
inline Bytes BuildDatagram(int seq, int ack, int relState, int choked,
                           const std::function<void(bf_write &)> &payload = nullptr, int extraFlags = 0) {
  std::vector<unsigned char> buf(4096, 0);
  bf_write w(buf.data(), int(buf.size()));
  int flags = extraFlags | (choked ? 0x10 : 0);
  w.WriteLong(seq);
  w.WriteLong(ack);
  w.WriteByte(0);
  const bool bChecksum = NET_IsMultiplayer();
  if (bChecksum)
    w.WriteUBitLong(0, 16);
  w.WriteByte(relState);
  if (choked)
    w.WriteByte(choked);
  if (payload)
    payload(w);
  while (w.GetNumBytesWritten() < 16)
    w.WriteUBitLong(0, 6);
  if (w.GetNumBitsWritten() % 8 == 1 || w.GetNumBitsWritten() % 8 == 2)
    w.WriteUBitLong(0, 6);
  const int pad = (8 - w.GetNumBitsWritten() % 8) % 8;
  if (pad)
    w.WriteUBitLong((1u << pad) - 1u, pad);
  flags |= pad << 5;
  const int n = w.GetNumBytesWritten();
  buf[8] = uint8(flags);
  if (bChecksum) {
    const uint16 sum = NET_DatagramChecksum(buf.data() + 11, n - 11);
    buf[9] = uint8(sum);
    buf[10] = uint8(sum >> 8);
  }
  return Bytes(buf.begin(), buf.begin() + n);
}

// What a datagram says about reliable data, read from the wire layout.
struct DecodedStream {
  bool present = false;
  bool single = false;
  int start = 0;
  int count = 0;
  bool header = false; // carried the block's header
  bool file = false;
  std::string name;
  int size = 0;
};

struct DecodedDatagram {
  int seq = 0, ack = 0, flags = 0, relState = 0, choked = 0;
  bool hasSubchannel = false;
  int index = -1;
  DecodedStream stream[2];
};

// Keeps each stream's block size across datagrams: fragments after the
// first need it to know the length of the last fragment.
class DatagramDecoder {
public:
  DecodedDatagram Decode(const Bytes &bytes, bool multiplayer) {
    DecodedDatagram d;
    bf_read r(bytes.data(), int(bytes.size()));
    d.seq = r.ReadLong();
    d.ack = r.ReadLong();
    d.flags = r.ReadByte();
    if (multiplayer)
      r.ReadUBitLong(16);
    d.relState = r.ReadByte();
    if (d.flags & 0x10)
      d.choked = r.ReadByte();
    if (!(d.flags & 0x01))
      return d;
    d.hasSubchannel = true;
    d.index = int(r.ReadUBitLong(3));
    for (int i = 0; i < 2; ++i) {
      DecodedStream &s = d.stream[i];
      s.present = r.ReadOneBit() != 0;
      if (!s.present)
        continue;
      s.single = r.ReadOneBit() == 0;
      if (!s.single) {
        s.start = int(r.ReadUBitLong(18));
        s.count = int(r.ReadUBitLong(3));
      }
      if (s.start == 0) {
        s.header = true;
        if (!s.single && r.ReadOneBit()) {
          s.file = true;
          r.ReadUBitLong(32);
          char name[260];
          r.ReadString(name, int(sizeof(name)));
          s.name = name;
          r.ReadOneBit();
        }
        if (r.ReadOneBit())
          r.ReadUBitLong(26);
        s.size = int(r.ReadUBitLong(s.single ? 17 : 26));
        m_BlockBytes[i] = s.size;
        if (s.single)
          s.count = (s.size + 255) / 256;
      }
      int length = s.count * 256;
      const int fragments = (m_BlockBytes[i] + 255) / 256;
      if (s.start + s.count == fragments && m_BlockBytes[i] % 256)
        length -= 256 - m_BlockBytes[i] % 256;
      std::vector<unsigned char> skip(size_t(std::max(length, 0)));
      r.ReadBytes(skip.data(), length);
    }
    return d;
  }

private:
  int m_BlockBytes[2] = {};
};

// Two channels of one connection: `server` on the server slot talking to
// 127.0.0.1:27005, `client` on the client slot talking to 127.0.0.1:27015.
// Without sockets, what they send lands in the loopback queues, which are
// dropped; tests hand the captured datagrams over themselves.
class NetChanTest : public NetTest {
protected:
  void TearDown() override {
    for (CNetChan *chan : {server, client}) {
      if (chan)
        chan->Shutdown(nullptr);
    }
    for (const char *pName : {"net_blockmsg", "net_showmsg", "net_fakeloss", "net_maxfragments",
                              "net_compresspackets", "net_showfragments", "net_maxfilesize"}) {
      if (ConVar *pVar = g_pCVar->FindVar(pName))
        pVar->Revert();
    }
    NetTest::TearDown();
  }

  // Multiplayer framing (checksum, fragment budget) without opening sockets.
  static void UseMultiplayerFraming() { g_Net.bMultiplayer = true; }

  static CNetChan *Open(int sock, uint16 remotePort, TestChanHandler &handler) {
    const netadr_t adr = TestAddress(remotePort);
    return static_cast<CNetChan *>(NET_CreateNetChannel(sock, &adr, "test", &handler, true));
  }
  void OpenPair() {
    server = Open(NS_SERVER, 27005, serverHandler);
    client = Open(NS_CLIENT, 27015, clientHandler);
  }

  // The datagram as if it came from the channel's remote.
  void Deliver(CNetChan *to, const Bytes &bytes) {
    m_Packet.assign(bytes.begin(), bytes.end());
    m_Packet.resize(std::max<size_t>(m_Packet.size(), 1));
    recvpacket_t packet;
    packet.from = to->GetRemoteAddress();
    packet.source = to->GetSocket();
    packet.received = NET_GetTime();
    packet.data = m_Packet.data();
    packet.size = int(bytes.size());
    packet.wiresize = int(bytes.size());
    packet.message.StartReading(packet.data, packet.size);
    to->ProcessPacket(&packet, true);
  }

  // One datagram of the channel, as built.
  Bytes Send(CNetChan *from) {
    EXPECT_TRUE(from->Transmit());
    NET_ClearLoopbackBuffers();
    return capture.Last(from);
  }

  TestChanHandler serverHandler, clientHandler, otherHandler;
  TestMsgLog log, log2; // outlive the channels, which delete their messages
  CNetChan *server = nullptr;
  CNetChan *client = nullptr;
  DatagramCapture capture;
  DatagramDecoder decoder;
  Bytes m_Packet;
};
