// Stand-in for the console vocabulary of the server infrastructure whose
// owners are not built yet: the trace helpers, the entity query cache, the
// server benchmark, the kd-tree and voxel-tree tests, blood and gibs, the
// voice game manager, the script bindings and the level-editor link. Each
// is declared with its default, flags and help text; the commands do
// nothing until their owner lands, and each declaration then moves to the
// code that reads it.
#include "basis1/convar.h"

namespace {

ConVar loopsingleplayermaps("loopsingleplayermaps", "0", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar sv_disable_querycache("sv_disable_querycache", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT, "debug - disable trace query cache");
ConVar sv_benchmark_numticks("sv_benchmark_numticks", "3300", 0, "If > 0, then it only runs the benchmark for this # of ticks.");
ConVar sv_benchmark_automprofrecord("sv_benchmark_automprofrecord", "0", 0, "If running a benchmark and this is set, it will record a mprof file over the duration of the benchmark with filename benchmark.mprof.");
ConVar phys_pushscale("phys_pushscale", "1", FCVAR_REPLICATED);
ConVar sv_strict_notarget("sv_strict_notarget", "0", 0, "If set, notarget will cause entities to never think they are in the pvs");
ConVar r_visualizetraces("r_visualizetraces", "0", FCVAR_CHEAT);
ConVar developer("developer", "0", FCVAR_BIT19, "Set developer message level");
ConVar violence_hblood("violence_hblood", "1", 0, "Draw human blood");
ConVar violence_hgibs("violence_hgibs", "1", 0, "Show human gib entities");
ConVar violence_ablood("violence_ablood", "1", 0, "Draw alien blood");
ConVar violence_agibs("violence_agibs", "1", 0, "Show alien gib entities");
ConVar voice_serverdebug("voice_serverdebug", "0", 0);
ConVar sv_alltalk("sv_alltalk", "0", FCVAR_NOTIFY | FCVAR_BIT19, "Players can hear all other players, no team restrictions");
ConVar script_connect_debugger_on_mapspawn("script_connect_debugger_on_mapspawn", "0", 0);

ConCommand sv_querycache_stats_command("sv_querycache_stats", [](const CCommand &) {}, "Display status of the query cache (client only)", 0);
ConCommand sv_benchmark_force_start_command("sv_benchmark_force_start", [](const CCommand &) {}, "Force start the benchmark. This is only for debugging. It's better to set sv_benchmark to 1 and restart the level.", 0);
ConCommand kdtree_test_command("kdtree_test", [](const CCommand &) {}, "Tests spatial partition for entities queries.", FCVAR_CHEAT);
ConCommand voxeltree_view_command("voxeltree_view", [] {}, "View entities in the voxel-tree.", FCVAR_CHEAT);
ConCommand voxeltree_playerview_command("voxeltree_playerview", [] {}, "View entities in the voxel-tree at the player position.", FCVAR_CHEAT);
ConCommand voxeltree_box_command("voxeltree_box", [](const CCommand &) {}, "View entities in the voxel-tree inside box <Vector(min), Vector(max)>.", FCVAR_CHEAT);
ConCommand voxeltree_sphere_command("voxeltree_sphere", [](const CCommand &) {}, "View entities in the voxel-tree inside sphere <Vector(center), float(radius)>.", FCVAR_CHEAT);
ConCommand collision_test_command("collision_test", [](const CCommand &) {}, "Tests collision system", FCVAR_CHEAT);
ConCommand script_reload_code_command("script_reload_code", [](const CCommand &) {}, "Execute a scriptvm file, replacing existing functions with the functions in the run script", 0);
ConCommand script_reload_entity_code_command("script_reload_entity_code", [](const CCommand &) {}, "Execute all of this entity's ScriptVMs, replacing existing functions with the functions in the run scripts", 0);
ConCommand script_reload_think_command("script_reload_think", [](const CCommand &) {}, "Execute an activation script, replacing existing functions with the functions in the run script", 0);
ConCommand script_command("script", [](const CCommand &) {}, "Run the text as a script", 0);
ConCommand script_execute_command("script_execute", [](const CCommand &) {}, "Run a scriptvm file", 0);
ConCommand script_debug_command("script_debug", [](const CCommand &) {}, "Connect the scriptvm VM to the script debugger", 0);
ConCommand script_help_command("script_help", [](const CCommand &) {}, "Output help for script functions, optionally with a search string", 0);
ConCommand script_dump_all_command("script_dump_all", [](const CCommand &) {}, "Dump the state of the VM to the console", 0);
ConCommand pw_create_command("pw_create", [] {}, "When in PW edit mode, creates a node where the player is looking if a node is allowed at that location for the currently selected hull size (see ai_next_hull)", FCVAR_CHEAT);
ConCommand pw_destroy_command("pw_destroy", [] {}, "When in PW edit mode, destroys the node that the player is nearest to looking at.  (The node will be highlighted by a red box).", FCVAR_CHEAT);
ConCommand pw_destroy_undo_command("pw_destroy_undo", [] {}, "When in PW edit mode restores the last deleted node", FCVAR_CHEAT);
ConCommand pw_air_node_edit_command("pw_air_node_edit", [] {}, "When in PW edit mode, toggles laying down or air nodes instead of ground nodes", FCVAR_CHEAT);
ConCommand pw_air_edit_further_command("pw_air_edit_further", [] {}, "When in PW edit mode and editing air nodes,  moves position of air node crosshair and placement location further away from player", FCVAR_CHEAT);
ConCommand pw_air_edit_nearer_command("pw_air_edit_nearer", [] {}, "When in PW edit mode and editing air nodes,  moves position of air node crosshair and placement location nearer to from player", FCVAR_CHEAT);
ConCommand pw_link_edit_command("pw_link_edit", [] {}, nullptr, FCVAR_CHEAT);
ConCommand forgel_update_entity_command("forgel_update_entity", [](const CCommand &) {}, "Updates the entity's position/angles when in edit mode", 0);
ConCommand forgel_update_safe_entities_command("forgel_update_safe_entities", [](const CCommand &) {}, "Updates entities in the map that can safely be updated (don't have parents or are affected by constraints). Also excludes entities mentioned in any forgel_updateignorelist objects in this map.", 0);

} // namespace
