// Client-to-server messages as the server's connection object receives them:
// each input is a run of channel datagrams from a freshly connected client,
// read by a real channel and handed to a connection of the base kind (user
// settings, client information, listen masks, split-screen requests, string
// commands, files). Whatever arrives, the connection keeps its channel
// exactly while it is connected, and its name stays a terminated text.
//
// Input: per datagram a one-byte length, then that many bytes of message
// bits after the datagram header, which the target writes.
#include "fuzz_support.h"

#include "basis0/icommandline.h"
#include "basis1/bitbuf.h"
#include "net/net.h"
#include "net/net_chan.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_net.h"
#include "server/baseclient.h"
#include "server/baseserver.h"

namespace {

// The base connection with the parts every kind must add answered inertly;
// commands are only seen, never run.
class CFuzzClient final : public CBaseClient {
public:
  CFuzzClient(int nSlot, CBaseServer *pServer) {
    m_nPlayerSlot = nSlot;
    m_Server = pServer;
  }
  void ConnectionClosing(const char *reason) override { Disconnect("%s", reason ? reason : "closing"); }
  void ConnectionCrashed(const char *reason) override { Disconnect("%s", reason ? reason : "lost"); }
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *name, unsigned int id, bool isDemo) override {
    if (m_NetChannel)
      m_NetChannel->DenyFile(name, id, isDemo);
  }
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

CFuzzServer *Server() {
  static CFuzzServer *s_pServer = [] {
    CommandLine()->CreateCmdLine("fuzz -nogvtv");
    NET_Init(false);
    auto *pServer = new CFuzzServer;
    pServer->SetMaxClients(2);
    return pServer;
  }();
  return s_pServer;
}

// A datagram as a client's channel writes it in single-player framing:
// sequence, acknowledgement, flags, reliable state, the messages, padding.
std::vector<uint8_t> Datagram(int nSequence, const uint8_t *pBits, size_t nBytes) {
  std::vector<uint8_t> out(nBytes + 32, 0);
  bf_write w(out.data(), int(out.size()));
  w.WriteLong(nSequence);
  w.WriteLong(0);
  w.WriteByte(0);
  w.WriteByte(0);
  w.WriteBytes(pBits, int(nBytes));
  while (w.GetNumBytesWritten() < 16)
    w.WriteUBitLong(0, 6);
  if (w.GetNumBitsWritten() % 8 == 1 || w.GetNumBitsWritten() % 8 == 2)
    w.WriteUBitLong(0, 6);
  const int nPad = (8 - w.GetNumBitsWritten() % 8) % 8;
  if (nPad)
    w.WriteUBitLong((1u << nPad) - 1u, nPad);
  out[8] = uint8_t(nPad << 5);
  out.resize(size_t(w.GetNumBytesWritten()));
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  CFuzzServer *pServer = Server();
  netadr_t adr;
  adr.SetType(NA_LOOPBACK);
  CBaseClient *pClient = pServer->GetFreeClient(adr);
  FUZZ_CHECK(pClient != nullptr);
  INetChannel *pChannel = NET_CreateNetChannel(NS_SERVER, &adr, "fuzz", pClient, true);
  pClient->Connect("fuzzer", pServer->GetNextUserID(), pChannel, false, 1, nullptr);

  FuzzInput in(data, size);
  for (int nSequence = 1; in.Remaining(); ++nSequence) {
    size_t n = 0;
    const uint8_t *pBits = in.Take(in.Byte(), &n);
    const std::vector<uint8_t> datagram = Datagram(nSequence, pBits, n);
    NET_SendLoopPacket(NS_CLIENT, int(datagram.size()), datagram.data());
    NET_ProcessSocket(NS_SERVER, pServer);
    FUZZ_CHECK(pClient->IsConnected() == (pClient->GetNetChannel() != nullptr));
    FUZZ_CHECK(FuzzIsTerminated(pClient->GetClientName(), MAX_PLAYER_NAME_LENGTH));
    pClient->GetNetworkIDString();
    player_info_t info;
    pClient->FillUserInfo(info);
    if (!pClient->IsConnected())
      break;
  }
  // Each input starts from nothing, so that a finding replays alone.
  pClient->Clear();
  NET_ClearLoopbackBuffers();
  return 0;
}

// --- Seeds: each client message the connection handles, written by its writer.

namespace {

std::vector<uint8_t> OneDatagram(INetMessage &msg) {
  std::vector<uint8_t> bits(256, 0);
  bf_write w(bits.data(), int(bits.size()));
  msg.WriteToBuffer(w);
  bits.resize(size_t(w.GetNumBytesWritten()));
  std::vector<uint8_t> seed{uint8_t(bits.size())};
  seed.insert(seed.end(), bits.begin(), bits.end());
  return seed;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  NET_SetConVar settings;
  settings.AddConVar("name", "%~#fuzz");
  settings.AddConVar("rate", "20000");
  settings.AddConVar("networkid_force", "00000001:00000002");
  seeds.push_back({"setconvar", OneDatagram(settings)});

  CLC_ClientInfo info;
  info.m_nServerCount = 1;
  info.m_nCustomFiles[2] = 0x12345678;
  seeds.push_back({"clientinfo", OneDatagram(info)});

  CLC_ListenEvents listen;
  listen.SetEvent(0, true);
  listen.SetEvent(511, true);
  seeds.push_back({"listenevents", OneDatagram(listen)});

  NET_StringCmd command("demorestart");
  seeds.push_back({"stringcmd", OneDatagram(command)});

  NET_Tick tick(12, 0.015f, 0.001f);
  CLC_LoadingProgress progress(40);
  NET_SplitScreenUser user(0);
  std::vector<uint8_t> several = OneDatagram(tick);
  for (INetMessage *msg : std::initializer_list<INetMessage *>{&progress, &user}) {
    const std::vector<uint8_t> more = OneDatagram(*msg);
    several.insert(several.end(), more.begin(), more.end());
  }
  seeds.push_back({"tick-progress-splituser", several});

  CLC_SplitPlayerConnect join;
  NET_SetConVar::AppendConVar(join.m_ConVars, "name", "sister");
  seeds.push_back({"splitplayerconnect", OneDatagram(join)});
  return seeds;
}
