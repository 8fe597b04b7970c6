// The host's start-up and shutdown: the engine's services in their fixed
// order, each step announced to the start-up step tracker.
#include "host.h"

#include "audio/sound.h"
#include "audio/voice.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "client/cl_devshots.h"
#include "client/cl_dll.h"
#include "console/cmd.h"
#include "cmodel/cmodel.h"
#include "common.h"
#include "console/console.h"
#include "console/cvar.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"
#include "host_local.h"
#include "sys.h"
#include "host_neighbours.h"
#include "hunk.h"
#include "icvar.h"
#include "console/keys.h"
#include "mstdlib/jobthread.h"
#include "mstdlib/random.h"
#include "render/staticpropmgr.h"
#include "net/net.h"
#include "net/net_socketmgr.h"
#include "networktables/dt_instrumentation.h"
#include "saverestore/saverestore_iface.h"
#include "tracestartup.h"

#include <cmath>
#include <cstring>

HostStatus_t g_HostStatus;

bool Host_IsInitialized() { return host_initialized; }
bool Host_IsDedicatedServer() { return g_HostStatus.bDedicated; }
bool Host_IsLowViolence() { return g_HostStatus.bLowViolence; }

namespace {

constexpr int TRACE_ROW = 0;

void Trace(const char *pInit, const char *pShutdown) { TraceInit(pInit, pShutdown, TRACE_ROW); }
void TraceDown(const char *pShutdown) { TraceShutdown(pShutdown, TRACE_ROW); }

// Host filters: nothing to filter in this system.
void Filter_Init() {}
void Filter_Shutdown() {}

void SetConVar(const char *pName, int nValue) {
  ConVarRef var(pName, true);
  if (var.IsValid())
    var.SetValue(nValue);
}

void PrintProcessorLine() {
  const CPUInformation &cpu = GetCPUInformation();
  double flFrequency = double(cpu.m_Speed) * 0.000001;
  const char *pUnit = "Mhz";
  if (flFrequency > 1000.0) {
    flFrequency *= 0.001;
    pUnit = "Ghz";
  }
  char features[256];
  Q_snprintf(features, sizeof(features), "%s ", cpu.m_szProcessorBrand ? cpu.m_szProcessorBrand : "");
  // The math library uses every feature it finds.
  struct {
    bool bPresent;
    const char *pUsed;
  } const kUsable[] = {{cpu.m_bSSE, "SSE "}, {cpu.m_bSSE2, "SSE2 "}, {cpu.m_bMMX, "MMX "}};
  for (const auto &feature : kUsable)
    if (feature.bPresent)
      Q_strncat(features, feature.pUsed, sizeof(features));
  if (cpu.m_bRDTSC)
    Q_strncat(features, "RDTSC ", sizeof(features));
  if (cpu.m_bCMOV)
    Q_strncat(features, "CMOV ", sizeof(features));
  if (cpu.m_bFCMOV)
    Q_strncat(features, "FCMOV ", sizeof(features));
  const int nLen = Q_strlen(features);
  if (nLen > 0)
    features[nLen - 1] = '\0';
  if (cpu.m_nLogicalProcessors == 1) {
    DevMsg("1 CPU, Frequency: %.01f %s,  Features: %s\n", flFrequency, pUnit, features);
    return;
  }
  char physical[32] = "";
  if (cpu.m_nPhysicalProcessors != cpu.m_nLogicalProcessors)
    Q_snprintf(physical, sizeof(physical), " (%i physical)", cpu.m_nPhysicalProcessors);
  DevMsg("%i CPUs%s, Frequency: %.01f %s,  Features: %s\n", cpu.m_nLogicalProcessors, physical, flFrequency,
         pUnit, features);
}

bool RegistryMarksLowViolence(const char *pSubKey) {
  for (const char *pValue : {"User Token 2", "User Token 3"}) {
    char value[256];
    Sys_GetRegKeyValue(pSubKey, pValue, value, sizeof(value), "");
    if (value[0])
      return true;
  }
  return false;
}

} // namespace

void Host_GameSettingsKey(const char *pGameDir, char *pKey, int nKeySize) {
  // The game folder is held with a trailing separator; its name is the
  // component before it.
  char gameDir[260];
  Q_strncpy(gameDir, pGameDir, sizeof(gameDir));
  Q_StripTrailingSlash(gameDir);
  Q_snprintf(pKey, nKeySize, "Software\\Morvane\\%s\\%s\\Settings", "Quarn", V_UnqualifiedFileName(gameDir));
}

namespace {

void ApplyLowViolenceRule() {
  char key[512];
  Q_snprintf(key, sizeof(key), "Software\\Morvane\\%s\\Settings", "Quarn");
  bool bRegistryMark = RegistryMarksLowViolence(key);
  char gameDir[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));
  Host_GameSettingsKey(gameDir, key, sizeof(key));
  bRegistryMark = RegistryMarksLowViolence(key) || bRegistryMark;
  g_HostStatus.bLowViolence =
      bRegistryMark || CL_PlatformUserLowViolence() || CommandLine()->FindParm("-lv") != 0;
  if (bRegistryMark) {
    for (const char *pName : {"violence_hblood", "violence_hgibs", "violence_ablood", "violence_agibs"})
      SetConVar(pName, 0);
  }
}

void SeedRandom() {
  const float flTime = float(std::fabs(Plat_FloatTime()));
  int nSeed;
  static_assert(sizeof(nSeed) == sizeof(flTime));
  memcpy(&nSeed, &flTime, sizeof(nSeed));
  RandomSeed(nSeed);
  DevMsg("Seeded random number generator @ %d ( %.3f )\n", nSeed, flTime);
}

void StartCoreServices() {
  Trace("Con_Init()", "Con_Shutdown()");
  Con_Init();
  Trace("Memory_Init()", "Memory_Shutdown()");
  Memory_Init();
  Trace("Cbuf_Init()", "Cbuf_Shutdown()");
  Cbuf_Init();
  Trace("Cmd_Init()", "Cmd_Shutdown()");
  Cmd_Init();
  Trace("g_pCVar->Init()", "g_pCVar->Shutdown()");
  g_pCVar->Init();
  Trace("V_Init()", "V_Shutdown()");
  V_Init();
  Trace("COM_Init()", "COM_Shutdown()");
  COM_Init();
  Trace("saverestore->Init()", "saverestore->Shutdown()");
  if (saverestore)
    saverestore->Init();
  Trace("Filter_Init()", "Filter_Shutdown()");
  Filter_Init();
  Trace("InitMixerControls()", "ShutdownMixerControls()");
  InitMixerControls();
  Trace("Key_Init()", "Key_Shutdown()");
  Key_Init();
}

void StartNetworkAndServer(bool bDedicated) {
  Trace("g_pPlexoSocketMgr->Init()", "g_pPlexoSocketMgr->Shutdown()");
  g_pPlexoSocketMgr->Init();
  Trace("NET_Init( bDedicated )", "NET_Shutdown()");
  NET_Init(bDedicated);
  Trace("g_GameEventManager.Init()", "g_GameEventManager.Shutdown()");
  SV_GameEventManagerInit();
  Trace("sv.Init( bDedicated )", "sv.Shutdown()");
  SV_Init(bDedicated);
  if (!CommandLine()->FindParm("-nogamedll"))
    SV_InitGameDLL();
  Trace("g_pMaster->Init()", "g_pMaster->Shutdown()");
  SV_MasterInit();
  Trace("g_Log.Init()", "g_Log.Shutdown()");
  SV_LogInit();
  Trace("GVTV_Init()", "GVTV_Shutdown()");
  GVTV_Init();
}

void StartRendering(bool bDedicated) {
  if (!bDedicated) {
    Trace("CL_Init()", "CL_Shutdown()");
    CL_Init();
  }
  Trace("InitSurfaceSys()", "ShutdownSurfaceSys()");
  InitSurfaceSys();
  Trace("modelloader->Init()", "modelloader->Shutdown()");
  ModelLoader_Init();
  Trace("StaticPropMgr()->Init()", "StaticPropMgr()->Shutdown()");
  StaticPropMgr()->Init();
  Trace("InitMeshRender()", "ShutdownMeshRender()");
  InitMeshRender();
  if (!bDedicated) {
    Trace("EngineMGui()->Init()", "EngineMGui()->Shutdown()");
    EngineMGui_Init();
    Trace("TextMessageInit()", "TextMessageShutdown()");
    TextMessageInit();
    Trace("ClientDLL_Init()", "ClientDLL_Shutdown()");
    ClientDLL_Init();
    Trace("SCR_Init()", "SCR_Shutdown()");
    SCR_Init();
    Trace("R_Init()", "R_Shutdown()");
    R_Init();
  }
  Trace("Decal_Init()", "Decal_Shutdown()");
  Decal_Init();
}

} // namespace

void Host_Init(bool bDedicated) {
  g_HostStatus = HostStatus_t();
  g_HostStatus.bDedicated = bDedicated;
  g_HostStatus.bPME = CommandLine()->FindParm("-pme") != 0;

  ThreadPoolStartParams_t params;
  params.nThreads = -1;
  params.nThreadsMin = bDedicated ? 2 : 1;
  params.nStackSize = -1;
  params.iThreadPriority = INT16_MIN;
  g_pThreadPool->Start(params);

  host_state.interval_per_tick = 1.0f / 60.0f;
  InstallBitBufErrorHandler();
  Cvar_InstallGlobalChangeCallback();

  StartCoreServices();

  if (CommandLine()->FindParm("-dev") ||
      (CommandLine()->FindParm("-allowdebug") && !CommandLine()->FindParm("-nodev"))) {
    SetConVar("sv_cheats", 1);
    SetConVar("developer", 1);
  }
  SeedRandom();

  StartNetworkAndServer(bDedicated);
  ApplyLowViolenceRule();
  StartRendering(bDedicated);

  g_HostStatus.bConfigLoaded[0] = false;
  Host_ReadConfiguration(-1);

  Trace("S_Init()", "S_Shutdown()");
  S_Init();

  Cbuf_AddText(0, "exec morvane.rc\n");
  if (g_pFullFileSystem && g_pFullFileSystem->FileExists("//mod/cfg/modsettings.cfg"))
    Cbuf_AddText(0, "exec modsettings.cfg mod\n");

  PrintProcessorLine();

  Hunk_AllocName(0, "-HOST_HUNKLEVEL-");
  g_HostStatus.nHunkLowMark = Hunk_UsedSize();

  Host_SetMaterialQueueing(false);
  g_HostStatus.bConfigWriteAllowed = true;
  g_HostStatus.bHeapCheck = CommandLine()->FindParm("-heapcheck") != 0;

  HostState_Init();
  host_initialized = true;
  if (CommandLine()->FindParm("-makedevshots"))
    DevShotGenerator_Start();

  SV_GameDLLPostInit();
  ToolFramework_PostInit();
  if (!bDedicated)
    EngineMGui_PostInit();

  if (CommandLine()->FindParm("-profileinit"))
    Cbuf_AddText(0, "quit\n");
}

void Host_Shutdown() {
  if (g_HostStatus.bShutdownActive) {
    Msg("Recursive shutdown!!!\n");
    return;
  }
  g_HostStatus.bShutdownActive = true;

  Host_WriteConfiguration(-1, "config.cfg");
  Host_Disconnect(true);
  SCR_BlockUpdates(true);
  Voice_Deinit();
  CM_ReleaseMap();
  g_HostStatus.bConfigWriteAllowed = false;

  if (!g_HostStatus.bDedicated) {
    TraceDown("Decal_Shutdown()");
    Decal_Shutdown();
    TraceDown("R_Shutdown()");
    R_Shutdown();
    TraceDown("SCR_Shutdown()");
    SCR_Shutdown();
    TraceDown("ClientDLL_Shutdown()");
    ClientDLL_Shutdown();
    TraceDown("TextMessageShutdown()");
    TextMessageShutdown();
    TraceDown("EngineMGui()->Shutdown()");
    EngineMGui_Shutdown();
    TraceDown("S_Shutdown()");
    S_Shutdown();
    TraceDown("StaticPropMgr()->Shutdown()");
    StaticPropMgr()->Shutdown();
    TraceDown("modelloader->Shutdown()");
    ModelLoader_Shutdown();
    TraceDown("ShutdownMeshRender()");
    ShutdownMeshRender();
    TraceDown("ShutdownSurfaceSys()");
    ShutdownSurfaceSys();
    TraceDown("CL_Shutdown()");
    CL_Shutdown();
  } else {
    TraceDown("S_Shutdown()");
    S_Shutdown();
    TraceDown("Decal_Shutdown()");
    Decal_Shutdown();
    TraceDown("modelloader->Shutdown()");
    ModelLoader_Shutdown();
    TraceDown("ShutdownMeshRender()");
    ShutdownMeshRender();
    TraceDown("StaticPropMgr()->Shutdown()");
    StaticPropMgr()->Shutdown();
    TraceDown("ShutdownSurfaceSys()");
    ShutdownSurfaceSys();
  }

  TraceDown("GVTV_Shutdown()");
  GVTV_Shutdown();
  TraceDown("g_Log.Shutdown()");
  SV_LogShutdown();
  TraceDown("g_GameEventManager.Shutdown()");
  SV_GameEventManagerShutdown();
  TraceDown("g_pMaster->Shutdown()");
  SV_MasterShutdown();
  // The start-up traces no step for the platform API context, so its
  // shutdown is not traced either: the list would report it as missing.
  if (!g_HostStatus.bDedicated)
    Plexo3Client_Shutdown();
  TraceDown("sv.Shutdown()");
  SV_Shutdown();
  SV_ShutdownGameLibrary();
  TraceDown("NET_Shutdown()");
  NET_Shutdown();
  TraceDown("g_pPlexoSocketMgr->Shutdown()");
  g_pPlexoSocketMgr->Shutdown();
  TraceDown("Key_Shutdown()");
  Key_Shutdown();
  TraceDown("ShutdownMixerControls()");
  ShutdownMixerControls();
  TraceDown("Filter_Shutdown()");
  Filter_Shutdown();
  TraceDown("saverestore->Shutdown()");
  if (saverestore)
    saverestore->Shutdown();
  // The tokenizer's break set holds nothing to free.
  TraceDown("COM_Shutdown()");
  TraceDown("V_Shutdown()");
  V_Shutdown();
  TraceDown("g_pCVar->Shutdown()");
  g_pCVar->Shutdown();
  TraceDown("Cmd_Shutdown()");
  Cmd_Shutdown();
  // The command buffers are static and hold nothing to free.
  TraceDown("Cbuf_Shutdown()");
  TraceDown("Con_Shutdown()");
  Con_Shutdown();
  TraceDown("Memory_Shutdown()");
  Memory_Shutdown();

  g_pThreadPool->Stop();
  ClientDTI_Stop(); // writes the statistics when -dti started them
  Cvar_RemoveGlobalChangeCallback();
  host_initialized = false;
}
