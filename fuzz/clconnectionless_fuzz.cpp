// Connectionless packets as a client receives them before (and beside) its
// channel: challenge replies, rejections, acceptances, server information,
// reservation replies, console text, pings and anything else. Whatever
// arrives, the client state stays in a sign-on state it knows, keeps its
// lobby type terminated, and refuses every type byte it does not accept.
//
// Input: a byte choosing the client's situation (bits 0-1 the sign-on state
// idle, challenging, connected or in the game; bit 2 a password question
// open; bit 3 a password tried; bit 4 a reservation pending; bits 5-6 the
// sender: the server asked, another address or loopback), then the packet
// after its int32 -1.
#include "fuzz_support.h"

#include "basis0/icommandline.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "client/baseclientstate.h"
#include "net/net.h"

#include <set>

namespace {

class FuzzClientState final : public CBaseClientState {
public:
  void ParsePacketEntities(CEntityReadInfo &) override {}
  bool ProcessVoiceInit(SVC_VoiceInit *) override { return true; }
  bool ProcessVoiceData(SVC_VoiceData *) override { return true; }
  bool ProcessSounds(SVC_Sounds *) override { return true; }
  bool ProcessFixAngle(SVC_FixAngle *) override { return true; }
  bool ProcessCrosshairAngle(SVC_CrosshairAngle *) override { return true; }
  bool ProcessBSPDecal(SVC_BSPDecal *) override { return true; }
  bool ProcessGameEvent(SVC_GameEvent *) override { return true; }
  bool ProcessUserMessage(SVC_UserMessage *) override { return true; }
  bool ProcessEntityMessage(SVC_EntityMessage *) override { return true; }
  bool ProcessTempEntities(SVC_TempEntities *) override { return true; }
  bool ProcessPrefetch(SVC_Prefetch *) override { return true; }
  bool ProcessPaintmapData(SVC_PaintmapData *) override { return true; }
};

void ReservationDone(IMatchAsyncOperation *, void *) {}

bool Init() {
  CommandLine()->CreateCmdLine("fuzz -nogvtv");
  g_pCVar = static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr));
  ConVar_Register();
  NET_Init(false);
  return true;
}

netadr_t Address(int which) {
  netadr_t adr;
  if (which == 2) {
    adr.SetType(NA_LOOPBACK);
    return adr;
  }
  adr.SetType(NA_IP);
  adr.SetIP(127, 0, 0, which == 0 ? 1 : 2);
  adr.SetPort(27015);
  return adr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool s_bInit = Init();
  (void)s_bInit;
  static const std::set<int> kAccepted{0, '9', 'A', 'B', 'I', 'i', 'j', 'l', 'p', 't'};

  FuzzInput in(data, size);
  const uint8_t situation = in.Byte();
  const std::vector<uint8_t> body = in.Rest();

  FuzzClientState client;
  client.Connect("127.0.0.1:27015", "127.0.0.1:27015");
  client.m_ConnectAddresses[0].m_Adr = Address(0);
  client.m_nSignonState = (situation & 3) == 0   ? SIGNONSTATE_NONE
                          : (situation & 3) == 1 ? SIGNONSTATE_CHALLENGE
                          : (situation & 3) == 2 ? SIGNONSTATE_CONNECTED
                                                 : SIGNONSTATE_FULL;
  client.m_bWaitingForPassword = (situation & 4) != 0;
  client.m_bPasswordTried = (situation & 8) != 0;
  if (situation & 16) {
    client.m_pServerReservationCallback = ReservationDone;
    ConnectAddress_Add(client.m_ReservationAddresses, "public", "127.0.0.1:27015");
  }

  // The packet as the socket layer hands it over: after its marker, in a
  // block of exactly its size.
  std::vector<unsigned char> packetData(body.size() + 4);
  packetData[0] = packetData[1] = packetData[2] = packetData[3] = 0xFF;
  if (!body.empty())
    memcpy(packetData.data() + 4, body.data(), body.size());
  recvpacket_t packet;
  packet.from = Address((situation >> 5) % 3);
  packet.source = NS_CLIENT;
  packet.data = packetData.data();
  packet.size = int(packetData.size());
  packet.wiresize = packet.size;
  packet.message.StartReading(packet.data, packet.size);
  packet.message.ReadLong();

  const bool bResult = client.ProcessConnectionlessPacket(&packet);
  FUZZ_CHECK(client.m_nSignonState >= SIGNONSTATE_NONE && client.m_nSignonState <= SIGNONSTATE_CHANGELEVEL);
  FUZZ_CHECK(FuzzIsTerminated(client.m_szLobbyType, int(sizeof(client.m_szLobbyType))));
  if (!body.empty() && !kAccepted.count(body[0]))
    FUZZ_CHECK(!bResult);

  // Each input starts from nothing: the channel an acceptance made goes,
  // and so do the replies the state sent.
  client.Disconnect(false);
  NET_ClearLoopbackBuffers();
  return 0;
}

// --- Seeds: each kind of reply the client accepts, and one it refuses.

namespace {

struct SeedWriter {
  unsigned char bytes[1200] = {};
  bf_write w{bytes, sizeof(bytes)};
  explicit SeedWriter(uint8_t situation) { w.WriteByte(situation); }
  FuzzSeed Done(const char *pName) const {
    return {pName, std::vector<uint8_t>(bytes, bytes + w.GetNumBytesWritten())};
  }
};

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  const auto challenge = [](SeedWriter &s, const char *pKind) {
    s.w.WriteByte('A');
    s.w.WriteLong(0x1234ABCD);
    s.w.WriteLong(3);
    s.w.WriteWord(1);
    s.w.WriteLongLong(0);
    s.w.WriteByte(0);
    s.w.WriteString(pKind);
  };
  {
    SeedWriter s(1);
    challenge(s, "connect0x00000000");
    s.w.WriteLong(0);
    s.w.WriteString("");
    s.w.WriteByte(0);
    s.w.WriteLongLong(0);
    seeds.push_back(s.Done("challenge-connect"));
  }
  {
    SeedWriter s(1);
    challenge(s, "connect-granted");
    s.w.WriteLong(0);
    s.w.WriteString("public");
    s.w.WriteByte(1);
    s.w.WriteLongLong(0);
    seeds.push_back(s.Done("challenge-lobby"));
  }
  {
    SeedWriter s(1 | 16);
    challenge(s, "reserve0000000");
    seeds.push_back(s.Done("challenge-reserve"));
  }
  {
    SeedWriter s(1);
    s.w.WriteByte('9');
    s.w.WriteString("Server is full.\n");
    seeds.push_back(s.Done("reject"));
  }
  {
    SeedWriter s(1);
    s.w.WriteByte('B');
    s.w.WriteString("00000000000000");
    seeds.push_back(s.Done("accept"));
  }
  {
    SeedWriter s(0);
    s.w.WriteByte('I');
    s.w.WriteByte(17);
    for (const char *pText : {"Box Room", "boxroom", "marrowfen", "Marrowfen"})
      s.w.WriteString(pText);
    s.w.WriteWord(215);
    for (int b : {3, 8, 1, int('d'), int('l'), 1, 0})
      s.w.WriteByte(b);
    s.w.WriteString("1.0.1.0");
    s.w.WriteByte(0xE0);
    s.w.WriteWord(27016);
    s.w.WriteWord(27020);
    s.w.WriteString("relay");
    s.w.WriteString("coop");
    seeds.push_back(s.Done("info"));
  }
  {
    SeedWriter s(16);
    s.w.WriteByte('p');
    s.w.WriteLong(0);
    s.w.WriteOneBit(1);
    seeds.push_back(s.Done("reservation-reply"));
  }
  {
    SeedWriter s(3);
    s.w.WriteByte('l');
    s.w.WriteString("hello");
    seeds.push_back(s.Done("text"));
  }
  {
    SeedWriter s(0);
    s.w.WriteByte('i');
    seeds.push_back(s.Done("ping"));
  }
  {
    SeedWriter s(0);
    s.w.WriteByte('x');
    seeds.push_back(s.Done("refused-type"));
  }
  return seeds;
}
