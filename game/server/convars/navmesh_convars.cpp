// Console vocabulary of the navigation mesh: area display and editing, the
// selected set, places, attributes, generation and analysis, the mesh file
// and the node sampling of generation. The variables and commands are the
// mesh editor's user interface.
#include "basis1/ccommand.h"
#include "basis1/strtools.h"
#include "convars/convars.h"
#include <cstdlib>

namespace {

Color s_SelectedSetColor(255, 255, 200, 96);
Color s_SelectedSetBorderColor(100, 100, 0, 255);

// Up to four integers (red, green, blue, alpha); components the text leaves
// out keep their values, and the alpha is taken only with all four.
void SelectedSetColorChanged(IConVar *pVar, const char *, float) {
  ConVar *pConVar = static_cast<ConVar *>(pVar);
  Color &color = Q_strcmp(pConVar->GetName(), "nav_selected_set_border_color") ? s_SelectedSetColor
                                                                               : s_SelectedSetBorderColor;
  long rgba[4] = {color.r(), color.g(), color.b(), color.a()};
  const char *pText = pConVar->GetString();
  int nRead = 0;
  for (char *pEnd = nullptr; nRead < 4; ++nRead, pText = pEnd) {
    const long value = strtol(pText, &pEnd, 10);
    if (pEnd == pText)
      break;
    rgba[nRead] = value;
  }
  if (nRead < 4)
    rgba[3] = color.a();
  color.SetColor(int(rgba[0] & 0xFF), int(rgba[1] & 0xFF), int(rgba[2] & 0xFF), int(rgba[3] & 0xFF));
}

// nav_end_selecting and nav_end_deselecting share this handler.
void EndSelecting(const CCommand &) {}

ConVar nav_coplanar_slope_limit("nav_coplanar_slope_limit", "0.99", FCVAR_CHEAT);
ConVar nav_coplanar_slope_limit_displacement("nav_coplanar_slope_limit_displacement", "0.7", FCVAR_CHEAT);
ConVar nav_split_place_on_ground("nav_split_place_on_ground", "0", FCVAR_CHEAT,
                                 "If true, nav areas will be placed flush with the ground when split.");
ConVar nav_area_bgcolor("nav_area_bgcolor", "0 0 0 30", FCVAR_CHEAT,
                        "RGBA color to draw as the background color for nav areas while editing.");
ConVar nav_corner_adjust_adjacent(
    "nav_corner_adjust_adjacent", "18", FCVAR_CHEAT,
    "radius used to raise/lower corners in nearby areas when raising/lowering corners.");
ConVar nav_show_light_intensity("nav_show_light_intensity", "0", FCVAR_CHEAT);
ConVar nav_debug_blocked("nav_debug_blocked", "0", FCVAR_CHEAT);
ConVar nav_show_continguous("nav_show_continguous", "0", FCVAR_CHEAT, "Highlight non-contiguous connections");
ConVar nav_max_view_distance("nav_max_view_distance", "0", FCVAR_CHEAT,
                             "Maximum range for precomputed nav mesh visibility (0 = default 1500 units)");
ConVar nav_update_visibility_on_edit("nav_update_visibility_on_edit", "0", FCVAR_CHEAT,
                                     "If nonzero editing the mesh will incrementally recompue visibility");
ConVar nav_potentially_visible_dot_tolerance("nav_potentially_visible_dot_tolerance", "0.98", FCVAR_CHEAT);
ConVar nav_show_potentially_visible("nav_show_potentially_visible", "0", FCVAR_CHEAT,
                                    "Show areas that are potentially visible from the current nav area");
ConVar nav_selected_set_color("nav_selected_set_color", "255 255 200 96", FCVAR_CHEAT,
                              "Color used to draw the selected set background while editing.", false, 0.0f,
                              false, 0.0f, SelectedSetColorChanged);
ConVar nav_selected_set_border_color("nav_selected_set_border_color", "100 100 0 255", FCVAR_CHEAT,
                                     "Color used to draw the selected set borders while editing.", false,
                                     0.0f, false, 0.0f, SelectedSetColorChanged);
ConVar nav_show_area_info("nav_show_area_info", "0.5", FCVAR_CHEAT,
                          "Duration in seconds to show nav area ID and attributes while editing");
ConVar nav_snap_to_grid("nav_snap_to_grid", "0", FCVAR_CHEAT,
                        "Snap to the nav generation grid when creating new nav areas");
ConVar nav_create_place_on_ground(
    "nav_create_place_on_ground", "0", FCVAR_CHEAT,
    "If true, nav areas will be placed flush with the ground when created by hand.");
ConVar nav_draw_limit("nav_draw_limit", "500", FCVAR_CHEAT,
                      "The maximum number of areas to draw in edit mode");
ConVar nav_solid_props("nav_solid_props", "0", FCVAR_CHEAT, "Make props solid to nav generation/editing");
ConVar nav_create_area_at_feet("nav_create_area_at_feet", "0", FCVAR_CHEAT,
                               "Anchor nav_begin_area Z to editing player's feet");
ConVar nav_drag_selection_volume_zmax_offset("nav_drag_selection_volume_zmax_offset", "32", FCVAR_REPLICATED,
                                             "The offset of the nav drag volume top from center");
ConVar nav_drag_selection_volume_zmin_offset("nav_drag_selection_volume_zmin_offset", "32", FCVAR_REPLICATED,
                                             "The offset of the nav drag volume bottom from center");
ConVar nav_show_compass("nav_show_compass", "0", FCVAR_CHEAT);
ConVar nav_slope_limit(
    "nav_slope_limit", "0.7", FCVAR_CHEAT,
    "The ground unit normal's Z component must be greater than this for nav areas to be generated.");
ConVar nav_slope_tolerance(
    "nav_slope_tolerance", "0.1", FCVAR_CHEAT,
    "The ground unit normal's Z component must be this close to the nav area's Z component to be generated.");
ConVar nav_displacement_test("nav_displacement_test", "10000", FCVAR_CHEAT,
                             "Checks for nodes embedded in displacements (useful for in-development maps)");
ConVar nav_generate_fencetops("nav_generate_fencetops", "1", FCVAR_CHEAT,
                              "Autogenerate nav areas on fence and obstacle tops");
ConVar nav_generate_fixup_jump_areas("nav_generate_fixup_jump_areas", "1", FCVAR_CHEAT,
                                     "Convert obsolete jump areas into 2-way connections");
ConVar nav_generate_incremental_range("nav_generate_incremental_range", "2000", FCVAR_CHEAT);
ConVar nav_generate_incremental_tolerance("nav_generate_incremental_tolerance", "0", FCVAR_CHEAT,
                                          "Z tolerance for adding new nav areas.");
ConVar nav_area_max_size("nav_area_max_size", "50", FCVAR_CHEAT, "Max area size created in nav generation");
ConVar nav_edit("nav_edit", "0", FCVAR_GAMEDLL | FCVAR_CHEAT,
                "Set to one to interactively edit the Navigation Mesh. Set to zero to leave edit mode.");
ConVar nav_quicksave(
    "nav_quicksave", "1", FCVAR_GAMEDLL | FCVAR_CHEAT,
    "Set to one to skip the time consuming phases of the analysis.  Useful for data collection and testing.");
ConVar nav_show_approach_points("nav_show_approach_points", "0", FCVAR_GAMEDLL | FCVAR_CHEAT,
                                "Show Approach Points in the Navigation Mesh.");
ConVar nav_show_danger("nav_show_danger", "0", FCVAR_GAMEDLL | FCVAR_CHEAT, "Show current 'danger' levels.");
ConVar nav_show_player_counts("nav_show_player_counts", "0", FCVAR_GAMEDLL | FCVAR_CHEAT,
                              "Show current player counts in each area.");
ConVar nav_max_vis_delta_list_length("nav_max_vis_delta_list_length", "64", FCVAR_CHEAT);
ConVar nav_show_nodes("nav_show_nodes", "0", FCVAR_CHEAT);
ConVar nav_show_node_id("nav_show_node_id", "0", FCVAR_CHEAT);
ConVar nav_test_node("nav_test_node", "0", FCVAR_CHEAT);
ConVar nav_test_node_crouch("nav_test_node_crouch", "0", FCVAR_CHEAT);
ConVar nav_test_node_crouch_dir("nav_test_node_crouch_dir", "4", FCVAR_CHEAT);
ConVar nav_show_node_grid("nav_show_node_grid", "0", FCVAR_CHEAT);
ConCommand nav_update_lighting_command(
    "nav_update_lighting", [](const CCommand &) {}, "Recomputes lighting values", FCVAR_CHEAT);
ConCommand nav_update_blocked_command(
    "nav_update_blocked", [] {}, "Updates the blocked/unblocked status for every nav area.", FCVAR_GAMEDLL);
ConCommand nav_check_floor_command(
    "nav_check_floor", [] {}, "Updates the blocked/unblocked status for every nav area.", FCVAR_GAMEDLL);
ConCommand nav_select_overlapping_command(
    "nav_select_overlapping", [] {}, "Selects nav areas that are overlapping others.", FCVAR_GAMEDLL);
ConCommand nav_shift_command(
    "nav_shift", [](const CCommand &) {}, "Shifts the selected areas by the specified amount", FCVAR_CHEAT);
ConCommand nav_world_center_command(
    "nav_world_center", [] {}, "Centers the nav mesh in the world", FCVAR_CHEAT);
ConCommand nav_select_radius_command(
    "nav_select_radius", [](const CCommand &) {}, "Adds all areas in a radius to the selection set",
    FCVAR_CHEAT);
ConCommand nav_check_file_consistency_command(
    "nav_check_file_consistency", [] {},
    "Scans the maps directory and reports any missing/out-of-date navigation files.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_check_stairs_command(
    "nav_check_stairs", [] {}, "Update the nav mesh STAIRS attribute", 0);
ConCommand nav_test_stairs_command(
    "nav_test_stairs", [](const CCommand &) {}, "Test the selected set for being on stairs", FCVAR_CHEAT);
ConCommand nav_subdivide_command(
    "nav_subdivide", [](const CCommand &) {}, "Subdivides all selected areas.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_gen_cliffs_approx_command(
    "nav_gen_cliffs_approx", [](const CCommand &) {}, "Mark cliff areas, post-processing approximation",
    FCVAR_CHEAT);
ConCommand nav_save_selected_command(
    "nav_save_selected", [](const CCommand &) {},
    "Writes the selected set to disk for merging into another mesh via nav_merge_mesh.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_merge_mesh_command(
    "nav_merge_mesh", [](const CCommand &) {}, "Merges a saved selected set into the current mesh.",
    FCVAR_GAMEDLL | FCVAR_CHEAT, NoCommandCompletion);
ConCommand nav_remove_jump_areas_command(
    "nav_remove_jump_areas", [] {}, "Removes legacy jump areas, replacing them with connections.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_delete_command(
    "nav_delete", [] {}, "Deletes the currently highlighted Area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_delete_marked_command(
    "nav_delete_marked", [] {}, "Deletes the currently marked Area (if any).", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_flood_select_command(
    "nav_flood_select", [](const CCommand &) {},
    "Selects the current Area and all Areas connected to it, recursively. To clear a selection, use this "
    "command again.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_selected_set_command(
    "nav_toggle_selected_set", [] {}, "Toggles all areas into/out of the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_store_selected_set_command(
    "nav_store_selected_set", [] {}, "Stores the current selected set for later retrieval.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_recall_selected_set_command(
    "nav_recall_selected_set", [] {}, "Re-selects the stored selected set.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_add_to_selected_set_command(
    "nav_add_to_selected_set", [] {}, "Add current area to the selected set.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_add_to_selected_set_by_id_command(
    "nav_add_to_selected_set_by_id", [](const CCommand &) {}, "Add specified area id to the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_remove_from_selected_set_command(
    "nav_remove_from_selected_set", [] {}, "Remove current area from the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_in_selected_set_command(
    "nav_toggle_in_selected_set", [] {}, "Remove current area from the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_clear_selected_set_command(
    "nav_clear_selected_set", [] {}, "Clear the selected set.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_selecting_command(
    "nav_begin_selecting", [] {}, "Start continuously adding to the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_selecting_command("nav_end_selecting", EndSelecting,
                                     "Stop continuously adding to the selected set.",
                                     FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_drag_selecting_command(
    "nav_begin_drag_selecting", [] {}, "Start dragging a selection area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_drag_selecting_command(
    "nav_end_drag_selecting", [] {}, "Stop dragging a selection area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_drag_deselecting_command(
    "nav_begin_drag_deselecting", [] {}, "Start dragging a selection area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_drag_deselecting_command(
    "nav_end_drag_deselecting", [] {}, "Stop dragging a selection area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_raise_drag_volume_max_command(
    "nav_raise_drag_volume_max", [] {}, "Raise the top of the drag select volume.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_lower_drag_volume_max_command(
    "nav_lower_drag_volume_max", [] {}, "Lower the top of the drag select volume.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_raise_drag_volume_min_command(
    "nav_raise_drag_volume_min", [] {}, "Raise the bottom of the drag select volume.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_lower_drag_volume_min_command(
    "nav_lower_drag_volume_min", [] {}, "Lower the bottom of the drag select volume.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_selecting_command(
    "nav_toggle_selecting", [] {}, "Start or stop continuously adding to the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_deselecting_command(
    "nav_begin_deselecting", [] {}, "Start continuously removing from the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_deselecting_command("nav_end_deselecting", EndSelecting,
                                       "Stop continuously removing from the selected set.",
                                       FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_deselecting_command(
    "nav_toggle_deselecting", [] {}, "Start or stop continuously removing from the selected set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_select_half_space_command(
    "nav_select_half_space", [](const CCommand &) {},
    "Selects any areas that intersect the given half-space.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_shift_xy_command(
    "nav_begin_shift_xy", [] {}, "Begin shifting the Selected Set.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_shift_xy_command(
    "nav_end_shift_xy", [] {}, "Finish shifting the Selected Set.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_select_invalid_areas_command(
    "nav_select_invalid_areas", [] {}, "Adds all invalid areas to the Selected Set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_select_blocked_areas_command(
    "nav_select_blocked_areas", [](const CCommand &) {}, "Adds all blocked areas to the selected set",
    FCVAR_CHEAT);
ConCommand nav_select_obstructed_areas_command(
    "nav_select_obstructed_areas", [](const CCommand &) {}, "Adds all obstructed areas to the selected set",
    FCVAR_CHEAT);
ConCommand nav_select_damaging_areas_command(
    "nav_select_damaging_areas", [](const CCommand &) {}, "Adds all damaging areas to the selected set",
    FCVAR_CHEAT);
ConCommand nav_select_stairs_command(
    "nav_select_stairs", [](const CCommand &) {}, "Adds all stairway areas to the selected set", FCVAR_CHEAT);
ConCommand nav_split_command(
    "nav_split", [] {},
    "To split an Area into two, align the split line using your cursor and invoke the split command.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_make_sniper_spots_command(
    "nav_make_sniper_spots", [] {},
    "Chops the marked area into disconnected sub-areas suitable for sniper spots.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_merge_command(
    "nav_merge", [] {},
    "To merge two Areas into one, mark the first Area, highlight the second by pointing your cursor at it, "
    "and invoke the merge command.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_mark_command(
    "nav_mark", [](const CCommand &) {},
    "Marks the Area or Ladder under the cursor for manipulation by subsequent editing commands.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_unmark_command(
    "nav_unmark", [] {}, "Clears the marked Area or Ladder.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_begin_area_command(
    "nav_begin_area", [] {},
    "Defines a corner of a new Area or Ladder. To complete the Area or Ladder, drag the opposite corner to "
    "the desired location and issue a 'nav_end_area' command.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_end_area_command(
    "nav_end_area", [] {}, "Defines the second corner of a new Area or Ladder and creates it.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_connect_command(
    "nav_connect", [] {},
    "To connect two Areas, mark the first Area, highlight the second Area, then invoke the connect command. "
    "Note that this creates a ONE-WAY connection from the first to the second Area. To make a two-way "
    "connection, also connect the second area to the first.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_disconnect_command(
    "nav_disconnect", [] {},
    "To disconnect two Areas, mark an Area, highlight a second Area, then invoke the disconnect command. "
    "This will remove all connections between the two Areas.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_splice_command(
    "nav_splice", [] {},
    "To splice, mark an area, highlight a second area, then invoke the splice command to create a new, "
    "connected area between them.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_crouch_command(
    "nav_crouch", [] {}, "Toggles the 'must crouch in this area' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_precise_command(
    "nav_precise", [] {}, "Toggles the 'dont avoid obstacles' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_jump_command(
    "nav_jump", [] {}, "Toggles the 'traverse this area by jumping' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_no_jump_command(
    "nav_no_jump", [] {}, "Toggles the 'dont jump in this area' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_stop_command(
    "nav_stop", [] {}, "Toggles the 'must stop when entering this area' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_walk_command(
    "nav_walk", [] {}, "Toggles the 'traverse this area by walking' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_run_command(
    "nav_run", [] {}, "Toggles the 'traverse this area by running' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_avoid_command(
    "nav_avoid", [] {}, "Toggles the 'avoid this area when possible' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_transient_command(
    "nav_transient", [] {},
    "Toggles the 'area is transient and may become blocked' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_dont_hide_command(
    "nav_dont_hide", [] {}, "Toggles the 'area is not suitable for hiding spots' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_stand_command(
    "nav_stand", [] {}, "Toggles the 'stand while hiding' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_no_hostages_command(
    "nav_no_hostages", [] {}, "Toggles the 'hostages cannot use this area' flag used by the AI system.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_strip_command(
    "nav_strip", [] {},
    "Strips all Hiding Spots, Approach Points, and Encounter Spots from the current Area.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_save_command(
    "nav_save", [] {}, "Saves the current Navigation Mesh to disk.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_load_command(
    "nav_load", [] {}, "Loads the Navigation Mesh for the current map.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_use_place_command(
    "nav_use_place", [](const CCommand &) {},
    "If used without arguments, all available Places will be listed. If a Place argument is given, the "
    "current Place is set.",
    FCVAR_GAMEDLL | FCVAR_CHEAT, NoCommandCompletion);
ConCommand nav_place_replace_command(
    "nav_place_replace", [](const CCommand &) {},
    "Replaces all instances of the first place with the second place.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_place_list_command(
    "nav_place_list", [] {}, "Lists all place names used in the map.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_place_mode_command(
    "nav_toggle_place_mode", [] {},
    "Toggle the editor into and out of Place mode. Place mode allows labelling of Area with Place names.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_set_place_mode_command(
    "nav_set_place_mode", [](const CCommand &) {},
    "Sets the editor into or out of Place mode. Place mode allows labelling of Area with Place names.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_place_floodfill_command(
    "nav_place_floodfill", [] {},
    "Sets the Place of the Area under the cursor to the curent Place, and 'flood-fills' the Place to all "
    "adjacent Areas. Flood-filling stops when it hits an Area with the same Place, or a different Place than "
    "that of the initial Area.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_place_set_command(
    "nav_place_set", [] {}, "Sets the Place of all selected areas to the current Place.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_place_pick_command(
    "nav_place_pick", [] {}, "Sets the current Place to the Place of the Area under the cursor.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_toggle_place_painting_command(
    "nav_toggle_place_painting", [] {},
    "Toggles Place Painting mode. When Place Painting, pointing at an Area will 'paint' it with the current "
    "Place.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_mark_unnamed_command(
    "nav_mark_unnamed", [] {},
    "Mark an Area with no Place name. Useful for finding stray areas missed when Place Painting.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_corner_select_command(
    "nav_corner_select", [] {},
    "Select a corner of the currently marked Area. Use multiple times to access all four corners.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_corner_raise_command(
    "nav_corner_raise", [](const CCommand &) {}, "Raise the selected corner of the currently marked Area.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_corner_lower_command(
    "nav_corner_lower", [](const CCommand &) {}, "Lower the selected corner of the currently marked Area.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_corner_place_on_ground_command(
    "nav_corner_place_on_ground", [](const CCommand &) {},
    "Places the selected corner of the currently marked Area on the ground.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_warp_to_mark_command(
    "nav_warp_to_mark", [] {}, "Warps the player to the marked area.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_ladder_flip_command(
    "nav_ladder_flip", [] {}, "Flips the selected ladder's direction.", FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_generate_command(
    "nav_generate", [] {}, "Generate a Navigation Mesh for the current map and save it to disk.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_generate_incremental_command(
    "nav_generate_incremental", [] {}, "Generate a Navigation Mesh for the current map and save it to disk.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_analyze_command(
    "nav_analyze", [] {}, "Re-analyze the current Navigation Mesh and save it to disk.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_analyze_scripted_command(
    "nav_analyze_scripted", [](const CCommand &) {}, "commandline hook to run a nav_analyze and then quit.",
    FCVAR_GAMEDLL | FCVAR_UNLISTED | FCVAR_CHEAT);
ConCommand nav_mark_walkable_command(
    "nav_mark_walkable", [] {},
    "Mark the current location as a walkable position. These positions are used as seed locations when "
    "sampling the map to generate a Navigation Mesh.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_clear_walkable_marks_command(
    "nav_clear_walkable_marks", [] {}, "Erase any previously placed walkable positions.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_compress_id_command(
    "nav_compress_id", [] {}, "Re-orders area and ladder ID's so they are continuous.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand nav_build_ladder_command(
    "nav_build_ladder", [] {}, "Attempts to build a nav ladder on the climbable surface under the cursor.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand wipe_nav_attributes_command(
    "wipe_nav_attributes", [] {}, "Clear all nav attributes of selected area.", FCVAR_CHEAT);
ConCommand nav_clear_attribute_command(
    "nav_clear_attribute", [](const CCommand &) {},
    "Remove given nav attribute from all areas in the selected set.", FCVAR_CHEAT, NoCommandCompletion);
ConCommand nav_mark_attribute_command(
    "nav_mark_attribute", [](const CCommand &) {}, "Set nav attribute for all areas in the selected set.",
    FCVAR_CHEAT, NoCommandCompletion);
ConCommand nav_chop_selected_command(
    "nav_chop_selected", [](const CCommand &) {}, "Chops all selected areas into their component 1x1 areas",
    FCVAR_CHEAT);
ConCommand nav_simplify_selected_command(
    "nav_simplify_selected", [](const CCommand &) {},
    "Chops all selected areas into their component 1x1 areas and re-merges them together into larger areas",
    FCVAR_CHEAT);

} // namespace

const Color &NavSelectedSetColor() { return s_SelectedSetColor; }
const Color &NavSelectedSetBorderColor() { return s_SelectedSetBorderColor; }

int NoCommandCompletion(const char *, char[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH]) {
  return 0;
}
