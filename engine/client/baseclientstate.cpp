// The connection's life: construction, the channel's events, the sign-on
// state check, disconnect and clear, and the tables the server describes.
#include "client/baseclientstate.h"

#include "client/cl_rcon.h"
#include "client/cl_reservation.h"
#include "host/engine.h"
#include "host/host.h"
#include "host/host_frame.h"
#include "host/host_systems.h"
#include "net/net_chan.h"
#include "net/netmessages_clc.h"
#include "server/sv_rpt.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtable.h"
#include "networktables/networkstringtablecontainer.h"
#include "networktables/packed_entity.h"
#include "server/server.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "client_class.h"
#include "color.h"

#include <cstring>

namespace {

// Demo playback replays recorded sign-on states in any order.
bool IsPlayingBackDemo() { return HostSystems().DemoIsPlayingBack(); }

} // namespace

CBaseClientState::CBaseClientState() : m_ClockDriftMgr(*this) {}

CBaseClientState::~CBaseClientState() {
  // The caller may still hold the operation; it must no longer reach us.
  if (m_pServerReservationOperation)
    m_pServerReservationOperation->DetachOwner();
  if (m_pKVGameSettings)
    m_pKVGameSettings->deleteThis();
  ReleaseBaselines();
}

int CBaseClientState::GetSimulatedTicks() const { return g_ClientGlobalVariables.simTicksThisFrame; }
float CBaseClientState::GetTickInterval() const { return host_state.interval_per_tick; }
bool CBaseClientState::IsPlayingBackDemo() const { return ::IsPlayingBackDemo(); }
bool CBaseClientState::IsThreadedServerMode() const { return threadedServerMode; }

void CBaseClientState::ConnectionClosing(const char *reason) {
  ConMsg("Disconnect: %s.\n", reason ? reason : "unknown reason");
  Disconnect(true);
}

void CBaseClientState::ConnectionCrashed(const char *reason) {
  ConMsg("Connection lost: %s.\n", reason ? reason : "unknown reason");
  Disconnect(true);
}

void CBaseClientState::PacketStart(int, int) {}
void CBaseClientState::PacketEnd() {}

void CBaseClientState::FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) {
  ConMsg("File '%s' requested from %s.\n", fileName, m_NetChannel ? m_NetChannel->GetAddress() : "");
  if (m_NetChannel)
    m_NetChannel->SendFile(fileName, transferID, isDemoFile);
}

void CBaseClientState::FileReceived(const char *fileName, unsigned int, bool) {
  ConMsg("CBaseClientState::FileReceived: %s.\n", fileName);
}

void CBaseClientState::FileDenied(const char *fileName, unsigned int, bool) {
  ConMsg("CBaseClientState::FileDenied: %s.\n", fileName);
}

void CBaseClientState::FileSent(const char *fileName, unsigned int, bool) {
  ConMsg("File '%s' sent.\n", fileName);
}

void CBaseClientState::Clear() {
  m_nServerCount = -1;
  m_nDeltaTick = -1;
  m_ClockDriftMgr.Reset();
  m_nCurrentSequence = 0;
  m_nServerClasses = 0;
  m_nServerClassBits = 0;
  m_nPlayerSlot = 0;
  m_nSplitScreenSlot = 0;
  m_szLevelFileName[0] = '\0';
  m_nMaxClients = 0;
  if (m_szLevelBaseName[0]) {
    Q_strncpy(m_szLastLevelBaseName, m_szLevelBaseName, sizeof(m_szLastLevelBaseName));
    m_szLevelBaseName[0] = '\0';
  }
  m_ServerClassInfo.Free();
  if (m_StringTableContainer) {
    m_StringTableContainer->RemoveAllTables();
    m_StringTableContainer = nullptr;
  }
  ReleaseBaselines();
  // An added split-screen player shares the primary state's decoders.
  if (!m_bSplitScreenUser)
    RecvTable_Term(false);
  if (m_NetChannel)
    m_NetChannel->Reset();
  m_nViewEntity = 0;
  m_nChallengeNr = 0;
  m_bPaused = false;
  m_flConnectTime = 0.0;
  m_bServerInfoProcessed = false;
}

void CBaseClientState::FullConnect(const netadr_t &adr) {
  COM_TimestampedLog("CBaseClientState::FullConnect");
  m_NetChannel = NET_CreateNetChannel(m_Socket, &adr, "CLIENT", this);
  Assert(m_NetChannel);
  m_NetChannel->StartStreaming(unsigned(m_nChallengeNr));
  m_flConnectTime = NET_GetTime();
  m_flNextCmdTime = NET_GetTime();
  m_nDeltaTick = -1;
  m_nServerReservationCookie = 0;
  SetSignonState(SIGNONSTATE_CONNECTED, -1, nullptr);
  // The remote console client learns the server's address when it exists.
}

void CBaseClientState::Connect(const char *pPublicAddress, const char *pPrivateAddress) {
  ConnectSplitScreen(pPublicAddress, pPrivateAddress, 1);
}

bool CBaseClientState::SetSignonState(int state, int count, NET_SignonState *) {
  const bool bPlayback = ::IsPlayingBackDemo();
  if (state < SIGNONSTATE_NONE || state > SIGNONSTATE_CHANGELEVEL ||
      (state > SIGNONSTATE_CONNECTED && state <= m_nSignonState && !bPlayback)) {
    ConMsg("Received signon %i when at %i\n", state, m_nSignonState);
    return false;
  }
  if (count != -1 && m_nServerCount != -1 && count != m_nServerCount && !bPlayback) {
    ConMsg("Received wrong spawn count %i when at %i\n", count, m_nServerCount);
    return false;
  }
  if (m_nSignonState < SIGNONSTATE_CONNECTED && state >= SIGNONSTATE_CONNECTED) {
    m_flLobbyMemoryExpiry = -1.0;
    m_LobbyMemoryAddress.Clear();
    m_uiLobbyMemoryID = 0;
  }
  m_nSignonState = state;
  return true;
}

void CBaseClientState::Disconnect(bool) {
  m_bConnectPending = false;
  m_bWaitingForPassword = false;
  m_bGameDetailsMode = false;
  m_flConnectTime = -FLT_MAX;
  m_nRetryNumber = 0;
  if (m_nSignonState == SIGNONSTATE_NONE)
    return;
  // A run of the remote performance test ends with the connection, on the
  // tester's engine and on the tested player's.
  RPT_EndLocalSessions();
  SetSignonState(SIGNONSTATE_NONE, -1, nullptr);
  if (m_NetChannel) {
    INetChannel *pChannel = m_NetChannel;
    m_NetChannel = nullptr;
    pChannel->Shutdown("Disconnect by user.");
  }
  // Split-screen users beyond slot 0 are not offered: nothing to remove.
}

void CBaseClientState::RunFrame() {
  if (m_nSignonState > SIGNONSTATE_NEW && m_NetChannel && g_GameEventManager.HasClientListenersChanged()) {
    CLC_ListenEvents msg;
    g_GameEventManager.WriteListenEventList(msg.m_EventArray);
    m_NetChannel->SendNetMsg(msg);
  }
  if (m_nSignonState == SIGNONSTATE_CHALLENGE)
    CheckForResend(false);
  CheckForReservationResend();
}

void CBaseClientState::RequestServerDetails(const netadr_t &) {}
void CBaseClientState::InstallTableCallbacks(const char *) {}
bool CBaseClientState::HookStringTable(const char *) { return false; }

INetworkStringTable *CBaseClientState::FindStringTableByName(const char *pName) const {
  return m_StringTableContainer ? m_StringTableContainer->FindTable(pName) : nullptr;
}

PackedEntity *CBaseClientState::BaselineAt(int nSet, int nEntity) const {
  if (nSet < 0 || nSet > 1 || nEntity < 0 || nEntity >= MAX_EDICTS)
    return nullptr;
  return m_pEntityBaselines[nSet][nEntity];
}

void CBaseClientState::StoreBaseline(int nSet, int nClassID, int nEntity, const void *pData, int nBits) {
  Assert(nSet >= 0 && nSet <= 1 && nEntity >= 0 && nEntity < MAX_EDICTS);
  PackedEntity *&pEntry = m_pEntityBaselines[nSet][nEntity];
  if (!pEntry)
    pEntry = new PackedEntity;
  pEntry->m_nClassID = nClassID;
  pEntry->m_nEntityIndex = nEntity;
  pEntry->m_nFlags = 0;
  pEntry->CopyData(pData, nBits);
}

void CBaseClientState::CopyBaselineSet(int nFrom, int nTo) {
  Assert(nFrom >= 0 && nFrom <= 1 && nTo >= 0 && nTo <= 1);
  if (nFrom == nTo)
    return;
  for (int i = 0; i < MAX_EDICTS; ++i) {
    const PackedEntity *pSource = m_pEntityBaselines[nFrom][i];
    if (!pSource) {
      delete m_pEntityBaselines[nTo][i];
      m_pEntityBaselines[nTo][i] = nullptr;
      continue;
    }
    StoreBaseline(nTo, pSource->m_nClassID, i, pSource->GetData(), pSource->GetNumBits());
  }
}

void CBaseClientState::ReleaseBaselines() {
  for (auto &set : m_pEntityBaselines)
    for (PackedEntity *&pEntry : set) {
      delete pEntry;
      pEntry = nullptr;
    }
}

ClientClass *CBaseClientState::ClientClassOfServerClass(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_ServerClassInfo.m_nServerClasses)
    return nullptr;
  return m_ServerClassInfo.m_pServerClasses[nIndex].m_pClientClass;
}

bool CBaseClientState::GetDynamicBaseline(int nClassIndex, const void *&pData, int &nBytes) {
  pData = nullptr;
  nBytes = 0;
  if (nClassIndex < 0 || nClassIndex >= m_ServerClassInfo.m_nServerClasses)
    Error("GetDynamicBaseline: invalid class index '%d'", nClassIndex);
  // The table and its entries come from the server: a class it sent no
  // baseline for fails the lookup, never the program.
  INetworkStringTable *pTable = FindStringTableByName("instancebaseline");
  if (!pTable)
    return false;
  C_ServerClassInfo &info = m_ServerClassInfo.m_pServerClasses[nClassIndex];
  if (info.m_InstanceBaselineIndex == CL_NO_BASELINE_INDEX) {
    char name[16];
    Q_snprintf(name, sizeof(name), "%d", nClassIndex);
    const int nIndex = pTable->FindStringIndex(name);
    if (nIndex < 0 || nIndex >= CL_NO_BASELINE_INDEX)
      return false;
    info.m_InstanceBaselineIndex = static_cast<unsigned short>(nIndex);
  }
  pData = pTable->GetStringUserData(info.m_InstanceBaselineIndex, &nBytes);
  return nBytes != 0;
}

void CBaseClientState::RequestCompleteUpdate(const char *pReason) {
  if (m_nDeltaTick == -1)
    return;
  ReleaseBaselines();
  m_nDeltaTick = -1;
  DevMsg("Requesting full game update (%s)...\n", pReason);
}

void CBaseClientState::SendServerCommand(const char *pText) {
  if (!m_NetChannel)
    return;
  NET_StringCmd msg(pText);
  m_NetChannel->SendNetMsg(msg, true);
  // A disconnect must not wait for the next command packet.
  if (strstr(pText, "disconnect"))
    m_NetChannel->Transmit();
}

void CBaseClientState::RememberIPAddressForLobby(uint64_t uiLobbyID, const netadr_t &adr) {
  ConColorMsg(Color(0, 255, 0, 255), "RememberIPAddressForLobby: lobby %llx from address %s\n",
              (unsigned long long)uiLobbyID, adr.ToString());
  m_uiLobbyMemoryID = uiLobbyID;
  m_LobbyMemoryAddress = adr;
  m_flLobbyMemoryExpiry = Engine_Time() + CL_LOBBY_MEMORY_SECONDS;
}
