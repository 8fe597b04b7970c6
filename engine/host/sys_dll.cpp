// Start and stop of the engine's own systems, the engine-wide values the
// system layer keeps, console and debugger output.
#include "sys.h"
#include "sys_local.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/logging.h"
#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "basis1/filelogginglistener.h"
#include "basis1/strtools.h"
#include "host.h"
#include "server/sv_random.h"
#include "tracestartup.h"
#include "host_cvars.h"
#include "mapreslistgenerator.h"
#include "mathlib/mathlib_init.h"

#include <cstdarg>
#include <cstdio>

bool host_initialized = false;

namespace {

bool s_bTextMode = false;
bool s_bIsDedicated = false;
void *s_hMainWindow = nullptr;
char s_szBaseDir[256];

CFileLoggingListener s_FileLoggingListener;

// "developer" opens the developer channels: level 1 the plain ones, level 2
// the verbose ones too; otherwise they show errors only.
void DeveloperChanged(IConVar *, const char *, float) {
  const int nLevel = developer.GetInt();
  LoggingSystem_SetChannelSpewLevelByTag("Developer", nLevel >= 1 ? LS_MESSAGE : LS_ERROR);
  LoggingSystem_SetChannelSpewLevelByTag("DeveloperVerbose", nLevel >= 2 ? LS_MESSAGE : LS_ERROR);
}

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CFileLoggingListener, IFileLoggingListener,
                                  FILELOGGINGLISTENER_INTERFACE_VERSION, s_FileLoggingListener);

bool Sys_IsTextMode() { return s_bTextMode; }
void Sys_SetTextMode(bool bTextMode) { s_bTextMode = bTextMode; }
const char *Sys_GetBaseDir() { return s_szBaseDir; }

void Sys_SetBaseDir(const char *pBaseDir) {
  Q_strncpy(s_szBaseDir, pBaseDir ? pBaseDir : "", sizeof(s_szBaseDir));
  for (char *p = s_szBaseDir; *p; ++p) {
    if (*p == '/')
      *p = '\\';
  }
}

CFileLoggingListener &Sys_GetFileLoggingListener() { return s_FileLoggingListener; }

bool Sys_Init(CreateInterfaceFn factory, const char *pBaseDir, void *hWnd, bool bIsDedicated) {
  MathLib_Init(2.2f, 2.2f, 0.0f, 2);

  LoggingSystem_SetChannelSpewLevelByTag("Console", LS_MESSAGE);
  LoggingSystem_PushLoggingState();
  LoggingSystem_RegisterLoggingListener(Sys_GetConsoleLoggingListener());
  LoggingSystem_RegisterLoggingListener(&s_FileLoggingListener);

  developer.InstallChangeCallback(DeveloperChanged, true);

  host_initialized = false;
  s_hMainWindow = hWnd;
  s_bIsDedicated = bIsDedicated;
  s_bTextMode = bIsDedicated;
  Sys_ClearModInfo();
  Sys_SetBaseDir(pBaseDir);

  TraceInit("Sys_Init()", "Sys_Shutdown()", 0);
  SV_SeedRandom(CommandLine()->FindParm("-random_invariant") != 0);

  TraceInit("Sys_InitMemory()", "Sys_ShutdownMemory()", 0);
  Sys_InitMemory();

  TraceInit("Host_Init( s_bIsDedicated )", "Host_Shutdown()", 0);
  Host_Init(s_bIsDedicated);
  if (!host_initialized)
    return false;

  TraceInit("Sys_InitAuthentication()", "Sys_ShutdownAuthentication()", 0);
  MapReslistGenerator_Start();
  return true;
}

void Sys_Shutdown() {
  TraceShutdown("Sys_ShutdownAuthentication()", 0);
  TraceShutdown("Host_Shutdown()", 0);
  Host_Shutdown();
  TraceShutdown("Sys_ShutdownMemory()", 0);
  Sys_ShutdownMemory();
  TraceShutdown("Sys_Shutdown()", 0);
  developer.UninstallChangeCallback(DeveloperChanged);
  LoggingSystem_PopLoggingState();
}

void Sys_Printf(const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);

  if (developer.GetInt()) {
    // basis0's debugger output takes UTF-8 as it is.
    Plat_DebugString(text);
    ThreadSleep(0);
  }
  if (s_bTextMode)
    printf("%s", text);
}

bool Sys_MessageBox(const char *pText, const char *pCaption, bool bWithCancel) {
  // Boxes only inform here: nothing can be pressed, so the answer is OK.
  Plat_MessageBox(pCaption, pText);
  return true;
}

void Sys_Sleep(int nMilliseconds) { ThreadSleep(nMilliseconds > 0 ? unsigned(nMilliseconds) : 0u); }
