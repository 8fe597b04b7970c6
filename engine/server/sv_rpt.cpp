// The game server's side of the remote performance test: a player opts in
// ("rpt_client_enable"), a tester asks for the link ("rpt_server_enable"),
// and the server tells the player's engine where the tester listens.
#include "sv_rpt.h"

#include "baseclient.h"
#include "server.h"
#include "sv_rcon.h"

#include "client/cl_rcon.h"
#include "console/cmd.h"
#include "host/common.h"
#include "net/netmessages_net.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "inetchannel.h"
#include "player_info.h"

#include <cstdlib>
#include <string>

namespace {

// The platform identifier's upper half for an individual account.
constexpr uint64_t kIndividualAccountHigh = uint64_t(0x01100001) << 32;
constexpr int kMaxAllowedNetworks = 2;

int s_nSubjectSlot = -1;
int s_nTesterSlot = -1;

// The comma-separated items of a command-line value.
template <typename Fn> void ForEachListItem(const char *pParm, Fn fn) {
  const char *pList = CommandLine()->ParmValue(pParm, "");
  std::string item;
  for (const char *p = pList;; ++p) {
    if (*p == ',' || *p == '\0') {
      if (!item.empty() && fn(item))
        return;
      item.clear();
      if (*p == '\0')
        return;
    } else if (*p != ' ') {
      item += *p;
    }
  }
}

bool IsLoopbackAddress(const netadr_t &adr) {
  return adr.IsLoopback() || (adr.GetType() == NA_IP && adr.m_ip[0] == 127);
}

// The server's client in a slot, when the slot holds one.
CBaseClient *ClientInSlot(int nSlot) {
  if (nSlot < 0 || nSlot >= sv.GetClientCount())
    return nullptr;
  CBaseClient *pClient = sv.GetClient(nSlot);
  return pClient && pClient->IsConnected() ? pClient : nullptr;
}

// The client whose string command runs now, when it holds a slot.
int IssuingSlot() {
  if (Cmd_Source() != src_client || !ClientInSlot(Cmd_ClientIndex()))
    return -1;
  return Cmd_ClientIndex();
}

// Authenticated with the platform: the server stores a client's platform
// identifier only once the platform has confirmed it.
bool IsFullyAuthenticated(const CBaseClient &client) { return client.GetPlexoID().IsValid(); }

void RptClientEnable_f(const CCommand &args) {
  const int nSlot = IssuingSlot();
  if (args.ArgC() != 2 || nSlot < 0)
    return;
  s_nSubjectSlot = Q_atoi(args[1]) ? nSlot : -1;
}

void RptServerEnable_f(const CCommand &args) {
  // "1 a.b.c.d:port" arrives as five words (the colon is a word of its own).
  if (args.ArgC() != 5 && args.ArgC() != 2)
    return;
  const int nSlot = IssuingSlot();
  if (nSlot < 0 || (s_nTesterSlot != -1 && s_nTesterSlot != nSlot) || !SV_IsRptAllowedTester(nSlot))
    return;
  CBaseClient *pSubject = ClientInSlot(s_nSubjectSlot);
  if (!pSubject) {
    ConMsg("No valid clients.\n");
    s_nSubjectSlot = -1;
    s_nTesterSlot = -1;
    return;
  }
  if (!Q_atoi(args[1]) || args.ArgC() != 5) {
    s_nTesterSlot = -1;
    return;
  }
  netadr_t address;
  address.SetFromString(args[2]);
  const INetChannel *pChannel = ClientInSlot(nSlot)->GetNetChannel();
  const netadr_t &issuer = pChannel->GetRemoteAddress();
  if (!IsLoopbackAddress(issuer) && !address.CompareAdr(issuer, true)) {
    ConMsg("Invalid server IP address.\n");
    return;
  }
  address.SetPort(uint16(Q_atoi(args[4])));
  if (s_nTesterSlot == -1)
    s_nTesterSlot = nSlot;
  char command[64];
  Q_snprintf(command, sizeof(command), "rpt_connect %s\n", address.ToString());
  NET_StringCmd message(command);
  pSubject->SendNetMsg(message);
}

ConCommand rpt_client_enable("rpt_client_enable", RptClientEnable_f, "",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);
ConCommand rpt_server_enable("rpt_server_enable", RptServerEnable_f, "",
                             FCVAR_UNLISTED | FCVAR_DONTRECORD | FCVAR_CLIENTCMD_CAN_EXECUTE);

} // namespace

int SV_RptSubjectSlot() { return s_nSubjectSlot; }
int SV_RptTesterSlot() { return s_nTesterSlot; }

void SV_ResetRptSlots() {
  s_nSubjectSlot = -1;
  s_nTesterSlot = -1;
}

bool SV_IsRptAllowedAddress(const netadr_t &adr) {
  if (IsLoopbackAddress(adr))
    return true;
  if (adr.GetType() != NA_IP)
    return false;
  bool bAllowed = false;
  int nNetworks = 0;
  ForEachListItem("-rpt_networks", [&](const std::string &item) {
    netadr_t network;
    network.SetFromString((item + ".0").c_str());
    bAllowed = network.m_ip[0] == adr.m_ip[0] && network.m_ip[1] == adr.m_ip[1] &&
               network.m_ip[2] == adr.m_ip[2] && (network.m_ip[0] | network.m_ip[1] | network.m_ip[2]) != 0;
    return bAllowed || ++nNetworks >= kMaxAllowedNetworks;
  });
  return bAllowed;
}

bool SV_IsRptTesterAccount(uint64_t ulPlexoID) {
  bool bListed = false;
  ForEachListItem("-rpt_testers", [&](const std::string &item) {
    char *pEnd = nullptr;
    const unsigned long long ulValue = std::strtoull(item.c_str(), &pEnd, 10);
    bListed = pEnd && *pEnd == '\0' && ulValue != 0 && ulValue == ulPlexoID;
    return bListed;
  });
  return bListed;
}

bool SV_IsRptAllowedTester(int nSlot) {
  CBaseClient *pClient = ClientInSlot(nSlot);
  const INetChannel *pChannel = pClient ? pClient->GetNetChannel() : nullptr;
  if (!pChannel || !SV_IsRptAllowedAddress(pChannel->GetRemoteAddress()))
    return false;
  if (uint32_t(GetLocalPlexoID()) == 2)
    return true;
  player_info_t info;
  if (!IsFullyAuthenticated(*pClient) || !sv.GetPlayerInfo(nSlot, &info) || info.friendsID == 0)
    return false;
  return SV_IsRptTesterAccount(kIndividualAccountHigh | info.friendsID);
}

void ForgetRemotePerfClient(int nPlayerSlot) {
  if (nPlayerSlot == s_nSubjectSlot)
    s_nSubjectSlot = -1;
  if (nPlayerSlot == s_nTesterSlot)
    s_nTesterSlot = -1;
  RPT_EndLocalSessions();
}

void RPT_EndLocalSessions() {
  RPTServer().SetPassword("");
  RPTClient().SetPassword("");
  RPTClient().CloseListenSocket();
}
