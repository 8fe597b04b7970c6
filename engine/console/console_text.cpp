// The text console of a game started headless: the console's text on
// standard output, and the command lines typed or piped on standard input
// run as console commands. A dedicated server has its own program's console,
// which takes its input at the same point of the host frame.
#include "console.h"
#include "console_local.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "cmd.h"
#include "engine_dll/sys_dedicatedapi.h"
#include "ui/enginemgui.h"
#include "host/host.h"
#include "icvar.h"
#include "textconsole/textconsole.h"

#include <string>

namespace {

bool s_bActive = false;
bool s_bQuitQueued = false;

// One for the process, kept across the launcher's passes: standard input has
// one reader, and a line half read at a restart keeps its start.
CTextConsole &TextConsole() {
  static CTextConsole s_Console;
  return s_Console;
}

void RunLine(void *, const char *pLine) {
  std::string text(pLine);
  text += '\n';
  Cbuf_AddText(GetActiveSplitScreenSlot(), text.c_str());
}

} // namespace

void Con_StartTextConsole() {
  if (s_bActive || !g_pCVar || Host_IsDedicatedServer() || !CommandLine()->FindParm("-textmode"))
    return;
  g_pCVar->InstallConsoleDisplayFunc(&TextConsole());
  s_bActive = true;
}

void Con_StopTextConsole() {
  if (!s_bActive)
    return;
  if (g_pCVar)
    g_pCVar->RemoveConsoleDisplayFunc(&TextConsole());
  s_bActive = false;
}

bool Con_HasTextConsole() { return s_bActive; }

void Con_PumpTextConsole() {
  if (DedicatedServer_HasConsole()) {
    DedicatedExports()->ProcessConsoleInput();
    return;
  }
  if (!s_bActive)
    return;
  // A pipe that ends leaves the game running, as it was started; a user who
  // ends a terminal's input means to leave.
  if (TextConsole().PollInput(RunLine, nullptr) == CTextConsole::INPUT_ENDED_BY_USER && !s_bQuitQueued) {
    s_bQuitQueued = true;
    Cbuf_AddText(GetActiveSplitScreenSlot(), "quit\n");
  }
}
