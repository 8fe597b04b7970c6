// LauncherMain, the launcher library's entry: prepares the command line and
// the base folder, keeps one game instance, then runs the platform
// application around a fresh launcher group until the engine stops asking
// for a restart.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis1/strtools.h"
#include "engine_launcher_api.h"
#include "launcher_cmdline.h"
#include "launcher_instance.h"
#include "launcher/reslistgenerator.h"
#include "launcher_local.h"
#include "launcher_logging.h"
#include "mstdlib/jobthread.h"
#include "os/os_cwd.h"
#include "os/os_module.h"
#include "os/os_path.h"
#include "os/os_process.h"
#include "os/os_registry.h"
#include "os/os_signals.h"
#include "quarnappsystemgroup.h"

#include <cctype>

namespace {

void *g_pAppInstance = nullptr;
char g_BaseDirectory[260];
bool g_bTextMode = false;

constexpr const char *kRelaunchKey = "Software\\Morvane\\Quarn";

// The launcher's result for a start that did not happen, as for a refused
// second instance.
constexpr int kFailedStart = -1;

void SetupBaseDirectory() {
  Q_strncpy(g_BaseDirectory, os::ExecutablePath(), sizeof(g_BaseDirectory));
  char *pSlash = strrchr(g_BaseDirectory, '/');
  if (pSlash)
    pSlash[1] = '\0';
  int nLen = Q_strlen(g_BaseDirectory);
  if (nLen > 0 && (g_BaseDirectory[nLen - 1] == '/' || g_BaseDirectory[nLen - 1] == '\\'))
    g_BaseDirectory[nLen - 1] = '\0';
  if (const char *pBaseDir = CommandLine()->ParmValue("-basedir"))
    Q_strncpy(g_BaseDirectory, pBaseDir, sizeof(g_BaseDirectory));
  for (char *p = g_BaseDirectory; *p; ++p)
    *p = *p == '/' ? '\\' : static_cast<char>(tolower(static_cast<unsigned char>(*p)));
}

// Runs passes until the engine stops asking for a restart and the
// resource-list generator wants no further cycle. True when the last pass
// ran the engine to its end; false when its start failed, which the groups
// have already reported.
bool RunPasses() {
  bool bRestart;
  int nRetVal;
  do {
    CQuarnAppSystemGroup launcherGroup;
    CPlexoApplication application(&launcherGroup);
    nRetVal = application.Run();
    bRestart = nRetVal == RUN_RESTART;
    // Another pass reads the video settings the engine saved, not the
    // switches of the first start; a generator's pass keeps the line.
    if (bRestart)
      LauncherCmdLine_RemoveVideoSwitches();
    else
      bRestart = reslistgenerator()->ShouldContinue();
  } while (bRestart);
  return nRetVal == RUN_OK || nRetVal == RUN_RESTART;
}

// The engine may leave an address to open after the game ends. Opening it
// would hand an outside program whatever the registry holds, so it is only
// logged, and removed so that it is reported once.
void HandleRelaunchURL() {
  char url[260];
  if (!os::RegistryGetString(kRelaunchKey, "Relaunch URL", url, sizeof(url)))
    return;
  os::RegistryDeleteValue(kRelaunchKey, "Relaunch URL");
  Msg("Relaunch URL left by the engine (not opened): %s\n", url);
}

} // namespace

void *GetAppInstance() { return g_pAppInstance; }
const char *GetBaseDirectory() { return g_BaseDirectory; }
bool IsTextMode() { return g_bTextMode; }

DLL_EXPORT int LauncherMain(void *hInstance, void *hPrevInstance, const char *lpCmdLine, int nCmdShow) {
  g_pAppInstance = hInstance;
  Launcher_RegisterLoggingListener();
  CommandLine()->CreateCmdLine(lpCmdLine);
  SetupBaseDirectory();

  LauncherCmdLine_GameFromExecutable(LauncherCmdLine_ExecutableName(os::ExecutablePath()).c_str());
  LauncherCmdLine_MotionControllerVariant();
  if (CommandLine()->FindParm("-tslist")) {
    // basis0 has no list or queue self-tests yet; the thread pool's runs.
    DevMsg("Running Thread Pool tests\n");
    RunThreadPoolTests();
  }
  LauncherCmdLine_RemoveDuplicateGame();

  if (CommandLine()->FindParm("-textmode")) {
    // The text console: its break keys end the process at once.
    g_bTextMode = true;
    os::InstallConsoleSignalHandlers();
  } else {
    int nExitCode = 0;
    if (!Launcher_CheckSingleInstance(&nExitCode))
      return nExitCode;
  }

  if (CommandLine()->FindParm("-low"))
    os::SetProcessPriority(os::PRIORITY_IDLE);
  else if (CommandLine()->FindParm("-high"))
    os::SetProcessPriority(os::PRIORITY_HIGH);

  if (!os::SetWorkingDirectory(g_BaseDirectory)) {
    char shown[sizeof(g_BaseDirectory)];
    os::PathForDisplay(g_BaseDirectory, shown, sizeof(shown));
    Warning("Unable to change to the base folder %s\n", shown);
  }

  if (CommandLine()->FindParm("-buildcubemaps")) {
    CommandLine()->AppendParm("-nosound", nullptr);
    CommandLine()->AppendParm("-noasync", nullptr);
  }

  // A start that failed is not reported to the shell as a success.
  const bool bRan = RunPasses();

  Launcher_ReleaseSingleInstance();
  HandleRelaunchURL();
  return bRan ? 0 : kFailedStart;
}
