// Console vocabulary of the server interface and frame, the game rules,
// game statistics, the event log, the spectator director, shared player
// movement and the product's own player, movement and rules, with the
// developer and cheat commands of the client command set. Shared movement
// variables are replicated so that the client library's prediction reads
// the server's values.
#include "basis1/ccommand.h"
#include "basis1/strtools.h"
#include "convars/convars.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"
#include "strings/globalstate.h"

namespace {

// The game rules load a new map cycle file when the name changes; until the
// rules exist there is no one to tell.
void MapCycleFileChanged(IConVar *, const char *, float) {}

// A negative time limit means none; the game rules, once built, hear of
// every change here.
void TimeLimitChanged(IConVar *pVar, const char *, float) {
  ConVar *pConVar = static_cast<ConVar *>(pVar);
  if (pConVar->GetFloat() < 0.0f)
    pConVar->SetValue(0);
}

// The player's health regeneration follows the global state, which this
// cheat forces; the state is made for the current map when missing.
void RegenerationForcedChanged(IConVar *pVar, const char *, float) {
  const char *pStateName = "player_regenerates_health";
  const GLOBALESTATE state = static_cast<ConVar *>(pVar)->GetBool() ? GLOBAL_ON : GLOBAL_OFF;
  const int index = GlobalEntity_GetIndex(pStateName);
  if (index < 0)
    GlobalEntity_Add(pStateName, gpGlobals ? STRING(gpGlobals->mapname) : "", state);
  else
    GlobalEntity_SetState(index, state);
}

void SetPlayerSpeed(const CCommand &args);

ConVar sv_allchat("sv_allchat", "1", FCVAR_NOTIFY,
                  "Players can receive all other players' text chat, no death restrictions");
ConVar noclip_fixup("noclip_fixup", "1", FCVAR_CHEAT);
ConVar mapcyclefile("mapcyclefile", "mapcycle.txt", 0,
                    "Name of the .txt file used to cycle the maps on multiplayer servers ",
                    MapCycleFileChanged);
ConVar servercfgfile("servercfgfile", "server.cfg", 0);
ConVar lservercfgfile("lservercfgfile", "listenserver.cfg", 0);
ConVar mp_teamplay("mp_teamplay", "0", FCVAR_NOTIFY);
ConVar mp_fraglimit("mp_fraglimit", "0", FCVAR_NOTIFY);
ConVar mp_falldamage("mp_falldamage", "0", FCVAR_NOTIFY);
ConVar mp_weaponstay("mp_weaponstay", "0", FCVAR_NOTIFY);
ConVar mp_forcerespawn("mp_forcerespawn", "1", FCVAR_NOTIFY);
ConVar mp_footsteps("mp_footsteps", "1", FCVAR_NOTIFY);
ConVar mp_flashlight("mp_flashlight", "0", FCVAR_NOTIFY);
ConVar mp_autocrosshair("mp_autocrosshair", "1", FCVAR_NOTIFY);
ConVar mp_teamlist("mp_teamlist", "hgrunt;scientist", FCVAR_NOTIFY);
ConVar mp_teamoverride("mp_teamoverride", "1", 0);
ConVar mp_defaultteam("mp_defaultteam", "0", 0);
ConVar mp_allowNPCs("mp_allowNPCs", "1", FCVAR_NOTIFY);
ConVar dispcoll_drawplane("dispcoll_drawplane", "0", 0);
ConVar sv_optimizedmovement("sv_optimizedmovement", "1", FCVAR_NOCONSOLE | FCVAR_REPLICATED);
ConVar g_Language("g_Language", "0", FCVAR_REPLICATED);
ConVar old_radiusdamage("old_radiusdamage", "0.0", FCVAR_REPLICATED);
ConVar skill("skill", "1", FCVAR_ARCHIVE);
ConVar gamestats_file_output_directory(
    "gamestats_file_output_directory", "", 0,
    "When -gamestatsfileoutputonly is specified, file will be emitted here instead of to modpath\n");
ConVar global_event_log_enabled("global_event_log_enabled", "0", FCVAR_CHEAT,
                                "Enables the global event log system");
ConVar tv_delay("tv_delay", "30", 0, "QuarnTV broadcast delay in seconds", true, 0.0f, true, 120.0f);
ConVar tv_allow_static_shots("tv_allow_static_shots", "1", 0,
                             "Auto director uses fixed level cameras for shots");
ConVar tv_allow_camera_man("tv_allow_camera_man", "1", 0,
                           "Auto director allows spectators to become camera man");
ConVar sv_gravity("sv_gravity", "800", FCVAR_NOTIFY | FCVAR_REPLICATED, "World gravity.");
ConVar sv_stopspeed("sv_stopspeed", "100", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED,
                    "Minimum stopping speed when on ground.");
ConVar sv_noclipaccelerate("sv_noclipaccelerate", "5", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_noclipspeed("sv_noclipspeed", "5", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_specaccelerate("sv_specaccelerate", "5", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_specspeed("sv_specspeed", "3", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_specnoclip("sv_specnoclip", "1", FCVAR_ARCHIVE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_maxspeed("sv_maxspeed", "320", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_accelerate("sv_accelerate", "10", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_airaccelerate("sv_airaccelerate", "10", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_wateraccelerate("sv_wateraccelerate", "10", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_waterfriction("sv_waterfriction", "1", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_footsteps("sv_footsteps", "1", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED,
                    "Play footstep sound for players");
ConVar sv_rollspeed("sv_rollspeed", "200", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_rollangle("sv_rollangle", "0", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED,
                    "Max view roll angle");
ConVar sv_friction("sv_friction", "4", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED, "World friction.");
ConVar sv_bounce("sv_bounce", "0", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED,
                 "Bounce multiplier for when physically simulated objects collide with other objects.");
ConVar sv_maxvelocity("sv_maxvelocity", "3500", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                      "Maximum speed any ballistically moving object is allowed to attain per axis.");
ConVar sv_stepsize("sv_stepsize", "18", FCVAR_NOCONSOLE | FCVAR_NOTIFY | FCVAR_REPLICATED);
ConVar sv_skyname("sv_skyname", "sky_urb01", FCVAR_ARCHIVE | FCVAR_REPLICATED,
                  "Current name of the skybox texture");
ConVar sv_backspeed("sv_backspeed", "0.6", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                    "How much to slow down backwards motion");
ConVar sv_waterdist("sv_waterdist", "12", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                    "Vertical view fixup when eyes are near water plane.");
ConVar r_VehicleViewDampen("r_VehicleViewDampen", "1", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_JeepViewDampenFreq("r_JeepViewDampenFreq", "7.0", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_JeepViewDampenDamp("r_JeepViewDampenDamp", "1.0", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_JeepViewZHeight("r_JeepViewZHeight", "10.0", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_AirboatViewDampenFreq("r_AirboatViewDampenFreq", "7.0",
                               FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_AirboatViewDampenDamp("r_AirboatViewDampenDamp", "1.0",
                               FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar r_AirboatViewZHeight("r_AirboatViewZHeight", "0.0", FCVAR_NOTIFY | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar mp_chattime("mp_chattime", "10", FCVAR_REPLICATED,
                   "amount of time players can chat after the game is over", true, 1.0f, true, 120.0f);
ConVar mp_timelimit("mp_timelimit", "0", FCVAR_NOTIFY | FCVAR_REPLICATED, "game time per map in minutes",
                    TimeLimitChanged);
ConVar tv_delaymapchange("tv_delaymapchange", "0", 0, "Delays map change until broadcast is complete");
ConVar mp_restartgame("mp_restartgame", "0", FCVAR_GAMEDLL,
                      "If non-zero, game will restart in the specified number of seconds");
ConVar mp_waitingforplayers_time("mp_waitingforplayers_time", "0", FCVAR_GAMEDLL,
                                 "WaitingForPlayers time length in seconds");
ConVar mp_waitingforplayers_restart("mp_waitingforplayers_restart", "0", FCVAR_GAMEDLL,
                                    "Set to 1 to start or restart the WaitingForPlayers period.");
ConVar mp_waitingforplayers_cancel("mp_waitingforplayers_cancel", "0", FCVAR_GAMEDLL,
                                   "Set to 1 to end the WaitingForPlayers period.");
ConVar
    mp_clan_readyrestart("mp_clan_readyrestart", "0", FCVAR_GAMEDLL,
                         "If non-zero, game will restart once someone from each team gives the ready signal");
ConVar mp_clan_ready_signal("mp_clan_ready_signal", "ready", FCVAR_GAMEDLL,
                            "Text that team leader from each team must speak for the match to begin");
ConVar nextlevel("nextlevel", "", FCVAR_GAMEDLL | FCVAR_NOTIFY,
                 "If set to a valid map name, will change to this map during the next changelevel");
ConVar sv_regeneration_force_on("sv_regeneration_force_on", "0", FCVAR_CHEAT,
                                "Cheat to test regenerative health systems", RegenerationForcedChanged);
ConVar mf_playerduck("mf_playerduck", "0", FCVAR_REPLICATED);
ConVar mf_duck_time("mf_duck_time", "1200", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_unduck_time("mf_unduck_time", "1800", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_duckspeedscalar("mf_duckspeedscalar", "0.5", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_playerfalldmgmult("mf_playerfalldmgmult", "50", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_walkspeed("mf_walkspeed", "107", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_examinezoomamount("mf_examinezoomamount", "0.8", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_examinezoomspeed("mf_examinezoomspeed", "0.9", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar gv2_darkness_flashlight_factor("gv2_darkness_flashlight_factor", "1", 0);
ConVar mf_stepsoundtime("mf_stepsoundtime", "600", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_stepsoundtime_duckoffset("mf_stepsoundtime_duckoffset", "100", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_player_stepsound_volumefactor("mf_player_stepsound_volumefactor", "0.15",
                                        FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_surfaceswimsoundtime("mf_surfaceswimsoundtime", "1200", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar mf_surfaceswimsoundplaychance("mf_surfaceswimsoundplaychance", "3", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar physcannon_mega_enabled("physcannon_mega_enabled", "0", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar sv_robust_explosions("sv_robust_explosions", "1", FCVAR_REPLICATED);
ConVar ice_falling_damage_scale("ice_falling_damage_scale", "0", 0);
ConCommand cast_ray_command(
    "cast_ray", [](const CCommand &) {}, "Tests collision detection", FCVAR_CHEAT);
ConCommand cast_hull_command(
    "cast_hull", [](const CCommand &) {}, "Tests hull collision detection", FCVAR_CHEAT);
ConCommand drawline_command(
    "drawline", [](const CCommand &) {},
    "Draws line between two 3D Points.\n\tGreen if no collision\n\tRed is collides with "
    "something\n\tArguments: x1 y1 z1 x2 y2 z2",
    FCVAR_CHEAT);
ConCommand drawcross_command(
    "drawcross", [](const CCommand &) {}, "Draws a cross at the given location\n\tArguments: x y z",
    FCVAR_CHEAT);
ConCommand kill_command(
    "kill", [](const CCommand &) {}, "Kills the player with generic damage", 0);
ConCommand explode_command(
    "explode", [](const CCommand &) {}, "Kills the player with explosive damage", 0);
ConCommand killvector_command(
    "killvector", [](const CCommand &) {},
    "Kills a player applying force. Usage: killvector <player> <x value> <y value> <z value>", 0);
ConCommand explodevector_command(
    "explodevector", [](const CCommand &) {},
    "Kills a player applying an explosive force. Usage: explodevector <player> <x value> <y value> <z value>",
    0);
ConCommand buddha_command(
    "buddha", [](const CCommand &) {},
    "Toggle.  Player takes damage but won't die. (Shows red cross when health is zero)", FCVAR_CHEAT);
ConCommand say_command(
    "say", [](const CCommand &) {}, "Display player message", 0);
ConCommand say_team_command(
    "say_team", [](const CCommand &) {}, "Display player message to team", 0);
ConCommand give_command(
    "give", [](const CCommand &) {}, "Give item to player.\n\tArguments: <item_name>", 0);
ConCommand setmodel_command(
    "setmodel", [](const CCommand &) {}, "Changes's player's model", FCVAR_CHEAT);
ConCommand test_dispatcheffect_command(
    "test_dispatcheffect", [](const CCommand &) {},
    "Test a clientside dispatch effect.\n\tUsage: test_dispatcheffect <effect name> <distance away> <flags> "
    "<magnitude> <scale>\n\tDefaults are: <distance 1024> <flags 0> <magnitude 0> <scale 0>\n",
    FCVAR_CHEAT);
ConCommand bug_swap_command(
    "bug_swap", [] {}, "Automatically swaps the current weapon for the bug bait and back again.",
    FCVAR_CHEAT);
ConCommand use_command(
    "use", [](const CCommand &) {}, "Use a particular weapon\t\nArguments: <weapon_name>", 0);
ConCommand noclip_command(
    "noclip", [](const CCommand &) {},
    "Toggle. Player becomes non-solid and flies.  Optional argument of 0 or 1 to force enable/disable",
    FCVAR_CHEAT);
ConCommand god_command(
    "god", [] {}, "Toggle. Player becomes invulnerable.", FCVAR_CHEAT);
ConCommand ent_setpos_command(
    "ent_setpos", [](const CCommand &) {}, "Move entity to position", FCVAR_CHEAT);
ConCommand ent_setang_command(
    "ent_setang", [](const CCommand &) {}, "Set entity angles", FCVAR_CHEAT);
ConCommand setpos_command(
    "setpos", [](const CCommand &) {}, "Move player to specified origin (must have sv_cheats).", FCVAR_CHEAT);
ConCommand setpos_player_command(
    "setpos_player", [](const CCommand &) {},
    "Move specified player to specified origin (must have sv_cheats).", FCVAR_CHEAT);
ConCommand setang_command(
    "setang", [](const CCommand &) {},
    "Snap player eyes to specified pitch yaw <roll:optional> (must have sv_cheats).", FCVAR_CHEAT);
ConCommand setpos_exact_command(
    "setpos_exact", [](const CCommand &) {},
    "Move player to an exact specified origin (must have sv_cheats).", FCVAR_CHEAT);
ConCommand setang_exact_command(
    "setang_exact", [](const CCommand &) {},
    "Snap player eyes and orientation to specified pitch yaw <roll:optional> (must have sv_cheats).",
    FCVAR_CHEAT);
ConCommand notarget_command(
    "notarget", [] {}, "Toggle. Player becomes hidden to NPCs.", FCVAR_CHEAT);
ConCommand hurtme_command(
    "hurtme", [](const CCommand &) {}, "Hurts the player.\n\tArguments: <health to lose>", FCVAR_CHEAT);
ConCommand groundlist_command(
    "groundlist", [](const CCommand &) {}, "Display ground entity list <index>", 0);
ConCommand _resetgamestats_command(
    "_resetgamestats", [](const CCommand &) {}, "Erases current game stats and writes out a blank stats file",
    0);
ConCommand clear_debug_overlays_command(
    "clear_debug_overlays", [](const CCommand &) {}, "clears debug overlays", 0);
ConCommand mf_turnonflashlight_command(
    "mf_turnonflashlight", [] {}, nullptr, 0);
ConCommand mf_turnoffflashlight_command(
    "mf_turnoffflashlight", [] {}, nullptr, 0);
ConCommand mf_playerspeed_command(
    "mf_playerspeed", SetPlayerSpeed,
    "Sets the walking speed (mf_walkspeed) and gives it to the player as his maximum speed.", 0);

} // namespace

namespace {

// The walking speed; the current player, once the player class exists,
// takes it as his maximum speed at once.
void SetPlayerSpeed(const CCommand &args) {
  mf_walkspeed.SetValue(args.ArgC() > 1 ? Q_atoi(args.Arg(1)) : 0);
}

} // namespace
