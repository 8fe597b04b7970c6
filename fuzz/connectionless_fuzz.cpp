// Connectionless packets to an active base server: pings, challenges,
// connect and reservation requests and anything else, from this machine,
// the loopback connection or another machine, to a listen or dedicated
// server with or without a password and a reservation. Whatever arrives,
// the server keeps its slots within its limits, every connected player has
// a channel and a terminated name, and the challenge table stays bounded.
//
// Input: a set-up byte (bit 0 dedicated, bit 1 password, bit 2 reserved,
// bits 3-4 sender, bits 5-7 player slots - 1), a count byte, then per packet
// a two-byte length (little-endian, cut to what is left) and the bytes after
// the connectionless marker.
#include "fuzz_support.h"

#include "basis0/icommandline.h"
#include "basis1/keyvalues.h"
#include "basis1/utlbuffer.h"
#include "host/engine.h"
#include "host/host_version.h"
#include "net/net.h"
#include "net/net_reservation.h"
#include "net/netmessages_clc.h"
#include "server/baseclient.h"
#include "server/baseserver.h"
#include "server/sv_cvars.h"
#include "server/sv_ratelimit.h"

namespace {

class CFuzzClient final : public CBaseClient {
public:
  CFuzzClient(int nSlot, CBaseServer *pServer) {
    m_nPlayerSlot = nSlot;
    m_nEntityIndex = nSlot + 1;
    m_Server = pServer;
  }
  void ConnectionClosing(const char *reason) override { Disconnect("%s", reason ? reason : "closing"); }
  void ConnectionCrashed(const char *reason) override { Disconnect("%s", reason ? reason : "crashed"); }
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *, unsigned int, bool) override {}
  void FileReceived(const char *, unsigned int, bool) override {}
  void FileDenied(const char *, unsigned int, bool) override {}
  void FileSent(const char *, unsigned int, bool) override {}
  bool ProcessMove(CLC_Move *) override { return true; }
  bool ProcessVoiceData(CLC_VoiceData *) override { return true; }
  bool ProcessRespondCvarValue(CLC_RespondCvarValue *) override { return true; }
  bool ProcessFileCRCCheck(CLC_FileCRCCheck *) override { return true; }
};

class CFuzzServer final : public CBaseServer {
public:
  CBaseClient *CreateNewClient(int nSlot) override { return new CFuzzClient(nSlot, this); }
};

double s_flClock = 1000.0;
double FuzzClock() { return s_flClock; }
void NoSleep(unsigned) {}

bool InitNetwork() {
  CommandLine()->CreateCmdLine("fuzz -nogvtv");
  NET_Init(false);
  Engine_SetClock(FuzzClock);
  Engine_SetSleep(NoSleep);
  return true;
}

netadr_t Sender(int kind) {
  netadr_t adr;
  adr.Clear();
  if (kind == 0) {
    adr.SetType(NA_LOOPBACK);
    return adr;
  }
  adr.SetType(NA_IP);
  static const uint32_t kIPs[] = {0x7f000001, 0x7f000002, 0x0a000009};
  adr.SetIP(kIPs[kind - 1]);
  adr.SetPort(27005);
  return adr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_bInit = InitNetwork();
  (void)s_bInit;
  static std::vector<unsigned char> s_Buffer(NET_MAX_MESSAGE);

  FuzzInput in(data, size);
  const uint8_t setup = in.Byte();
  g_AddressRateLimiter.Reset();
  sv_password.SetValue(setup & 2 ? "pw" : "");

  CFuzzServer server;
  server.Init(setup & 1);
  server.SetMaxClients(((setup >> 5) & 7) + 1);
  server.m_State = ss_active;
  if (setup & 4)
    server.SetReservationCookie(0x1122, "fuzz");
  const netadr_t from = Sender((setup >> 3) & 3);

  const int count = in.Byte() % 8 + 1;
  for (int i = 0; i < count && in.Remaining(); ++i) {
    size_t wanted = in.Byte();
    wanted |= size_t(in.Byte()) << 8;
    size_t n = 0;
    const uint8_t *bytes = in.Take(wanted, &n);
    // The marker, then the bytes, in a block of exactly that size.
    std::vector<uint8_t> packetBytes(4 + n, 0xFF);
    memcpy(packetBytes.data() + 4, bytes, n);
    recvpacket_t packet;
    packet.from = from;
    packet.source = NS_SERVER;
    packet.data = packetBytes.data();
    packet.size = int(packetBytes.size());
    packet.wiresize = packet.size;
    packet.message.StartReading(packet.data, packet.size);
    packet.message.Seek(32);
    server.ProcessConnectionlessPacket(&packet);
    s_flClock += 0.25;

    FUZZ_CHECK(server.GetNumClients() <= server.GetClientCount());
    FUZZ_CHECK(server.m_ServerQueryChallenges.Count() <= MAX_CHALLENGES + 1);
    for (int slot = 0; slot < server.GetClientCount(); ++slot) {
      CBaseClient *pClient = server.GetClient(slot);
      FUZZ_CHECK(pClient->GetPlayerSlot() == slot);
      FUZZ_CHECK(FuzzIsTerminated(pClient->m_Name, int(sizeof(pClient->m_Name))));
      if (pClient->IsConnected())
        FUZZ_CHECK(pClient->GetNetChannel() != nullptr);
    }
  }
  server.SetReservationCookie(0, "fuzz done");
  server.Shutdown();
  // Each input starts from nothing, so that a finding replays alone.
  NET_ClearLoopbackBuffers();
  return 0;
}

// --- Seeds: each packet type the server reads, whole and from each sender.

namespace {

std::vector<uint8_t> Bits(bf_write &w) {
  return std::vector<uint8_t>(w.GetBasePointer(), w.GetBasePointer() + w.GetNumBytesWritten());
}

void AddPacket(std::vector<uint8_t> &seed, const std::vector<uint8_t> &bytes) {
  seed.push_back(uint8_t(bytes.size()));
  seed.push_back(uint8_t(bytes.size() >> 8));
  seed.insert(seed.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> Typed(uint8_t type, const char *pText = nullptr) {
  std::vector<uint8_t> out{type};
  if (pText)
    out.insert(out.end(), pText, pText + strlen(pText) + 1);
  return out;
}

std::vector<uint8_t> Connect(const char *pName, int nPlayers, int nPlatform, uint64_t cookie) {
  static unsigned char buffer[2048];
  bf_write w(buffer, sizeof(buffer));
  w.WriteByte(C2S_CONNECT_REQUEST);
  w.WriteLong(GetHostVersion());
  w.WriteLong(0);
  w.WriteLong(0); // the loopback connection needs no challenge
  w.WriteString(pName);
  w.WriteString("pw");
  w.WriteByte(nPlayers);
  for (int i = 0; i < nPlayers; ++i) {
    CLC_SplitPlayerConnect record;
    NET_SetConVar::AppendConVar(record.m_ConVars, "name", pName);
    NET_SetConVar::AppendConVar(record.m_ConVars, "cl_session", "$1122");
    record.WriteToBuffer(w);
  }
  w.WriteOneBit(1);
  w.WriteLongLong(int64(cookie));
  w.WriteByte(nPlatform);
  return Bits(w);
}

std::vector<uint8_t> Reserve(int nSize) {
  KeyValues *pSettings = new KeyValues("settings");
  pSettings->SetInt("members/numSlots", 2);
  CUtlBuffer settings;
  pSettings->WriteAsBinary(settings);
  pSettings->deleteThis();
  std::vector<uint8_t> block(size_t(nSize), 0);
  bf_write b(block.data(), nSize);
  b.WriteLong(int32_t(NET_ReservationMarker()));
  b.WriteLongLong(0x1122);
  b.WriteLong(settings.TellPut());
  b.WriteBytes(settings.Base(), settings.TellPut());
  static unsigned char buffer[2048];
  bf_write w(buffer, sizeof(buffer));
  w.WriteByte(C2S_RESERVE_REQUEST);
  w.WriteLong(GetHostVersion());
  w.WriteLong(nSize);
  w.WriteBytes(block.data(), nSize); // enciphered by no challenge: the marker fails
  return Bits(w);
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto seed = [&](const char *name, uint8_t setup, const std::vector<std::vector<uint8_t>> &packets) {
    std::vector<uint8_t> bytes{setup, uint8_t(packets.size() - 1)};
    for (const auto &packet : packets)
      AddPacket(bytes, packet);
    seeds.push_back({name, bytes});
  };
  const uint8_t kLoopback = 0 << 3, kRemote = 2 << 3, kFourSlots = 3 << 5;
  seed("queries", kRemote | kFourSlots,
       {Typed('i'), Typed('q', "getchallenge"), Typed('q', "connect0x0000"), Typed('W'), Typed('j'),
        Typed('T', "Quarn Engine Query"), Typed('8')});
  seed("connect-loopback", kLoopback | kFourSlots,
       {Connect("Ann", 1, 1, 0), Connect("ann", 2, 3, 0), Connect("Ann", 1, 4, 0)});
  seed("connect-remote-password", kRemote | 2 | kFourSlots, {Typed('q', "connect"), Connect("Bo", 1, 2, 0)});
  seed("connect-reserved", kLoopback | 1 | 4 | kFourSlots,
       {Connect("Cy", 1, 1, 0x1122), Connect("Di", 0, 1, 0x1122)});
  seed("reserve", kRemote | 1 | kFourSlots, {Typed('q', "reserve"), Reserve(64), Reserve(1024)});
  return seeds;
}
