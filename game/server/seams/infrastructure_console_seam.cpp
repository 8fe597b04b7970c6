// Stand-in for the console vocabulary of the server infrastructure whose
// owners are not built yet: the kd-tree and voxel-tree tests. Each is
// declared with its default, flags and help text; the commands do
// nothing until their owner lands, and each declaration then moves to the
// code that reads it.
#include "basis1/convar.h"

namespace {

ConVar developer("developer", "0", FCVAR_BIT19, "Set developer message level");

ConCommand kdtree_test_command(
    "kdtree_test", [](const CCommand &) {}, "Tests spatial partition for entities queries.", FCVAR_CHEAT);
ConCommand voxeltree_view_command(
    "voxeltree_view", [] {}, "View entities in the voxel-tree.", FCVAR_CHEAT);
ConCommand voxeltree_playerview_command(
    "voxeltree_playerview", [] {}, "View entities in the voxel-tree at the player position.", FCVAR_CHEAT);
ConCommand voxeltree_box_command(
    "voxeltree_box", [](const CCommand &) {},
    "View entities in the voxel-tree inside box <Vector(min), Vector(max)>.", FCVAR_CHEAT);
ConCommand voxeltree_sphere_command(
    "voxeltree_sphere", [](const CCommand &) {},
    "View entities in the voxel-tree inside sphere <Vector(center), float(radius)>.", FCVAR_CHEAT);
ConCommand collision_test_command(
    "collision_test", [](const CCommand &) {}, "Tests collision system", FCVAR_CHEAT);

} // namespace
