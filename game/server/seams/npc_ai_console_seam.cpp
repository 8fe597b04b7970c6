// Stand-in for the console vocabulary of the NPC AI core (think budgeting,
// shooting, reactions, look targets and the NPC debug commands), declared
// with their defaults, flags and help texts; the commands do nothing until
// their owner lands, and each declaration then moves to the code that
// reads it.
#include "basis1/convar.h"

namespace {

// npc_squads is the old name of npc_combat and runs the same handler.
void NpcCombat(const CCommand &) {}

ConVar flex_minplayertime("flex_minplayertime", "5", 0);
ConVar flex_maxplayertime("flex_maxplayertime", "7", 0);
ConVar flex_minawaytime("flex_minawaytime", "0.5", 0);
ConVar flex_maxawaytime("flex_maxawaytime", "1.0", 0);
ConVar ai_debug_looktargets("ai_debug_looktargets", "0", 0);
ConVar ai_debug_expressions("ai_debug_expressions", "0", 0, "Show random expression decisions for NPCs.");
ConVar scene_showfaceto("scene_showfaceto", "0", FCVAR_ARCHIVE, "When playing back, show the directions of faceto events.");
ConVar scene_clamplookat("scene_clamplookat", "1", 0, "Clamp head turns to a MAX of 20 degrees per think.");
ConVar rr_remarkable_world_entities_replay_limit("rr_remarkable_world_entities_replay_limit", "1", FCVAR_CHEAT, "TLK_REMARKs will be dispatched no more than this many times for any given info_remarkable");
ConVar rr_remarkables_enabled("rr_remarkables_enabled", "0", FCVAR_CHEAT, "If 1, polling for info_remarkables and issuances of TLK_REMARK is enabled.");
ConVar rr_remarkable_max_distance("rr_remarkable_max_distance", "1200", FCVAR_CHEAT, "AIs will not even consider remarkarbles that are more than this many units away.");
ConVar ai_no_select_box("ai_no_select_box", "0", 0);
ConVar ai_show_think_tolerance("ai_show_think_tolerance", "0", 0);
ConVar ai_debug_think_ticks("ai_debug_think_ticks", "0", 0);
ConVar ai_debug_doors("ai_debug_doors", "0", 0);
ConVar ai_debug_enemies("ai_debug_enemies", "0", 0);
ConVar ai_rebalance_thinks("ai_rebalance_thinks", "1", 0);
ConVar ai_use_efficiency("ai_use_efficiency", "1", 0);
ConVar ai_use_frame_think_limits("ai_use_frame_think_limits", "1", 0);
ConVar ai_default_efficient("ai_default_efficient", "0", 0);
ConVar ai_efficiency_override("ai_efficiency_override", "0", 0);
ConVar ai_debug_efficiency("ai_debug_efficiency", "0", 0);
ConVar ai_debug_dyninteractions("ai_debug_dyninteractions", "0", 0, "Debug the NPC dynamic interaction system.");
ConVar ai_frametime_limit("ai_frametime_limit", "50", 0, "frametime limit for min efficiency AIE_NORMAL (in sec's).");
ConVar ai_use_think_optimizations("ai_use_think_optimizations", "1", 0);
ConVar ai_test_moveprobe_ignoresmall("ai_test_moveprobe_ignoresmall", "0", 0);
ConVar showhitlocation("showhitlocation", "0", 0);
ConVar ai_debug_squads("ai_debug_squads", "0", 0);
ConVar ai_debug_loners("ai_debug_loners", "0", 0);
ConVar ai_lead_time("ai_lead_time", "0.0", 0);
ConVar ai_shot_stats("ai_shot_stats", "0", 0);
ConVar ai_shot_stats_term("ai_shot_stats_term", "1000", 0);
ConVar ai_shot_bias("ai_shot_bias", "1.0", 0);
ConVar ai_spread_defocused_cone_multiplier("ai_spread_defocused_cone_multiplier", "3.0", 0);
ConVar ai_spread_cone_focus_time("ai_spread_cone_focus_time", "0.6", 0);
ConVar ai_spread_pattern_focus_time("ai_spread_pattern_focus_time", "0.8", 0);
ConVar ai_reaction_delay_idle("ai_reaction_delay_idle", "0.3", 0);
ConVar ai_reaction_delay_alert("ai_reaction_delay_alert", "0.1", 0);
ConVar ai_strong_optimizations("ai_strong_optimizations", "0", 0);
ConVar ai_block_damage("ai_block_damage", "0", 0);
ConVar ai_debug_avoidancebounds("ai_debug_avoidancebounds", "0", 0);
ConVar ai_auto_contact_solver("ai_auto_contact_solver", "1", 0);
ConVar ai_report_task_timings_on_limit("ai_report_task_timings_on_limit", "0", FCVAR_ARCHIVE);
ConVar ai_think_limit_label("ai_think_limit_label", "0", FCVAR_ARCHIVE);
ConVar sv_test_scripted_sequences("sv_test_scripted_sequences", "0", 0, "Tests for scripted sequences that are embedded in the world. Run through your map with this set to check for NPCs falling through the world.");
ConVar ai_LOS_mode("ai_LOS_mode", "0", FCVAR_REPLICATED);
ConVar ai_simulate_task_overtime("ai_simulate_task_overtime", "0", 0);
ConVar npc_create_equipment("npc_create_equipment", "", 0);
ConVar npc_go_do_run("npc_go_do_run", "1", 0, "Set whether should run on NPC go");
ConVar ai_debugscriptconditions("ai_debugscriptconditions", "0", 0);
ConVar ai_find_lateral_cover("ai_find_lateral_cover", "1", 0);
ConVar ai_find_lateral_los("ai_find_lateral_los", "1", 0);
ConVar free_pass_peek_debug("free_pass_peek_debug", "0", 0);
ConVar ai_shot_bias_min("ai_shot_bias_min", "-1.0", FCVAR_REPLICATED);
ConVar ai_shot_bias_max("ai_shot_bias_max", "1.0", FCVAR_REPLICATED);
ConVar ai_post_frame_navigation("ai_post_frame_navigation", "0", 0);
ConVar flex_looktime("flex_looktime", "5", 0);
ConVar g_debug_vehicledriver("g_debug_vehicledriver", "0", FCVAR_CHEAT);

ConCommand ai_disable_command("ai_disable", [] {}, "Bi-passes all AI logic routines and puts all NPCs into their idle animations.  Can be used to get NPCs out of your way and to test effect of AI logic routines on frame rate", FCVAR_CHEAT);
ConCommand ai_setenabled_command("ai_setenabled", [](const CCommand &) {}, "Like ai_disable but you manually specify the state (with a 0 or 1) instead of toggling it.", FCVAR_CHEAT);
ConCommand ai_show_hints_command("ai_show_hints", [] {}, "Displays all hints as small boxes\n\tBlue\t\t- hint is available for use\n\tRed\t\t- hint is currently being used by an NPC\n\tOrange\t\t- hint not being used by timed out\n\tGrey\t\t- hint has been disabled", FCVAR_CHEAT);
ConCommand ai_show_hull_command("ai_show_hull", [](const CCommand &) {}, "Displays the allowed hulls between each node for the currently selected hull type.  Hulls are color code as follows:\n\tGreen\t\t- ground movement \n\tBlue\t\t- jumping movement\n\tCyan\t\t- flying movement\n\t\n\tYellow\t\t- crawling movement\n\tMagenta\t- climbing movement\n\tArguments: \t-none-", FCVAR_CHEAT);
ConCommand ai_show_connect_command("ai_show_connect", [](const CCommand &) {}, "Displays the allowed connections between each node for the currently selected hull type.  Hulls are color code as follows:\n\tGreen\t\t- ground movement \n\tBlue\t\t- jumping movement\n\tCyan\t\t- flying movement\n\t\n\tYellow\t\t- crawling movement\n\tMagenta\t- climbing movement\n\tRed\t\t- connection disabled", FCVAR_CHEAT);
ConCommand ai_show_connect_jump_command("ai_show_connect_jump", [](const CCommand &) {}, "Displays the allowed connections between each node for the currently selected hull type.  Hulls are color code as follows:\n\tGreen\t\t- ground movement \n\tBlue\t\t- jumping movement\n\tCyan\t\t- flying movement\n\t\n\tYellow\t\t- crawling movement\n\tMagenta\t- climbing movement\n\tRed\t\t- connection disabled", FCVAR_CHEAT);
ConCommand ai_show_connect_fly_command("ai_show_connect_fly", [](const CCommand &) {}, "Displays the allowed connections between each node for the currently selected hull type.  Hulls are color code as follows:\n\tGreen\t\t- ground movement \n\tBlue\t\t- jumping movement\n\tCyan\t\t- flying movement\n\t\n\tYellow\t\t- crawling movement\n\tMagenta\t- climbing movement\n\tRed\t\t- connection disabled", FCVAR_CHEAT);
ConCommand ai_show_connect_crawl_command("ai_show_connect_crawl", [](const CCommand &) {}, "Displays the allowed connections between each node for the currently selected hull type.  Hulls are color code as follows:\n\tGreen\t\t- ground movement \n\tBlue\t\t- jumping movement\n\tCyan\t\t- flying movement\n\tYellow\t\t- crawling movement\n\tMagenta\t- climbing movement\n\tRed\t\t- connection disabled", FCVAR_CHEAT);
ConCommand ai_show_grid_command("ai_show_grid", [](const CCommand &) {}, "Draw a grid on the floor where looking.", FCVAR_CHEAT);
ConCommand ai_step_command("ai_step", [] {}, "NPCs will freeze after completing their current task.  To complete the next task, use 'ai_step' again.  To resume processing normally use 'ai_resume'", FCVAR_CHEAT);
ConCommand ai_resume_command("ai_resume", [] {}, "If NPC is stepping through tasks (see ai_step ) will resume normal processing.", FCVAR_CHEAT);
ConCommand ai_next_hull_command("ai_next_hull", [](const CCommand &) {}, "Cycles through the various hull sizes.  Currently selected hull size is written to the screen.  Controls which connections are shown when ai_show_hull or ai_show_connect commands are used\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand ai_hull_command("ai_hull", [](const CCommand &) {}, "Controls which connections are shown when ai_show_hull or ai_show_connect commands are used\n\tArguments:\tNPC name or classname, <none>=NPC under crosshair", FCVAR_CHEAT);
ConCommand ai_nodes_command("ai_nodes", [](const CCommand &) {}, "Toggles node display.  First call displays the nodes for the given network as green objects.  Second call  displays the nodes and their IDs.  Nodes are color coded as follows:\n\tGreen\t\t- ground node\n\tCyan\t\t- air node\n\tMagenta\t- climb node\n\tGrey\t\t- node not available for selected hull size\n\tOrange \t- node currently locked", FCVAR_CHEAT);
ConCommand ai_show_node_command("ai_show_node", [](const CCommand &) {}, "Highlight the specified node", 0);
ConCommand ai_show_visibility_command("ai_show_visibility", [](const CCommand &) {}, "Toggles visibility display for the node that the player is looking at.  Nodes that are visible from the selected node will be drawn in red with yellow lines connecting to the selected node.  Nodes that are not visible from the selected node will be drawn in blue.", FCVAR_CHEAT);
ConCommand ai_show_graph_connect_command("ai_show_graph_connect", [](const CCommand &) {}, "Toggles graph connection display for the node that the player is looking at.  Nodes that are connected to the selected node by the net graph will be drawn in red with magenta lines connecting to the selected node.  Nodes that are not connected via the net graph from the selected node will be drawn in blue.", FCVAR_CHEAT);
ConCommand npc_bipass_command("npc_bipass", [](const CCommand &) {}, "Displays the local movement attempts by the given NPC(s) (triangulation detours).  Failed bypass routes are displayed in red, successful bypasses are shown in green.\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at.", FCVAR_CHEAT);
ConCommand npc_destroy_command("npc_destroy", [](const CCommand &) {}, "Removes the given NPC(s) from the universe\nArguments:   \t{npc_name} / {npc_class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_kill_command("npc_kill", [](const CCommand &) {}, "Kills the given NPC(s)\nArguments:   \t{npc_name} / {npc_class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_enemies_command("npc_enemies", [](const CCommand &) {}, "Shows memory of NPC.  Draws an X on top of each memory.\n\tEluded entities drawn in blue (don't know where it went)\n\tUnreachable entities drawn in green (can't get to it)\n\tCurrent enemy drawn in red\n\tCurrent target entity drawn in magenta\n\tAll other entities drawn in pink\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_focus_command("npc_focus", [](const CCommand &) {}, "Displays red line to NPC's enemy (if has one) and blue line to NPC's target entity (if has one)\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_create_command("npc_create", [](const CCommand &) {}, "Creates an NPC of the given type where the player is looking (if the given NPC can actually stand at that location).  \n\tArguments:\t[npc_class_name] [name of npc (optional) ] [addon type (optional) ] [name of addon (optional) ]", FCVAR_CHEAT);
ConCommand npc_create_aimed_command("npc_create_aimed", [](const CCommand &) {}, "Creates an NPC aimed away from the player of the given type where the player is looking (if the given NPC can actually stand at that location).  Note that this only works for npc classes that are already in the world.  You can not create an entity that doesn't have an instance in the level.\n\tArguments:\t{npc_class_name}", FCVAR_CHEAT);
ConCommand npc_destroy_unselected_command("npc_destroy_unselected", [] {}, "Removes all NPCs from the universe that aren't currently selected", FCVAR_CHEAT);
ConCommand npc_freeze_command("npc_freeze", [](const CCommand &) {}, "Selected NPC(s) will freeze in place (or unfreeze). If there are no selected NPCs, uses the NPC under the crosshair.\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand npc_set_freeze_command("npc_set_freeze", [](const CCommand &) {}, "Selected NPC(s) will freeze in place (or unfreeze). If there are no selected NPCs, uses the NPC under the crosshair.\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand npc_freeze_unselected_command("npc_freeze_unselected", [](const CCommand &) {}, "Freeze all NPCs not selected", 0);
ConCommand npc_set_freeze_unselected_command("npc_set_freeze_unselected", [](const CCommand &) {}, "Freeze all NPCs not selected", 0);
ConCommand npc_thinknow_command("npc_thinknow", [](const CCommand &) {}, "Trigger NPC to think", 0);
ConCommand npc_teleport_command("npc_teleport", [] {}, "Selected NPC will teleport to the location that the player is looking (shown with a purple box)\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand npc_go_command("npc_go", [] {}, "Selected NPC(s) will go to the location that the player is looking (shown with a purple box)\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand npc_go_random_command("npc_go_random", [] {}, "Sends all selected NPC(s) to a random node.\n\tArguments:   \t-none-", FCVAR_CHEAT);
ConCommand npc_reset_command("npc_reset", [] {}, "Reloads schedules for all NPC's from their script files\n\tArguments:\t-none-", FCVAR_CHEAT);
ConCommand npc_nearest_command("npc_nearest", [](const CCommand &) {}, "Draw's a while box around the NPC(s) nearest node\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at  ", FCVAR_CHEAT);
ConCommand npc_route_command("npc_route", [](const CCommand &) {}, "Displays the current route of the given NPC as a line on the screen.  Waypoints along the route are drawn as small cyan rectangles.  Line is color coded in the following manner:\n\tBlue\t- path to a node\n\tCyan\t- detour around an object (triangulation)\n\tRed\t- jump\n\tMaroon - path to final target position\n\tArguments:   \t{npc_name} / {npc_class_name} / no argument picks what player is looking at ", FCVAR_CHEAT);
ConCommand npc_select_command("npc_select", [](const CCommand &) {}, "Select or deselects the given NPC(s) for later manipulation.  Selected NPC's are shown surrounded by a red translucent box\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at ", FCVAR_CHEAT);
ConCommand npc_combat_command("npc_combat", NpcCombat, "Displays text debugging information about the squad and enemy of the selected NPC  (See Overlay Text)\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_squads_command("npc_squads", NpcCombat, "Obsolete.  Replaced by npc_combat", FCVAR_CHEAT);
ConCommand npc_tasks_command("npc_tasks", [](const CCommand &) {}, "Displays detailed text debugging information about the all the tasks of the selected NPC current schedule (See Overlay Text)\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at ", FCVAR_CHEAT);
ConCommand npc_task_text_command("npc_task_text", [](const CCommand &) {}, "Outputs text debugging information to the console about the all the tasks + break conditions of the selected NPC current schedule\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at ", FCVAR_CHEAT);
ConCommand npc_conditions_command("npc_conditions", [](const CCommand &) {}, "Displays all the current AI conditions that an NPC has in the overlay text.\n\tArguments:   \t{npc_name} / {npc class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_viewcone_command("npc_viewcone", [](const CCommand &) {}, "Displays the viewcone of the NPC (where they are currently looking and what the extents of there vision is)\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_relationships_command("npc_relationships", [](const CCommand &) {}, "Displays the relationships between this NPC and all others.\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_steering_command("npc_steering", [](const CCommand &) {}, "Displays the steering obstructions of the NPC (used to perform local avoidance)\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at", FCVAR_CHEAT);
ConCommand npc_steering_all_command("npc_steering_all", [] {}, "Displays the steering obstructions of all NPCs (used to perform local avoidance)\n", FCVAR_CHEAT);
ConCommand npc_heal_command("npc_heal", [](const CCommand &) {}, "Heals the target back to full health", 0);
ConCommand npc_ammo_deplete_command("npc_ammo_deplete", [](const CCommand &) {}, "Subtracts half of the target's ammo", 0);
ConCommand ai_clear_bad_links_command("ai_clear_bad_links", [](const CCommand &) {}, "Clears bits set on nav links indicating link is unusable ", 0);
ConCommand ai_test_los_command("ai_test_los", [](const CCommand &) {}, "Test AI LOS from the player's POV", 0);
ConCommand ainet_generate_report_command("ainet_generate_report", [](const CCommand &) {}, "Generate a report to the console.", 0);
ConCommand ainet_generate_report_only_command("ainet_generate_report_only", [](const CCommand &) {}, "Generate a report to the console.", 0);

} // namespace
