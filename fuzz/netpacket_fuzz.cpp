// Datagrams from the network: each goes through the receive path after the
// socket read (oversize check, split reassembly, decompression, the lag
// simulation), several per input so that pieces from a few senders and
// slots interleave. What comes out fits the receive buffer and is never
// itself a split piece or a compressed packet.
//
// Input: a count byte, then per datagram: slot, sender, time step (1/16 s
// units), a two-byte length (little-endian, cut to what is left) and the
// bytes.
#include "fuzz_support.h"

#include "basis0/icommandline.h"
#include "basis1/lzss.h"
#include "net/net.h"
#include "net/net_local.h"

namespace {

bool InitNetwork() {
  CommandLine()->CreateCmdLine("fuzz -nogvtv");
  NET_Init(false);
  return true;
}

int32_t Marker(const unsigned char *p, int size) {
  return size < 4 ? 0 : int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_bInit = InitNetwork();
  (void)s_bInit;
  static std::vector<unsigned char> s_Buffer(NET_MAX_MESSAGE);
  static double s_flTime = 0.0;

  FuzzInput in(data, size);
  const int count = in.Byte() % 8 + 1;
  for (int i = 0; i < count && in.Remaining(); ++i) {
    const int sock = in.Byte() % MAX_SOCKETS;
    const uint8_t sender = in.Byte();
    s_flTime += in.Byte() / 16.0;
    NET_SetTime(s_flTime);
    size_t wanted = in.Byte();
    wanted |= size_t(in.Byte()) << 8;
    size_t n = 0;
    const uint8_t *bytes = in.Take(wanted, &n);

    recvpacket_t packet;
    if (sender & 0x80)
      packet.from.SetType(NA_LOOPBACK);
    else {
      packet.from.SetType(NA_IP);
      packet.from.SetIP(127, 0, 0, 1);
      packet.from.SetPort(uint16_t(27000 + (sender & 3)));
    }
    packet.source = sock;
    packet.received = NET_GetTime();
    packet.data = s_Buffer.data();
    memcpy(s_Buffer.data(), bytes, n);
    packet.size = int(n);
    packet.wiresize = int(n);

    NET_DiscardStaleSplitpackets(sock);
    if (NET_ProcessDatagram(sock, &packet)) {
      FUZZ_CHECK(packet.size >= 0 && packet.size <= NET_MAX_MESSAGE);
      const int32_t marker = Marker(packet.data, packet.size);
      FUZZ_CHECK(marker != NET_HEADER_FLAG_SPLITPACKET && marker != NET_HEADER_FLAG_COMPRESSEDPACKET);
    }
  }
  // Each input starts from nothing, so that a finding replays alone.
  NET_ClearSplitPackets();
  NET_ClearLagData();
  return 0;
}

// --- Seeds: whole and split packets, compressed ones, broken headers.

namespace {

void PutLE(std::vector<uint8_t> &out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}

void AddDatagram(std::vector<uint8_t> &seed, int sock, int sender, int step, const std::vector<uint8_t> &bytes) {
  seed.push_back(uint8_t(sock));
  seed.push_back(uint8_t(sender));
  seed.push_back(uint8_t(step));
  PutLE(seed, uint32_t(bytes.size()), 2);
  seed.insert(seed.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> Piece(int32_t seq, int count, int index, int pieceSize, const std::vector<uint8_t> &data) {
  std::vector<uint8_t> out;
  PutLE(out, uint32_t(NET_HEADER_FLAG_SPLITPACKET), 4);
  PutLE(out, uint32_t(seq), 4);
  out.push_back(uint8_t(count));
  out.push_back(uint8_t(index));
  PutLE(out, uint32_t(pieceSize), 2);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> Text(int n) {
  std::vector<uint8_t> out;
  PutLE(out, 7, 4);
  for (int i = 0; i < n; ++i)
    out.push_back(uint8_t("split me, please "[i % 17]));
  return out;
}

std::vector<uint8_t> CompressedPacket(const std::vector<uint8_t> &payload) {
  std::vector<uint8_t> out;
  PutLE(out, uint32_t(NET_HEADER_FLAG_COMPRESSEDPACKET), 4);
  std::vector<uint8_t> container(payload.size());
  unsigned int n = unsigned(payload.size());
  if (CLZSS().CompressNoAlloc(payload.data(), n, container.data(), &n))
    out.insert(out.end(), container.begin(), container.begin() + n);
  return out;
}

std::vector<FuzzSeed> SplitSeeds(const std::string &name, const std::vector<uint8_t> &payload, int pieceSize) {
  std::vector<uint8_t> seed{0};
  const int count = int((payload.size() + size_t(pieceSize) - 1) / size_t(pieceSize));
  for (int i = count - 1; i >= 0; --i) {
    const size_t begin = size_t(i) * size_t(pieceSize);
    const size_t end = std::min(payload.size(), begin + size_t(pieceSize));
    AddDatagram(seed, 1, 1, 1, Piece(5, count, i, pieceSize, {payload.begin() + long(begin), payload.begin() + long(end)}));
  }
  seed[0] = uint8_t(count - 1);
  return {{name, seed}};
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  std::vector<uint8_t> plain{0};
  AddDatagram(plain, 0, 0x80, 0, Text(40));
  seeds.push_back({"plain", plain});

  std::vector<uint8_t> compressed{0};
  AddDatagram(compressed, 1, 2, 0, CompressedPacket(Text(2000)));
  seeds.push_back({"compressed", compressed});

  for (const FuzzSeed &s : SplitSeeds("split3", Text(2496), 1188))
    seeds.push_back(s);
  for (const FuzzSeed &s : SplitSeeds("split-compressed", CompressedPacket(Text(20000)), 600))
    seeds.push_back(s);

  std::vector<uint8_t> broken{3};
  AddDatagram(broken, 1, 0, 0, Piece(1, 171, 0, 600, Text(10)));
  AddDatagram(broken, 1, 0, 0, Piece(1, 2, 1, 563, Text(10)));
  AddDatagram(broken, 1, 0, 0, Piece(1, 2, 0, 600, Text(596)));
  AddDatagram(broken, 1, 0, 255, Piece(1, 2, 1, 700, Text(10)));
  seeds.push_back({"broken", broken});
  return seeds;
}
