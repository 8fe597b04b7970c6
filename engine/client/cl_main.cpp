// The client's start-up, the clearing of its world state between levels
// and the work that follows the end of the sign-on.
#include "client/cl_main.h"

#include "client/cl_dll.h"
#include "client/cl_dlights.h"
#include "client/cl_precache.h"
#include "client/client.h"
#include "client/splitscreen.h"

#include "audio/sound.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "host/sys.h"
#include "host/testscript.h"
#include "networktables/localnetworkbackdoor.h"
#include "render/staticpropmgr.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "inetchannel.h"
#include "basis0/icommandline.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr int kMaxLanguageChars = 63;
constexpr int kMaxLanguageFileBytes = 4096;

void ReadRate() {
  char value[128] = {};
  Sys_GetRegKeyValue("Software\\Morvane\\Plexo", "Rate", value, sizeof(value), "10000");
  int nRate = 0;
  if (!CL_RateFromRegistryText(value, &nRate))
    return;
  if (ConVar *pRate = g_pCVar ? g_pCVar->FindVar("rate") : nullptr)
    pRate->SetValue(nRate);
}

void ReadLanguageConfig() {
  std::string text;
  if (g_pFullFileSystem) {
    if (FileHandle_t f = g_pFullFileSystem->Open("cfg/language.cfg", "rt", "GAME")) {
      const int nSize = std::min(int(g_pFullFileSystem->Size(f)), kMaxLanguageFileBytes);
      text.resize(size_t(std::max(nSize, 0)));
      const int nRead = g_pFullFileSystem->Read(text.data(), nSize, f);
      text.resize(size_t(std::max(nRead, 0)));
      g_pFullFileSystem->Close(f);
    }
  }
  if (ConVar *pLanguage = g_pCVar ? g_pCVar->FindVar("cl_language") : nullptr)
    pLanguage->SetValue(CL_LanguageFromConfigText(text.c_str()).c_str());
}

// Without the platform's interfaces there is no cloud to read.
void ReadCloudSettings() {
  if (ConVar *pCloud = g_pCVar ? g_pCVar->FindVar("cl_cloud_settings") : nullptr)
    pCloud->SetValue(0);
}

} // namespace

bool CL_RateFromRegistryText(const char *pText, int *pRate) {
  if (!pText || !pText[0])
    return false;
  *pRate = std::clamp(Q_atoi(pText), 1000, 30000);
  return true;
}

std::string CL_LanguageFromConfigText(const char *pText) {
  std::string kept;
  for (const char *p = pText; p && *p && int(kept.size()) < kMaxLanguageChars; ++p)
    if (isalnum(static_cast<unsigned char>(*p)))
      kept += *p;
  return kept.empty() ? "unknown" : kept;
}

void CL_StartupInit() {
  for (int i = 0; i < MAX_SPLITSCREEN_SLOTS; ++i)
    GetLocalClient(i).Clear();
  ReadRate();
  ReadLanguageConfig();
  ReadCloudSettings();
}

void CL_Init() { CL_StartupInit(); }

void CL_ResetClientWorldState() {
  CL_ApplyPureServerWhitelist(nullptr);
  StaticPropMgr()->LevelShutdown();
  if (g_ClientDLL) {
    AudioSourceCache_LevelShutdown();
    g_ClientDLL->LevelShutdown();
  }
  // The level's client entities are gone: the backdoor must not touch them.
  if (g_pLocalNetworkBackdoor)
    g_pLocalNetworkBackdoor->ResetAll();
  CL_ClearLights();
  Host_FreeStateAndWorld(false);
  Host_FreeToLowMark(false);
  GetBaseLocalClient().Clear();
}

void CL_OnSignonComplete() {
  CClientState &cl = GetBaseLocalClient();
  EngineMGui()->UpdateProgressBar(PROGRESS_SIGNONCOMPLETE);
  StaticPropMgr()->LevelInitClient();
  if (g_ClientDLL)
    g_ClientDLL->LevelInitPostEntity();
  GetTestScriptMgr()->CheckPoint("FinishedMapLoad");
  EngineMGui()->UpdateProgressBar(PROGRESS_LEVELLOADED);
  const ConVar *pDeveloper = g_pCVar ? g_pCVar->FindVar("developer") : nullptr;
  if (cl.m_NetChannel && pDeveloper && pDeveloper->GetInt() >= 1) {
    const std::string incoming = Q_pretifymem(float(cl.m_NetChannel->GetTotalData(FLOW_INCOMING)), 3);
    const std::string outgoing = Q_pretifymem(float(cl.m_NetChannel->GetTotalData(FLOW_OUTGOING)), 3);
    ConMsg("Signon traffic \"%s\":  incoming %s [%d pkts], outgoing %s [%d pkts]\n", cl.m_NetChannel->GetName(),
           incoming.c_str(), cl.m_NetChannel->GetTotalPackets(FLOW_INCOMING), outgoing.c_str(),
           cl.m_NetChannel->GetTotalPackets(FLOW_OUTGOING));
  }
  SCR_EndLoadingPlaque();
  COM_TimestampedLog("*** Map Load Complete");
  if (CommandLine()->FindParm("-profilemapload"))
    Cbuf_AddText(GetActiveSplitScreenSlot(), "quit\n");
}
