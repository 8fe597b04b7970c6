// Stand-in for the console vocabulary of the server infrastructure whose
// owners are not built yet: the kd-tree and voxel-tree
// tests and the level-editor link. Each
// is declared with its default, flags and help text; the commands do
// nothing until their owner lands, and each declaration then moves to the
// code that reads it.
#include "basis1/convar.h"

namespace {

ConVar developer("developer", "0", FCVAR_BIT19, "Set developer message level");

ConCommand kdtree_test_command("kdtree_test", [](const CCommand &) {}, "Tests spatial partition for entities queries.", FCVAR_CHEAT);
ConCommand voxeltree_view_command("voxeltree_view", [] {}, "View entities in the voxel-tree.", FCVAR_CHEAT);
ConCommand voxeltree_playerview_command("voxeltree_playerview", [] {}, "View entities in the voxel-tree at the player position.", FCVAR_CHEAT);
ConCommand voxeltree_box_command("voxeltree_box", [](const CCommand &) {}, "View entities in the voxel-tree inside box <Vector(min), Vector(max)>.", FCVAR_CHEAT);
ConCommand voxeltree_sphere_command("voxeltree_sphere", [](const CCommand &) {}, "View entities in the voxel-tree inside sphere <Vector(center), float(radius)>.", FCVAR_CHEAT);
ConCommand collision_test_command("collision_test", [](const CCommand &) {}, "Tests collision system", FCVAR_CHEAT);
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
