// The game server's console commands that still wait for their parts:
// the bug reporter. Until it is built its commands run the not-built
// handler.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"

namespace {

#define SERVER_COMMAND(name, help) ConCommand s_##name(#name, Cmd_NotBuilt_f, help)
#define SERVER_COMMAND_FLAGS(name, help, flags) ConCommand s_##name(#name, Cmd_NotBuilt_f, help, flags)

// Bug reporter.
SERVER_COMMAND(_bugreporter_restart, "Restarts bug reporter .dll");
SERVER_COMMAND_FLAGS(bug, "Show the bug reporting UI.", FCVAR_DONTRECORD);

} // namespace
