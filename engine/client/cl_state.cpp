// The per-slot client state's life: construction, clear, the server's
// accept, the sign-on states and the per-frame work.
#include "client.h"
#include "client/demo.h"

#include "cl_dll.h"
#include "cl_rcon.h"
#include "cl_main.h"
#include "cl_precache.h"

#include "audio/sound.h"
#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "host/host.h"
#include "host/host_convarmsg.h"
#include "host/host_neighbours.h"
#include "host/host_state.h"
#include "inetchannel.h"
#include "net/net.h"
#include "net/netmessages_net.h"
#include "ui/enginemgui.h"

ConVar cl_timeout(
    "cl_timeout", "30", FCVAR_ARCHIVE,
    "After this many seconds without receiving a packet from the server, the client will disconnect "
    "itself");

namespace {

constexpr float SIGNON_TIME_OUT = 300.0f;           // seconds while the level loads
constexpr int SIGNON_RELIABLE_BUFFER_BYTES = 96000; // the sign-on data is large
constexpr int INGAME_RELIABLE_BUFFER_BYTES = 4000;

void SetDataRateFromSetting(INetChannel *pChannel) {
  static const ConVarRef rate("rate");
  if (pChannel && rate.IsValid())
    pChannel->SetDataRate(rate.GetFloat());
}

// The map's name: the world model's path without folder and extension.
void MapNameOfLevel(const CClientState &cl, char *pOut, int nSize) {
  const char *pPath = cl.m_szLevelFileName[0] ? cl.m_szLevelFileName : cl.m_szLevelBaseName;
  Q_FileBase(pPath, pOut, nSize);
}

} // namespace

CClientState::CClientState() = default;

CClientState::~CClientState() {
  DeleteClientFrames(-1);
  CL_ReleasePureServerWhitelist(m_pFileWhitelist);
  m_pFileWhitelist = nullptr;
}

CClientState &GetLocalClient(int) { return GetBaseLocalClient(); }

CClientState &GetBaseLocalClient() {
  static CClientState s_Client;
  return s_Client;
}

void CClientState::Clear() {
  CBaseClientState::Clear();

  m_pModelTable = nullptr;
  m_pGenericTable = nullptr;
  m_pSoundTable = nullptr;
  m_pDecalTable = nullptr;
  m_pInstanceBaselineTable = nullptr;
  m_pLightStyleTable = nullptr;
  m_pUserInfoTable = nullptr;
  m_pServerStartupTable = nullptr;
  m_pDownloadableFileTable = nullptr;
  m_pLocalAreaVisibility = nullptr;

  m_bWaitingForResources = false;
  m_bResourceProgressShown = false;
  m_bWaitingForDownloads = false;

  DeleteClientFrames(-1);
  m_LocalViewAngles.Init();
  m_flTickMessageTime = 0.0f;
  m_nPrevClientTick = 0;
  m_bSimulating = false;
  m_flAngleAdditionSum = 0.0f;
  m_flPrevAngleAdditionSum = 0.0f;
  m_AngleAdditions.RemoveAll();
  // The generic and decal items stay until their tables refill them.
  for (CPrecacheItem &item : m_ModelItems)
    item = CPrecacheItem();
  for (CPrecacheItem &item : m_SoundItems)
    item = CPrecacheItem();
  m_bRelayServer = false;
  m_nServerClientLibCRC = 0;
  m_nServerMapCRC = 0;
  m_nLastSentCommand = 0;
  m_nUnsentCommands = 0;
  m_nPredictedAck = 0;
  m_nPredictedAckTick = 0;
  m_nServerAckedCommand = 0;
  m_PendingEntityMessages.RemoveAll();

  if (m_nSignonState > SIGNONSTATE_CONNECTED)
    m_nSignonState = SIGNONSTATE_CONNECTED;
}

void CClientState::FullConnect(const netadr_t &adr) {
  CBaseClientState::FullConnect(adr);
  if (m_NetChannel)
    m_NetChannel->SetDemoRecorder(demorecorder);
  SetDataRateFromSetting(m_NetChannel);
  m_nStartDemoIndex = -1;
  m_nLastSentCommand = -1;
  m_nUnsentCommands = 0;
  if (adr.GetType() == NA_IP)
    RCONClient().SetAddress(adr);
  const char *pAddress = adr.ToString();
  if (Q_stricmp(pAddress, "loopback") != 0)
    ConMsg("Connected to %s\n", pAddress);
}

void CClientState::RunFrame() {
  CBaseClientState::RunFrame();
  SetDataRateFromSetting(m_NetChannel);
  ConsistencyCheck(false);
  // The paged-pool watch has nothing to watch: the platform layer reports
  // no paged pool here, so no low-memory warning ever starts.
}

bool CClientState::SetSignonState(int state, int count, NET_SignonState *msg) {
  if (!CBaseClientState::SetSignonState(state, count, msg)) {
    CL_RetryConnection();
    return false;
  }
  COM_TimestampedLog("CClientState::SetSignonState: start %i", state);
  demorecorder->SetSignonState(state);

  switch (state) {
  case SIGNONSTATE_CHALLENGE:
    m_bSignonFinished = false;
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONCHALLENGE);
    break;
  case SIGNONSTATE_CONNECTED: {
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONCONNECTED);
    SCR_BeginLoadingPlaque(nullptr);
    if (m_NetChannel) {
      m_NetChannel->Clear();
      m_NetChannel->SetTimeout(SIGNON_TIME_OUT);
      m_NetChannel->SetMaxBufferSize(true, SIGNON_RELIABLE_BUFFER_BYTES);
      HostConVarPairs_t pairs;
      Host_BuildSlotUserInfoMessage(m_nSplitScreenSlot, pairs, false);
      NET_SetConVar convars;
      for (const HostConVarPair_t &pair : pairs)
        convars.AddConVar(pair.m_Name, pair.m_Value);
      m_NetChannel->SendNetMsg(convars);
    }
    break;
  }
  case SIGNONSTATE_NEW:
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONNEW);
    if (IsPlayingBackDemo()) {
      FinishSignonState_New();
    } else {
      // The file system holds the level's resources already: the wait
      // ends on the next client frame.
      m_bWaitingForResources = true;
      m_bResourceProgressShown = false;
      m_bWaitingForDownloads = false;
    }
    COM_TimestampedLog("CClientState::SetSignonState: end %i", state);
    return true; // FinishSignonState_New sends the sign-on message
  case SIGNONSTATE_PRESPAWN:
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONPRESPAWN);
    break;
  case SIGNONSTATE_SPAWN: {
    EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONSPAWN);
    char mapName[CL_MAX_MAPNAME];
    MapNameOfLevel(*this, mapName, sizeof(mapName));
    COM_TimestampedLog("LevelInitPreEntity: start %i", state);
    if (g_ClientDLL)
      g_ClientDLL->LevelInitPreEntity(mapName);
    COM_TimestampedLog("LevelInitPreEntity: end %i", state);
    AudioSourceCache_LevelInit(mapName);
    break;
  }
  case SIGNONSTATE_FULL:
    CL_OnSignonComplete();
    if (m_NetChannel) {
      m_NetChannel->SetTimeout(cl_timeout.GetFloat());
      m_NetChannel->SetMaxBufferSize(true, INGAME_RELIABLE_BUFFER_BYTES);
    }
    HostState_OnClientConnected();
    break;
  case SIGNONSTATE_CHANGELEVEL:
    if (m_NetChannel)
      m_NetChannel->SetTimeout(SIGNON_TIME_OUT);
    m_nLastProgressSent = -1;
    SCR_BeginLoadingPlaque(msg ? msg->GetMapName() : nullptr);
    if (NET_IsMultiplayer())
      EngineMGui()->UpdateProgressBar(PROGRESS_CHANGELEVEL);
    break;
  default:
    break;
  }

  COM_TimestampedLog("CClientState::SetSignonState: end %i", state);
  if (state >= SIGNONSTATE_CONNECTED && m_NetChannel) {
    NET_SignonState signon(state, m_nServerCount);
    m_NetChannel->SendNetMsg(signon);
  }
  return true;
}
