// Console vocabulary of combat characters and players: weapons, the player,
// user-command processing, lag compensation and hints. Limits the
// declarations give (sv_maxunlag, sv_playerperfhistorycount,
// spec_freeze_traveltime) are the console's to enforce.
#include "basis1/convar.h"

namespace {

ConVar ai_show_hull_attacks("ai_show_hull_attacks", "0", 0);
ConVar ai_force_serverside_ragdoll("ai_force_serverside_ragdoll", "0", 0);
ConVar ai_use_visibility_cache("ai_use_visibility_cache", "1", 0);
ConVar phys_stressbodyweights("phys_stressbodyweights", "5.0", 0);
ConVar phys_impactforcescale("phys_impactforcescale", "1.0", 0);
ConVar phys_upimpactforcescale("phys_upimpactforcescale", "0.375", 0);
ConVar weapon_showproficiency("weapon_showproficiency", "0", 0);
ConVar rm_escort_score_rate("rm_escort_score_rate", "1", FCVAR_CHEAT,
                            "Score for escorting the train, in points per second");
ConVar physicsshadowupdate_render("physicsshadowupdate_render", "0", 0);
ConVar sv_infinite_ammo("sv_infinite_ammo", "0", FCVAR_CHEAT,
                        "Player's active weapon will never run out of ammo");
ConVar sv_debug_player_use(
    "sv_debug_player_use", "0", FCVAR_REPLICATED,
    "Visualizes +use logic. Green cross=trace success, Red cross=trace too far, Green box=radius success");
ConVar sv_suppress_viewpunch("sv_suppress_viewpunch", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar smoothstairs("smoothstairs", "1", FCVAR_REPLICATED,
                    "Smooth player eye z coordinate when traversing stairs.");
ConVar decalfrequency("decalfrequency", "10", FCVAR_NOTIFY);
ConVar mp_allowspectators("mp_allowspectators", "1.0", FCVAR_REPLICATED,
                          "toggles whether the server allows spectator mode or not");
ConVar mp_friendlyfire("mp_friendlyfire", "0", FCVAR_NOTIFY | FCVAR_REPLICATED,
                       "Allows team members to injure other members of their team");
ConVar mp_fadetoblack("mp_fadetoblack", "0", FCVAR_NOTIFY | FCVAR_REPLICATED,
                      "fade a player's screen to black when he dies");
ConVar sv_pushaway_force("sv_pushaway_force", "30000", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                         "How hard physics objects are pushed away from the players on the server.");
ConVar sv_pushaway_min_player_speed("sv_pushaway_min_player_speed", "75", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                                    "If a player is moving slower than this, don't push away physics objects "
                                    "(enables ducking behind things).");
ConVar sv_pushaway_max_force("sv_pushaway_max_force", "1000", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                             "Maximum amount of force applied to physics objects by players.");
ConVar sv_pushaway_clientside("sv_pushaway_clientside", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                              "Client-side push-away of physics objects: 0 off, 1 the local player only.");
ConVar sv_pushaway_player_force(
    "sv_pushaway_player_force", "200000", FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
    "How hard the player is pushed away from physics objects (falls off with inverse square of distance).");
ConVar sv_pushaway_max_player_force("sv_pushaway_max_player_force", "10000",
                                    FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
                                    "Maximum of how hard the player is pushed away from physics objects.");
ConVar autoaim_max_dist("autoaim_max_dist", "2160", 0);
ConVar autoaim_max_deflect("autoaim_max_deflect", "0.99", 0);
ConVar spec_freeze_time("spec_freeze_time", "4.0", FCVAR_REPLICATED | FCVAR_CHEAT,
                        "Time spend frozen in observer freeze cam.");
ConVar spec_freeze_traveltime("spec_freeze_traveltime", "0.4", FCVAR_REPLICATED | FCVAR_CHEAT,
                              "Time taken to zoom in to frame a target in observer freeze cam.", true, 0.01f,
                              false, 0.0f);
ConVar sv_bonus_challenge("sv_bonus_challenge", "0", FCVAR_REPLICATED,
                          "Set to values other than 0 to select a bonus map challenge type.");
ConVar sv_regeneration_wait_time("sv_regeneration_wait_time", "1.0", FCVAR_REPLICATED);
ConVar player_old_armor("player_old_armor", "0", 0);
ConVar sv_noclipduringpause(
    "sv_noclipduringpause", "0", FCVAR_REPLICATED | FCVAR_CHEAT,
    "If cheats are enabled, then you can noclip with the game paused (for doing screenshots, etc.).");
ConVar player_debug_print_damage(
    "player_debug_print_damage", "0", FCVAR_CHEAT,
    "When true, print amount and type of all damage received by player to console.");
ConVar vis_force("vis_force", "0", FCVAR_CHEAT);
ConVar mf_playerrespawndelay("mf_playerrespawndelay", "1", FCVAR_ARCHIVE);
ConVar sv_clockcorrection_msecs("sv_clockcorrection_msecs", "60", 0,
                                "The server tries to keep each player's m_nTickBase withing this many msecs "
                                "of the server absolute tickcount");
ConVar sv_playerperfhistorycount("sv_playerperfhistorycount", "20", 0,
                                 "Number of samples to maintain in player perf history", true, 1.0f, true,
                                 128.0f);
ConVar xc_crouch_debounce("xc_crouch_debounce", "0", 0);
ConVar sv_unlag("sv_unlag", "1", FCVAR_NOCONSOLE, "Enables player lag compensation");
ConVar sv_maxunlag("sv_maxunlag", "1.0", FCVAR_NOCONSOLE, "Maximum lag compensation in seconds", true, 0.0f,
                   true, 1.0f);
ConVar sv_lagflushbonecache("sv_lagflushbonecache", "1", FCVAR_NOCONSOLE,
                            "Flushes entity bone cache on lag compensation");
ConVar sv_showlagcompensation("sv_showlagcompensation", "0", FCVAR_CHEAT,
                              "Show lag compensated hitboxes whenever a player is lag compensated.");
ConVar sv_lagcompensationforcerestore("sv_lagcompensationforcerestore", "1", FCVAR_CHEAT,
                                      "Don't test validity of a lag comp restore, just do it.");
ConVar sv_unlag_fixstuck(
    "sv_unlag_fixstuck", "0", FCVAR_NOCONSOLE,
    "Disallow backtracking a player for lag compensation if it will cause them to become stuck");
ConVar sv_lagpushticks("sv_lagpushticks", "0", FCVAR_NOCONSOLE,
                       "Push computed lag compensation amount by this many ticks.");
ConVar sv_unlag_debug("sv_unlag_debug", "0", FCVAR_NOCONSOLE | FCVAR_GAMEDLL);
ConVar voice_player_speaking_delay_threshold("voice_player_speaking_delay_threshold", "0.5f", FCVAR_CHEAT);
ConCommand sv_clearhinthistory_command(
    "sv_clearhinthistory", [] {}, "Clear memory of server side hints displayed to the player.", 0);
ConCommand givecurrentammo_command(
    "givecurrentammo", [] {}, "Give a supply of ammo for current weapon..\n", FCVAR_CHEAT);
ConCommand ch_createjeep_command(
    "ch_createjeep", [] {}, "Spawn jeep in front of the player.", FCVAR_CHEAT);
ConCommand ch_createairboat_command(
    "ch_createairboat", [] {}, "Spawn airboat in front of the player.", FCVAR_CHEAT);
ConCommand mp_disable_autokick_command(
    "mp_disable_autokick", [](const CCommand &) {}, "Prevents a userid from being auto-kicked", 0);

} // namespace
