// The game-event manager's diagnostics. The manager reads the variables and
// prints the statistics; "TransmitEvents" is hidden from the console (only
// the engine sends it) and runs the not-built handler.
#include "gameevent_cvars.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "console/cmd_notbuilt.h"
#include "gameeventmanager.h"

ConVar net_showevents("net_showevents", "0", 0, "Dump game events to console (1=client only, 2=all).");
ConVar net_showeventlisteners("net_showeventlisteners", "0", 0, "Show listening addition/removals");
ConVar display_game_events("display_game_events", "0", FCVAR_CHEAT);

namespace {

void DumpEventStats_f(const CCommand &) { g_GameEventManager.DumpEventNetworkStats(); }

ConCommand s_DumpEventStats("net_dumpeventstats", DumpEventStats_f,
                            "Dumps out a report of game event network usage");
ConCommand s_TransmitEvents("TransmitEvents", Cmd_NotBuilt_f, "Transmits Game Events to <address:port>",
                            FCVAR_NOCONSOLE);

} // namespace
