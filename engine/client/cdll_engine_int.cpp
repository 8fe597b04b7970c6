// The engine-client interface: the operations that read the client state,
// its commands, the split-screen slots and the engine's own flags.
#include "client/cdll_engine_int.h"

#include "client/cl_background.h"
#include "client/cl_dlights.h"
#include "client/cl_dll.h"
#include "client/cl_events.h"
#include "client/client.h"
#include "client/splitscreen.h"
#include "console/cmd.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_cvars.h"
#include "host/host_version.h"
#include "host/hunk.h"
#include "server/sv_uploadgamestats.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "icvar.h"
#include "mathlib/mathlib.h"

#include <cmath>

namespace {

CEngineClient s_EngineClient;
PlexoAPIContext_t s_PlexoAPIContext;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CEngineClient, IVEngineClient, VENGINE_CLIENT_INTERFACE_VERSION, s_EngineClient);

CEngineClient &EngineClient() { return s_EngineClient; }
PlexoAPIContext_t &PlexoAPIContext() { return s_PlexoAPIContext; }

// Commands.

void CEngineClient::ServerCmd(const char *szCmdString, bool) {
  char text[256];
  Q_snprintf(text, sizeof(text), "cmd %s", szCmdString ? szCmdString : "");
  CCommand command;
  if (command.Tokenize(text))
    Cmd_ForwardToServer(command);
}

void CEngineClient::ClientCmd(const char *szCmdString) {
  const int nSlot = SplitScreen().GetActiveSplitScreenPlayerSlot();
  // Restricted, the text runs inside a client fence: only commands the
  // library may run get through.
  const bool bRestricted = GetBaseLocalClient().m_bRestrictClientCommands;
  if (bRestricted)
    Cbuf_AddExecutionMarker(nSlot, 'c');
  Cbuf_AddText(nSlot, szCmdString ? szCmdString : "");
  Cbuf_AddText(nSlot, "\n");
  if (bRestricted)
    Cbuf_AddExecutionMarker(nSlot, 'd');
}

void CEngineClient::ClientCmd_Unrestricted(const char *szCmdString) {
  int nSlot = 0;
  if (g_pCVar) {
    if (ConVar *pForceUser = g_pCVar->FindVar("in_forceuser"); pForceUser && SplitScreen().IsValidSplitScreenSlot(pForceUser->GetInt()))
      nSlot = pForceUser->GetInt();
  }
  ACTIVE_SPLITSCREEN_PLAYER_GUARD(nSlot);
  Cbuf_AddText(nSlot, szCmdString ? szCmdString : "");
  Cbuf_AddText(nSlot, "\n");
}

void CEngineClient::ExecuteClientCmd(const char *szCmdString) {
  const int nSlot = SplitScreen().GetActiveSplitScreenPlayerSlot();
  Cbuf_AddText(nSlot, szCmdString ? szCmdString : "");
  Cbuf_AddText(nSlot, "\n");
  Cbuf_Execute();
}

void CEngineClient::ServerCmdKeyValues(KeyValues *pKeyValues) { GetLocalClient().SendKeyValuesCommand(pKeyValues); }

// Queued: the upload blocks on the network and runs on the statistics worker.
void CEngineClient::SubmitStatRecord(const char *szMapName, unsigned int uiBlobVersion, unsigned int uiBlobSize,
                                     const void *pvBlob) {
  AsyncUpload(szMapName, uiBlobVersion, uiBlobSize, pvBlob);
}

void CEngineClient::SetRestrictServerCommands(bool bRestrict) {
  GetBaseLocalClient().m_bRestrictServerCommands = bRestrict;
}
void CEngineClient::SetRestrictClientCommands(bool bRestrict) {
  GetBaseLocalClient().m_bRestrictClientCommands = bRestrict;
}

// The client state.

int CEngineClient::GetLocalPlayer() { return GetLocalClient().m_nPlayerSlot + 1; }
float CEngineClient::GetLastTimeStamp() { return GetBaseLocalClient().m_flTickMessageTime; }
void CEngineClient::GetViewAngles(QAngle &va) { va = GetLocalClient().m_LocalViewAngles; }

void CEngineClient::SetViewAngles(QAngle &va) {
  QAngle &angles = GetLocalClient().m_LocalViewAngles;
  if (!std::isfinite(va.x) || !std::isfinite(va.y) || !std::isfinite(va.z)) {
    Warning("CEngineClient::SetViewAngles:  rejecting invalid value [%f %f %f]\n", va.x, va.y, va.z);
    angles.Init(0.0f, 0.0f, 0.0f);
    return;
  }
  angles.Init(AngleNormalize(va.x), AngleNormalize(va.y), AngleNormalize(va.z));
}

int CEngineClient::GetMaxClients() { return GetBaseLocalClient().m_nMaxClients; }
bool CEngineClient::IsInGame() { return GetBaseLocalClient().m_nSignonState == SIGNONSTATE_FULL; }
bool CEngineClient::IsConnected() { return GetBaseLocalClient().m_nSignonState > SIGNONSTATE_CHALLENGE; }
bool CEngineClient::IsPaused() { return GetBaseLocalClient().IsPaused(); }
bool CEngineClient::IsGVTV() { return GetBaseLocalClient().m_bRelayServer; }
INetChannelInfo *CEngineClient::GetNetChannelInfo() {
  return reinterpret_cast<INetChannelInfo *>(GetBaseLocalClient().GetNetChannel());
}
int CEngineClient::GetLastAcknowledgedCommand() { return GetBaseLocalClient().m_nServerAckedCommand; }
int CEngineClient::GetCurrentServerTick() { return GetBaseLocalClient().m_nServerTick; }

const char *CEngineClient::GetLevelName() {
  if (Host_IsDedicatedServer())
    return "Dedicated Server";
  const CClientState &client = GetBaseLocalClient();
  return client.m_nSignonState > SIGNONSTATE_CHALLENGE ? client.m_szLevelFileName : "";
}

const char *CEngineClient::GetLevelNameShort() {
  if (Host_IsDedicatedServer())
    return "dedicated";
  const CClientState &client = GetBaseLocalClient();
  return client.m_nSignonState > SIGNONSTATE_CHALLENGE ? client.m_szLevelBaseName : "";
}

void CEngineClient::SetConnectionPassword(const char *pchCurrentPW) {
  GetLocalClient().OnPasswordEntered(pchCurrentPW ? pchCurrentPW : "");
}

// Split screen.

int CEngineClient::GetActiveSplitScreenPlayerSlot() { return SplitScreen().GetActiveSplitScreenPlayerSlot(); }
int CEngineClient::SetActiveSplitScreenPlayerSlot(int slot) { return SplitScreen().SetActiveSplitScreenPlayerSlot(slot); }
bool CEngineClient::SetLocalPlayerIsResolvable(const char *pchContext, int nLine, bool bResolvable) {
  return SplitScreen().SetLocalPlayerIsResolvable(pchContext, nLine, bResolvable);
}
bool CEngineClient::IsLocalPlayerResolvable() { return SplitScreen().IsLocalPlayerResolvable(); }
int CEngineClient::GetSplitScreenPlayer(int nSlot) { return SplitScreen().GetSplitScreenPlayer(nSlot); }
bool CEngineClient::IsSplitScreenActive() { return SplitScreen().NextValidSplitScreenSlot(0) >= 1; }
bool CEngineClient::IsValidSplitScreenSlot(int nSlot) { return SplitScreen().IsValidSplitScreenSlot(nSlot); }
int CEngineClient::FirstValidSplitScreenSlot() { return SplitScreen().FirstValidSplitScreenSlot(); }
int CEngineClient::NextValidSplitScreenSlot(int nPreviousSlot) {
  return SplitScreen().NextValidSplitScreenSlot(nPreviousSlot);
}

// The client's own services.

void CEngineClient::FireEvents() { CL_FireQueuedEvents(); }
void CEngineClient::UpdateDAndELights() { CL_FadeLights(false); }
void CEngineClient::GetMainMenuBackgroundName(char *dest, int destlen) { CL_GetMainMenuBackgroundMap(dest, destlen); }
void CEngineClient::GetStartupImage(char *pOutBuffer, int nOutBufferSize) {
  CL_GetBackgroundImageName(pOutBuffer, nOutBufferSize);
}

void CEngineClient::GetUILanguage(char *dest, int destlen) {
  if (!dest || destlen <= 0)
    return;
  const ConVar *pLanguage = g_pCVar ? g_pCVar->FindVar("cl_language") : nullptr;
  Q_strncpy(dest, pLanguage ? pLanguage->GetString() : "", destlen);
}

void CEngineClient::SetBlurFade(float amount) {
  if (g_ClientDLL)
    g_ClientDLL->SetBlurFade(amount);
}
void CEngineClient::SearchPathsChangedAfterInstall() {
  if (g_ClientDLL)
    g_ClientDLL->SearchPathsChangedAfterInstall();
}

// The engine's flags and fixed answers.

const char *CEngineClient::GetGameDirectory() {
  static char s_GameDir[260];
  COM_GetGameDir(s_GameDir, sizeof(s_GameDir));
  return s_GameDir;
}
const char *CEngineClient::GetModDirectory() { return COM_GetModDirectory(); }
float CEngineClient::GetTimescale() const { return host_timescale.GetFloat(); }
unsigned int CEngineClient::GetEngineBuildNumber() { return unsigned(GetHostVersion()); }
const char *CEngineClient::GetProductVersionString() { return ::GetProductVersionString(); }
bool CEngineClient::MapLoadFailed() { return m_bMapLoadFailed; }
void CEngineClient::SetMapLoadFailed(bool bState) { m_bMapLoadFailed = bState; }
bool CEngineClient::SupportsHDR() { return false; }
void CEngineClient::EngineStats_EndFrame() {}
bool CEngineClient::RefreshPlatformLogin(const char *, bool) { return false; }
bool CEngineClient::ProcessPlatformCall() { return false; }
bool CEngineClient::CopyFrameBufferToMaterial(const char *) { return false; }
void CEngineClient::StartXboxExitingProcess() {}
bool CEngineClient::ReservedAlwaysFalse() { return false; }
PlexoAPIContext_t *CEngineClient::GetPlexoAPIContext() { return &s_PlexoAPIContext; }

void CEngineClient::EnablePaintmapRender() {
  if (ConVar *pPaint = g_pCVar ? g_pCVar->FindVar("mat_paint_enabled") : nullptr)
    pPaint->SetValue("1");
}

int CEngineClient::GetMemoryUsageList(MemoryUsageRecord_t **ppList) {
  if (!ppList)
    return 0;
  m_MemoryUsage[0] = MemoryUsageRecord_t{"Hunk", int64(Hunk_UsedSize())};
  *ppList = m_MemoryUsage;
  return 1;
}
