// The game-event manager's diagnostics. The manager reads the variables and
// prints the statistics; "TransmitEvents" (hidden from the console: only the
// engine sends it) points the event transmitter at an address.
#include "gameevent_cvars.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "gameeventmanager.h"

ConVar net_showevents("net_showevents", "0", 0, "Dump game events to console (1=client only, 2=all).");
ConVar net_showeventlisteners("net_showeventlisteners", "0", 0, "Show listening addition/removals");
ConVar display_game_events("display_game_events", "0", FCVAR_CHEAT);

namespace {

void DumpEventStats_f(const CCommand &) { g_GameEventManager.DumpEventNetworkStats(); }

ConCommand s_DumpEventStats("net_dumpeventstats", DumpEventStats_f,
                            "Dumps out a report of game event network usage");
// The address is the whole text after the command: the tokenizer splits
// "address:port" at the colon.
void TransmitEvents_f(const CCommand &args) {
  const char *pAddress = args.ArgC() > 1 ? args.ArgS() : nullptr;
  if (GameEventTransmitter_SetAddress(pAddress))
    ConMsg("SUCCESS! address and port is now set to: %s\n", pAddress);
  else if (!pAddress)
    ConMsg("No address and port passed in.\n");
  else
    ConMsg("Invalid address or port: %s\n", pAddress);
}

ConCommand s_TransmitEvents("TransmitEvents", TransmitEvents_f, "Transmits Game Events to <address:port>",
                            FCVAR_NOCONSOLE);

} // namespace
