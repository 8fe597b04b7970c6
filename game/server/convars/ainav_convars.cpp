// Console vocabulary of NPC navigation: motors, the move probe, the local
// navigator, the navigator, the pathfinder, the node graph, hints and
// dynamic links. Each declaration moves to the code that reads it when that
// code lands; until then the commands do nothing.
#include "basis1/convar.h"

namespace {

ConVar ai_path_insert_pause_at_obstruction("ai_path_insert_pause_at_obstruction", "1", 0);
ConVar ai_path_adjust_speed_on_immediate_turns("ai_path_adjust_speed_on_immediate_turns", "1", 0);
ConVar ai_path_insert_pause_at_est_end("ai_path_insert_pause_at_est_end", "1", 0);
ConVar scene_flatturn("scene_flatturn", "1", 0);
ConVar ai_radial_max_link_dist("ai_radial_max_link_dist", "512", 0);
ConVar ai_debug_directnavprobe("ai_debug_directnavprobe", "0", 0);
ConVar ai_no_steer("ai_no_steer", "0", 0);
ConVar ai_moveprobe_debug("ai_moveprobe_debug", "0", 0);
ConVar ai_moveprobe_jump_debug("ai_moveprobe_jump_debug", "0", 0);
ConVar ai_moveprobe_usetracelist("ai_moveprobe_usetracelist", "0", 0);
ConVar ai_strong_optimizations_no_checkstand("ai_strong_optimizations_no_checkstand", "0", 0);
ConVar ai_vehicle_avoidance("ai_vehicle_avoidance", "1", FCVAR_CHEAT);
ConVar ai_debug_nav("ai_debug_nav", "0", 0);
ConVar ai_navigator_generate_spikes("ai_navigator_generate_spikes", "0", 0);
ConVar ai_navigator_generate_spikes_strength("ai_navigator_generate_spikes_strength", "8", 0);
ConVar ai_use_clipped_paths("ai_use_clipped_paths", "1", 0);
ConVar ai_no_node_cache("ai_no_node_cache", "0", 0);
ConVar ai_nav_debug_experimental_pathing("ai_nav_debug_experimental_pathing", "0", 0,
                                         "Draw paths tried during search for bodysnatcher pathing");
ConVar ai_norebuildgraph("ai_norebuildgraph", "0", 0);
ConVar g_ai_threadedgraphbuild("g_ai_threadedgraphbuild", "0", 0,
                               "If true, use experimental threaded node graph building.");
ConVar ai_no_local_paths("ai_no_local_paths", "0", 0);
ConVar g_debug_trackpather("g_debug_trackpather", "0", FCVAR_CHEAT);
ConCommand ai_dump_hints_command(
    "ai_dump_hints", [](const CCommand &) {}, nullptr, 0);
ConCommand ai_drop_hint_command(
    "ai_drop_hint", [](const CCommand &) {}, "Drop an ai_hint at the player's current eye position.",
    FCVAR_CHEAT);
ConCommand ai_set_move_height_epsilon_command(
    "ai_set_move_height_epsilon", [](const CCommand &) {},
    "Set how high AI bumps up ground walkers when checking steps", 0);
ConCommand ai_debug_node_connect_command(
    "ai_debug_node_connect", [](const CCommand &) {}, "Debug the attempted connection between two nodes", 0);

} // namespace
