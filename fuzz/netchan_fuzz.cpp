// Datagrams into a real network channel: the header (sequence,
// acknowledgement, checksum, reliable state), the subchannel blocks with
// their single blocks and fragments, file blocks and compressed blocks, and
// the messages, dispatched to the channel or to one of its split-screen
// children. Several datagrams per input, so that fragments of one block
// arrive across datagrams. Whatever arrives, the incoming progress never
// counts more fragments than a block has, and afterwards the channel still
// takes a good datagram and hands its message over.
//
// Input: an options byte (bit 0 multiplayer framing with its checksum,
// bit 1 the channel has reliable data of its own in flight, bits 2-3 the
// number of split-screen children), then per datagram a control byte (bit 0
// keep the sequence as given, else the next one is written; bit 1 keep the
// checksum as given, else it is written), a two-byte length (little-endian,
// cut to what is left) and the datagram's bytes.
#include "fuzz_support.h"

#include "basis0/icommandline.h"
#include "basis1/bitbuf.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "net/net_cvars.h"
#include "net/net_local.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_net.h"

#include <climits>
#include <functional>
#include <memory>

namespace {

constexpr int kTextType = 8; // the first type after the control messages
constexpr int kMaxDatagrams = 16;
constexpr int kHeaderBytes = 11; // sequence, acknowledgement, flags, checksum

int g_nTextsProcessed = 0;

class CFuzzTextMsg final : public CNetMessage {
public:
  explicit CFuzzTextMsg(std::string text = "") : m_Text(std::move(text)) {}
  bool Process() override {
    ++g_nTextsProcessed;
    return true;
  }
  bool ReadFromBuffer(bf_read &buffer) override {
    char text[1024];
    buffer.ReadString(text, int(sizeof(text)));
    m_Text = text;
    return !buffer.IsOverflowed();
  }
  bool WriteToBuffer(bf_write &buffer) override {
    buffer.WriteUBitLong(kTextType, NETMSG_TYPE_BITS);
    buffer.WriteString(m_Text.c_str());
    return !buffer.IsOverflowed();
  }
  int GetType() const override { return kTextType; }
  int GetGroup() const override { return NET_GROUP_STRINGCMD; }
  const char *GetName() const override { return "fuzz_Text"; }
  const char *ToString() const override { return GetName(); }
  int GetSize() const override { return int(sizeof(*this)); }

private:
  std::string m_Text;
};

// Hears everything and changes nothing outside the channel; a split-screen
// message makes the next child (then the parent again) the active channel.
class CFuzzHandler final : public INetChannelHandler, public INetMessageHandler {
public:
  void ConnectionStart(INetChannel *) override {}
  void ConnectionClosing(const char *) override {}
  void ConnectionCrashed(const char *) override {}
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *, unsigned int, bool) override {}
  void FileReceived(const char *, unsigned int, bool) override {}
  void FileDenied(const char *, unsigned int, bool) override {}
  void FileSent(const char *, unsigned int, bool) override {}
  bool ProcessTick(NET_Tick *) override { return true; }
  bool ProcessStringCmd(NET_StringCmd *) override { return true; }
  bool ProcessSetConVar(NET_SetConVar *) override { return true; }
  bool ProcessSignonState(NET_SignonState *) override { return true; }
  bool ProcessSplitScreenUser(NET_SplitScreenUser *) override {
    m_nActive = (m_nActive + 1) % (int(m_Children.size()) + 1);
    m_pParent->SetActiveChannel(m_nActive ? m_Children[size_t(m_nActive - 1)] : m_pParent);
    return true;
  }

  CNetChan *m_pParent = nullptr;
  std::vector<CNetChan *> m_Children;
  int m_nActive = 0;
};

bool InitNetwork() {
  CommandLine()->CreateCmdLine("fuzz -nogvtv");
  NET_Init(false);
  return true;
}

netadr_t Address(uint16_t port) {
  netadr_t adr;
  adr.SetType(NA_IP);
  adr.SetIP(127, 0, 0, 1);
  adr.SetPort(port);
  return adr;
}

CNetChan *OpenChannel(int sock, uint16_t port, CFuzzHandler *pHandler) {
  const netadr_t adr = Address(port);
  auto *chan = static_cast<CNetChan *>(NET_CreateNetChannel(sock, &adr, "fuzz", pHandler, true));
  CUtlVector<INetMessage *> messages;
  NetMsg_CreateControlMessages(pHandler, messages);
  messages.AddToTail(new CFuzzTextMsg);
  for (INetMessage *msg : messages) {
    if (!chan->RegisterMessage(msg))
      delete msg;
  }
  return chan;
}

void WriteChecksum(std::vector<uint8_t> &datagram) {
  if (datagram.size() < size_t(kHeaderBytes))
    return;
  const uint16 sum =
      NET_DatagramChecksum(datagram.data() + kHeaderBytes, int(datagram.size()) - kHeaderBytes);
  datagram[NET_CHECKSUM_OFFSET] = uint8_t(sum);
  datagram[NET_CHECKSUM_OFFSET + 1] = uint8_t(sum >> 8);
}

void PutLong(std::vector<uint8_t> &datagram, size_t at, int32_t v) {
  for (size_t i = 0; i < 4 && at + i < datagram.size(); ++i)
    datagram[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

void Deliver(CNetChan *chan, std::vector<uint8_t> bytes) {
  const int size = int(bytes.size());
  bytes.resize(std::max<size_t>(bytes.size(), 1)); // exactly the datagram: a read beyond it is seen
  recvpacket_t packet;
  packet.from = chan->GetRemoteAddress();
  packet.source = chan->GetSocket();
  packet.received = NET_GetTime();
  packet.data = bytes.data();
  packet.size = size;
  packet.wiresize = size;
  packet.message.StartReading(packet.data, packet.size);
  chan->ProcessPacket(&packet, true);
}

// A datagram as a peer writes it, around one text message.
std::vector<uint8_t> GoodDatagram(int sequence, int ack, int relState) {
  std::vector<uint8_t> out(256, 0);
  bf_write w(out.data(), int(out.size()));
  w.WriteLong(sequence);
  w.WriteLong(ack);
  w.WriteByte(0);
  if (NET_IsMultiplayer())
    w.WriteUBitLong(0, 16);
  w.WriteByte(relState);
  CFuzzTextMsg("still here").WriteToBuffer(w);
  // Zero bits to the byte boundary read as no-operation messages.
  while (w.GetNumBitsWritten() % 8)
    w.WriteOneBit(0);
  out.resize(size_t(w.GetNumBytesWritten()));
  if (NET_IsMultiplayer())
    WriteChecksum(out);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_bInit = InitNetwork();
  (void)s_bInit;

  FuzzInput in(data, size);
  const uint8_t options = in.Byte();
  g_Net.bMultiplayer = (options & 1) != 0;

  CFuzzHandler handler;
  CNetChan *chan = OpenChannel(NS_CLIENT, 27015, &handler);
  handler.m_pParent = chan;
  const int nChildren = (options >> 2) & 3;
  for (int i = 0; i < nChildren; ++i) {
    handler.m_Children.push_back(OpenChannel(NS_CLIENT, uint16_t(27016 + i), &handler));
    chan->AttachSplitPlayer(i + 1, handler.m_Children.back());
  }
  const bool bSending = (options & 2) != 0;
  if (bSending)
    chan->SendNetMsg(*std::make_unique<CFuzzTextMsg>(std::string(1500, 's')), true);

  for (int i = 0; i < kMaxDatagrams && in.Remaining(); ++i) {
    const uint8_t control = in.Byte();
    size_t wanted = in.Byte();
    wanted |= size_t(in.Byte()) << 8;
    size_t n = 0;
    const uint8_t *bytes = in.Take(wanted, &n);
    std::vector<uint8_t> datagram(bytes, bytes + n);
    if (!(control & 1) && chan->GetSequenceNr(FLOW_INCOMING) < INT_MAX)
      PutLong(datagram, 0, chan->GetSequenceNr(FLOW_INCOMING) + 1);
    if (!(control & 2) && NET_IsMultiplayer())
      WriteChecksum(datagram);
    Deliver(chan, std::move(datagram));

    int received = 0, total = 0;
    chan->GetStreamProgress(FLOW_INCOMING, &received, &total);
    FUZZ_CHECK(received >= 0 && received <= total);
    if (bSending) {
      chan->Transmit();
      NET_ClearLoopbackBuffers();
    }
  }

  // Whatever came before, a good datagram is taken and its message heard.
  // Acknowledging everything sent never contradicts the reliable state.
  const int nIn = chan->GetSequenceNr(FLOW_INCOMING);
  if (nIn < INT_MAX) {
    const int nBefore = g_nTextsProcessed;
    Deliver(chan, GoodDatagram(nIn + 1, chan->GetSequenceNr(FLOW_OUTGOING), 0));
    FUZZ_CHECK(chan->GetSequenceNr(FLOW_INCOMING) == nIn + 1);
    FUZZ_CHECK(g_nTextsProcessed == nBefore + 1);
  }

  for (size_t i = 0; i < handler.m_Children.size(); ++i) {
    chan->DetachSplitPlayer(int(i) + 1);
    handler.m_Children[i]->Shutdown(nullptr);
  }
  chan->Shutdown(nullptr);
  NET_ClearLoopbackBuffers();
  return 0;
}

// --- Seeds: datagrams of a real sending channel, and file blocks written
// with the bit writer as the subchannel layout has them.

namespace {

std::vector<std::vector<uint8_t>> *g_pCaptured = nullptr;

void AddDatagram(std::vector<uint8_t> &seed, const std::vector<uint8_t> &datagram) {
  seed.push_back(3); // as built: sequence and checksum kept
  seed.push_back(uint8_t(datagram.size()));
  seed.push_back(uint8_t(datagram.size() >> 8));
  seed.insert(seed.end(), datagram.begin(), datagram.end());
}

// The datagrams a channel sends for what the callback queues, in a number
// of transmissions.
std::vector<std::vector<uint8_t>> SenderDatagrams(bool multiplayer, bool compress, int transmissions,
                                                  const std::function<void(CNetChan *)> &queue) {
  g_Net.bMultiplayer = multiplayer;
  std::vector<std::vector<uint8_t>> captured;
  g_pCaptured = &captured;
  NET_SetDatagramCaptureHook(
      [](const CNetChan *, const unsigned char *p, int length) { g_pCaptured->emplace_back(p, p + length); });
  net_compresspackets.SetValue(compress ? 1 : 0);
  CFuzzHandler handler;
  const netadr_t adr = Address(27005);
  CNetChan *sender = static_cast<CNetChan *>(NET_CreateNetChannel(NS_SERVER, &adr, "seed", &handler, true));
  sender->SetCompressionMode(compress);
  queue(sender);
  for (int i = 0; i < transmissions; ++i) {
    sender->Transmit();
    NET_ClearLoopbackBuffers();
  }
  sender->Shutdown(nullptr);
  NET_SetDatagramCaptureHook(nullptr);
  net_compresspackets.Revert();
  g_pCaptured = nullptr;
  return captured;
}

FuzzSeed SeedOf(const std::string &name, uint8_t options,
                const std::vector<std::vector<uint8_t>> &datagrams) {
  FuzzSeed seed{name, {options}};
  for (const std::vector<uint8_t> &d : datagrams)
    AddDatagram(seed.bytes, d);
  return seed;
}

std::string Text(int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out.push_back("a reliable block of text "[i % 25]);
  return out;
}

// A file of `bytes` bytes in multi-block form, `count` fragments per datagram.
std::vector<std::vector<uint8_t>> FileDatagrams(int bytes, int perDatagram) {
  std::vector<std::vector<uint8_t>> out;
  const int fragments = (bytes + FRAGMENT_SIZE - 1) / FRAGMENT_SIZE;
  int relState = 0;
  for (int start = 0, seq = 1; start < fragments; start += perDatagram, ++seq) {
    const int count = std::min(perDatagram, fragments - start);
    std::vector<uint8_t> d(2048, 0);
    bf_write w(d.data(), int(d.size()));
    w.WriteLong(seq);
    w.WriteLong(0);
    w.WriteByte(PACKET_FLAG_RELIABLE);
    w.WriteByte(relState);
    const int index = seq % MAX_SUBCHANNELS;
    w.WriteUBitLong(unsigned(index), 3);
    w.WriteOneBit(0); // nothing for the message stream
    w.WriteOneBit(1);
    w.WriteOneBit(1); // fragments
    w.WriteUBitLong(unsigned(start), MAX_FRAGMENT_START_BITS);
    w.WriteUBitLong(unsigned(count), MAX_FRAGMENT_COUNT_BITS);
    if (start == 0) {
      w.WriteOneBit(1);
      w.WriteUBitLong(77, 32);
      w.WriteString("downloads/fuzz.txt");
      w.WriteOneBit(0);
      w.WriteOneBit(0); // not compressed
      w.WriteUBitLong(unsigned(bytes), MAX_FILE_SIZE_BITS);
    }
    int length = count * FRAGMENT_SIZE;
    if (start + count == fragments && bytes % FRAGMENT_SIZE)
      length -= FRAGMENT_SIZE - bytes % FRAGMENT_SIZE;
    for (int i = 0; i < length; ++i)
      w.WriteByte((start * FRAGMENT_SIZE + i) & 0xFF);
    while (w.GetNumBitsWritten() % 8)
      w.WriteOneBit(0);
    d.resize(size_t(w.GetNumBytesWritten()));
    out.push_back(d);
    relState ^= 1 << index;
  }
  return out;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  InitNetwork();
  std::vector<FuzzSeed> seeds;
  for (const bool multiplayer : {false, true}) {
    const uint8_t mode = multiplayer ? 1 : 0;
    const std::string suffix = multiplayer ? "-mp" : "-sp";
    seeds.push_back(SeedOf("messages" + suffix, mode, SenderDatagrams(multiplayer, false, 2, [](CNetChan *c) {
                             c->SendNetMsg(*std::make_unique<CFuzzTextMsg>("reliable"), true);
                             c->SendNetMsg(*std::make_unique<CFuzzTextMsg>("unreliable"), false);
                           })));
    seeds.push_back(
        SeedOf("fragments" + suffix, mode, SenderDatagrams(multiplayer, false, 4, [](CNetChan *c) {
                 c->SendNetMsg(*std::make_unique<CFuzzTextMsg>(Text(2000)), true);
               })));
    seeds.push_back(
        SeedOf("compressed" + suffix, mode, SenderDatagrams(multiplayer, true, 3, [](CNetChan *c) {
                 c->SendNetMsg(*std::make_unique<CFuzzTextMsg>(Text(3000)), true);
               })));
    seeds.push_back(SeedOf("splitscreen" + suffix, uint8_t(mode | 2 << 2),
                           SenderDatagrams(multiplayer, false, 1, [](CNetChan *c) {
                             NET_SplitScreenUser user(0);
                             c->SendNetMsg(user, true);
                             c->SendNetMsg(*std::make_unique<CFuzzTextMsg>("to a child"), true);
                           })));
    seeds.push_back(
        SeedOf("control" + suffix, uint8_t(mode | 2), SenderDatagrams(multiplayer, false, 1, [](CNetChan *c) {
                 c->RequestFile("downloads/wanted.txt", false);
                 c->DenyFile("downloads/denied.txt", 5, false);
               })));
  }
  g_Net.bMultiplayer = false;
  seeds.push_back(SeedOf("file-sp", 0, FileDatagrams(1300, 2)));
  return seeds;
}
