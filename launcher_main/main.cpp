// The game executable: finds the launcher library beside it in bin/ and
// hands control to its LauncherMain. The launcher's result is the exit code.
#include "os/os_module.h"
#include "os/os_process.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using LauncherMainFn = int (*)(void *instance, void *prevInstance, const char *cmdLine, int cmdShow);

// The exit code of a start that did not happen, the launcher's own for one:
// a failure must not read as a success to the shell that started us.
constexpr int kFailedStart = -1;

int main(int argc, char **argv) {
  const char *exe = os::ExecutablePath();
  if (!*exe) {
    os::MessageBox("Launcher Error", "Failed calling GetModuleFileName");
    return kFailedStart;
  }
  // The root folder is the executable's own, whatever the working directory.
  std::string root(exe);
  root.erase(root.rfind('/') + 1);
  if (!root.empty() && (root.back() == '/' || root.back() == '\\'))
    root.pop_back();

  // bin/ first on PATH, for tools the modules may start.
  const char *oldPath = getenv("PATH");
  std::string path = root + "/bin/:" + (oldPath ? oldPath : "");
  setenv("PATH", path.c_str(), 1);

  std::string launcher = root + "/bin/launcher.dll";
  void *module = os::LoadModule(launcher.c_str());
  if (!module) {
    char text[1024];
    snprintf(text, sizeof(text), "Failed to load the launcher DLL:\n\n%s", os::LastModuleError());
    os::MessageBox("Launcher Error", text);
    return kFailedStart;
  }
  auto launcherMain = reinterpret_cast<LauncherMainFn>(os::GetModuleSymbol(module, "LauncherMain"));
  if (!launcherMain) {
    os::MessageBox("Launcher Error", "The launcher DLL has no LauncherMain entry.");
    return kFailedStart;
  }
  std::string cmdLine = os::JoinCommandLine(argc, argv);
  return launcherMain(nullptr, nullptr, cmdLine.c_str(), 0);
}
