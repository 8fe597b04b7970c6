// Fatal errors: the message goes out, the desktop comes back, and the
// process ends with exit code 100.
#include "sys.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "host.h"
#include "server/sv_random.h"
#include "tracestartup.h"
#include "engine.h"
#include "video/igame.h"
#include "video/ivideomode.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool s_bInError = false;

[[noreturn]] void FatalError(bool bWriteMiniDump, const char *pFormat, va_list args) {
  char text[1024];
  Q_vsnprintf(text, sizeof(text), pFormat, args);

  if (s_bInError) {
    // The first error is already ending the process.
    fprintf(stderr, "%s\n", text);
    fflush(stderr);
    Plat_ExitProcess(100);
  }
  s_bInError = true;

  if (Sys_IsTextMode())
    printf("%s\n", text);
  else
    Sys_Printf("%s\n", text);

  // Give the desktop back before the box.
  if (g_pVideoMode)
    g_pVideoMode->Shutdown();

  if (!CommandLine()->FindParm("-makereslists") && !CommandLine()->FindParm("-nomessagebox"))
    Sys_MessageBox(text, "Engine Error", false);

  const bool bDebugger = Plat_IsInDebugSession();
  if (bDebugger)
    Plat_DebugBreak();
  else if (bWriteMiniDump && !CommandLine()->FindParm("-nominidumps"))
    WriteMiniDump();

  host_initialized = false;
  Plat_ExitProcess(100);
}

} // namespace

bool Sys_IsInError() { return s_bInError; }

void Sys_Error(const char *pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  FatalError(true, pFormat, args);
}

void Sys_Exit(const char *pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  FatalError(false, pFormat, args);
}
