#include "launcher_instance.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "launcher_cmdline.h"
#include "os/os_instance.h"
#include "os/os_process.h"

#include <cstdlib>

namespace {

// The engine's main window class: a running engine listens under it.
constexpr const char *kEngineWindowClass = "Morvane001";
constexpr const char *kSingleInstanceName = "gv2_singleton_mutex";

bool g_bOwnsSingleInstance = false;

int HandOverCommandLine() {
  std::string text = LauncherCmdLine_BuildForwardedCommand();
  // The terminating zero travels too, as the receiver expects a C text.
  os::CopyDataResult result =
      os::SendCopyData(kEngineWindowClass, text.c_str(), static_cast<uint32_t>(text.size() + 1));
  if (result == os::COPYDATA_ACCEPTED)
    return 0;
  if (result == os::COPYDATA_NO_RECEIVER) {
    os::MessageBox("Quarn Engine Not Running", "The modified entity keyvalues could not be sent to the Quarn "
                                               "Engine because the engine does not appear to be running.");
  } else {
    os::MessageBox(
        "Quarn Engine Declined Request",
        "The Quarn Engine was found running, but did not accept the request to load a savegame. It "
        "may be an old version of the engine that does not support this functionality.");
  }
  return -1;
}

} // namespace

bool Launcher_CheckSingleInstance(int *pExitCode) {
  switch (os::AcquireSingleInstanceLock(kSingleInstanceName)) {
  case os::INSTANCE_LOCK_ACQUIRED:
    g_bOwnsSingleInstance = true;
    return true;
  case os::INSTANCE_LOCK_UNAVAILABLE:
    // A lock that cannot be had must not keep the game from starting: only
    // the guard against a second instance is lost.
    Warning("The single-instance lock %s cannot be used (not this user's own file, or it cannot be made); "
            "starting without it.\n",
            os::SingleInstanceLockPath(kSingleInstanceName).c_str());
    return true;
  case os::INSTANCE_LOCK_HELD:
    break;
  }
  if (getenv("VPROJECT") && CommandLine()->FindParm("-allowmultiple"))
    return true;
  if (!CommandLine()->FindParm("-hijack")) {
    os::MessageBox("Quarn - Warning", "Only one instance of the game can be running at one time.");
    *pExitCode = -1;
    return false;
  }
  *pExitCode = HandOverCommandLine();
  return false;
}

void Launcher_ReleaseSingleInstance() {
  if (!g_bOwnsSingleInstance)
    return;
  os::ReleaseSingleInstanceLock();
  g_bOwnsSingleInstance = false;
}
