// The engine API's main loop: one pass of the message pump, then one engine
// frame, until the engine quits. There is no level editor on this platform,
// so only the plain pump exists.
#include "host/engine.h"
#include "video/igame.h"
#include "sys_engineapi.h"

namespace {

// Window events reach the main window object through its own layer; the
// pump only hands the queued input events to the engine.
void PumpMessages() {
  if (g_pGame)
    g_pGame->DispatchInputEvents();
}

} // namespace

bool CEngineAPI::MainLoop() { return Engine_MainLoop(PumpMessages); }
