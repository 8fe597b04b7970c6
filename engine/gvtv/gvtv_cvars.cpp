// The broadcast relay's console variables and commands (see gvtv_cvars.h).
// The commands act on the relay server and its client; until those exist
// they run the not-built handler.
#include "gvtv_cvars.h"

#include "basis1/ccommand.h"
#include "console/cmd_notbuilt.h"

ConVar tv_maxrate("tv_maxrate", "8000", 0, "Max QuarnTV spectator bandwidth rate allowed, 0 == unlimited");
ConVar tv_relaypassword("tv_relaypassword", "", FCVAR_PROTECTED | FCVAR_NOTIFY | FCVAR_DONTRECORD,
                        "QuarnTV password for relay proxies");
ConVar tv_chattimelimit("tv_chattimelimit", "8", 0, "Limits spectators to chat only every n seconds");
ConVar tv_chatgroupsize("tv_chatgroupsize", "0", 0, "Set the default chat group size");
ConVar tv_autoretry("tv_autoretry", "1", 0, "Relay proxies retry connection after network timeout");
ConVar tv_timeout("tv_timeout", "30", 0, "QuarnTV connection timeout in seconds.");
ConVar tv_snapshotrate("tv_snapshotrate", "16", 0, "Snapshots broadcasted per second");
ConVar tv_maxclients("tv_maxclients", "128", 0, "Maximum client number on QuarnTV server.", true, 0.0f, true,
                     255.0f);
ConVar tv_autorecord("tv_autorecord", "0", 0, "Automatically records all games as QuarnTV demos.");
ConVar tv_name("tv_name", "QuarnTV", 0, "QuarnTV host name", GVTV_NameChanged);
ConVar tv_password("tv_password", "", FCVAR_PROTECTED | FCVAR_NOTIFY | FCVAR_DONTRECORD,
                   "QuarnTV password for all clients");
ConVar tv_overridemaster("tv_overridemaster", "0", 0, "Overrides the QuarnTV master root address.");
ConVar tv_dispatchmode("tv_dispatchmode", "1", 0,
                       "Dispatch clients to relay proxies: 0=never, 1=if appropriate, 2=always");
ConVar tv_transmitall("tv_transmitall", "0", FCVAR_REPLICATED,
                      "Transmit all entities (not only director view)");
ConVar tv_debug("tv_debug", "0", 0, "QuarnTV debug info.");
ConVar tv_title("tv_title", "QuarnTV", 0, "Set title for QuarnTV spectator UI", GVTV_TitleChanged);
ConVar tv_deltacache("tv_deltacache", "2", 0, "Enable delta entity bit stream cache");
ConVar tv_relayvoice("tv_relayvoice", "1", 0, "Relay voice data: 0=off, 1=on");

namespace {

ConCommand s_tv_status("tv_status", Cmd_NotBuilt_f, "Show QuarnTV server status.");
ConCommand s_tv_relay("tv_relay", Cmd_NotBuilt_f, "Connect to QuarnTV server and relay broadcast.");
ConCommand s_tv_stop("tv_stop", Cmd_NotBuilt_f, "Stops the QuarnTV broadcast.");
ConCommand s_tv_retry("tv_retry", Cmd_NotBuilt_f, "Reconnects the QuarnTV relay proxy.");
ConCommand s_tv_record("tv_record", Cmd_NotBuilt_f, "Starts QuarnTV demo recording.");
ConCommand s_tv_stoprecord("tv_stoprecord", Cmd_NotBuilt_f, "Stops QuarnTV demo recording.");
ConCommand s_tv_clients("tv_clients", Cmd_NotBuilt_f, "Shows list of connected QuarnTV clients.");
ConCommand s_tv_msg("tv_msg", Cmd_NotBuilt_f, "Send a screen message to all clients.");

} // namespace
