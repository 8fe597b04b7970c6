// The game server's console commands: bans, the server log, master
// servers, plugins, precache, statistics and the bug reporter. Their
// handlers belong to the parts of the game server that own each list or
// service; until a part is built its commands run the not-built handler.
#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "console/cmd_notbuilt.h"

namespace {

// "banip" is the older name of "addip" and runs the same handler.
void AddIp_f(const CCommand &args) {
  if (args.ArgC() > 0 && !Q_stricmp(args[0], "banip"))
    ConMsg("banip is deprecated; use addip instead.\n");
}

#define SERVER_COMMAND(name, help) ConCommand s_##name(#name, Cmd_NotBuilt_f, help)
#define SERVER_COMMAND_FLAGS(name, help, flags) ConCommand s_##name(#name, Cmd_NotBuilt_f, help, flags)

// Bans.
ConCommand s_addip("addip", AddIp_f, "Add an IP address to the ban list.");
ConCommand s_banip("banip", AddIp_f, "Add an IP address to the ban list.");
SERVER_COMMAND(removeip, "Remove an IP address from the ban list.");
SERVER_COMMAND(listip, "List IP addresses on the ban list.");
SERVER_COMMAND(writeip, "Save the ban list to banned_ip.cfg.");
SERVER_COMMAND(writeid, "Writes a list of permanently-banned user IDs to banned_user.cfg.");
SERVER_COMMAND(removeid, "Remove a user ID from the ban list.");
SERVER_COMMAND(listid, "Lists banned users.");
SERVER_COMMAND(banid, "Add a user ID to the ban list.");

// Server log.
SERVER_COMMAND(log, "Enables logging to file, console, and udp < on | off >.");
SERVER_COMMAND(logaddress_add, "Set address and port for remote host <ip:port>.");
SERVER_COMMAND(logaddress_delall, "Remove all udp addresses being logged to");
SERVER_COMMAND(logaddress_del, "Remove address and port for remote host <ip:port>.");
SERVER_COMMAND(logaddress_list, "List all addresses currently being used by logaddress.");

// Shutdown and master servers.
SERVER_COMMAND(setmaster, "add/remove/enable/disable master servers");
ConCommand s_heartbeat("heartbeat", Cmd_NotBuilt_f, "Force heartbeat of master servers");

// Plugins.
SERVER_COMMAND(plugin_print, "Prints details about loaded plugins");
SERVER_COMMAND(plugin_pause, "plugin_pause <index> : pauses a loaded plugin");
SERVER_COMMAND(plugin_unpause, "plugin_unpause <index> : unpauses a disabled plugin");
SERVER_COMMAND(plugin_pause_all, "pauses all loaded plugins");
SERVER_COMMAND(plugin_unpause_all, "unpauses all disabled plugins");
SERVER_COMMAND(plugin_load, "plugin_load <filename> : loads a plugin");
SERVER_COMMAND(plugin_unload, "plugin_unload <index> : unloads a plugin");

// Statistics.
ConCommand s_stats("stats", Cmd_NotBuilt_f, "Prints server performance variables");

// Bug reporter.
SERVER_COMMAND(_bugreporter_restart, "Restarts bug reporter .dll");
SERVER_COMMAND_FLAGS(bug, "Show the bug reporting UI.", FCVAR_DONTRECORD);

} // namespace
