// The dedicated-server program: runs a game's server without a window, its
// console on the terminal. It takes the game executable's command line
// (-game <folder>, -port <n>, +map <name> and other +commands), loads the
// engine and the outside modules from bin/ beside it and drives the engine's
// dedicated-server entry. Exit code 0 after a server that ran and quit; -1
// (255), as the game's, when the server could not start.
#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "dedicated_group.h"
#include "os/os_cwd.h"
#include "os/os_module.h"
#include "os/os_process.h"
#include "os/os_signals.h"

#include <string>

namespace {

constexpr int kFailedStart = -1;
// The suffix that tells this program's name from the game executable's.
constexpr const char *kDedicatedSuffix = "_ds";

// The game folder named by the program's own name, as the game executable's
// name names it: "marrowfen_ds.x86_64" runs "marrowfen".
std::string GameFromProgramName(const char *pExecutablePath) {
  std::string name = pExecutablePath;
  name.erase(0, name.rfind('/') + 1);
  name.erase(name.find('.') == std::string::npos ? name.size() : name.find('.'));
  const size_t nSuffix = Q_strlen(kDedicatedSuffix);
  if (name.size() > nSuffix && name.compare(name.size() - nSuffix, nSuffix, kDedicatedSuffix) == 0)
    name.erase(name.size() - nSuffix);
  return name;
}

} // namespace

int main(int argc, char **argv) {
  const std::string commandLine = os::JoinCommandLine(argc, argv);
  CommandLine()->CreateCmdLine(commandLine.c_str());
  // The console's break keys end the server at once, as the game's do in
  // text mode.
  os::InstallConsoleSignalHandlers();

  const std::string baseDirectory = os::RootDir();
  if (!CommandLine()->FindParm("-game"))
    CommandLine()->AppendParm("-game", GameFromProgramName(os::ExecutablePath()).c_str());
  const std::string game = CommandLine()->ParmValue("-game", "");
  const std::string defaultGame = CommandLine()->ParmValue("-defaultgamedir", "gv2");
  // Relative paths the engine or a game library opens start at the root.
  os::SetWorkingDirectory(baseDirectory.c_str());

  CDedicatedAppSystemGroup serverGroup(baseDirectory.c_str(), game.c_str(), defaultGame.c_str());
  CPlexoApplication application(&serverGroup);
  const int nResult = application.Run();
  return nResult == CDedicatedAppSystemGroup::kServerRan ? 0 : kFailedStart;
}
