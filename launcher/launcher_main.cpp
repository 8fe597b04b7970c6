// The launcher's exported entry. It takes the process command line and, for
// now, reports that the launcher is running; the application group that
// starts the engine is built on top of this entry.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"

DLL_EXPORT int LauncherMain(void *hInstance, void *hPrevInstance, const char *lpCmdLine, int nCmdShow) {
  CommandLine()->CreateCmdLine(lpCmdLine);
  Msg("Launcher: started with \"%s\"\n", CommandLine()->GetCmdLine());
  return 0;
}
