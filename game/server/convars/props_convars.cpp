// Console vocabulary of props, breakables and ragdolls.
#include "basis1/convar.h"

namespace {

ConVar g_debug_doors("g_debug_doors", "0", 0);
ConVar breakable_disable_gib_limit("breakable_disable_gib_limit", "0", 0);
ConVar breakable_multiplayer("breakable_multiplayer", "1", 0);
ConVar prop_active_gib_limit("prop_active_gib_limit", "64", 0);
ConVar prop_active_gib_max_fade_time("prop_active_gib_max_fade_time", "12", 0);
ConVar func_breakdmg_bullet("func_breakdmg_bullet", "0.5", 0);
ConVar func_breakdmg_club("func_breakdmg_club", "1.5", 0);
ConVar func_breakdmg_explosive("func_breakdmg_explosive", "1.25", 0);
ConVar sv_turbophysics("sv_turbophysics", "1", FCVAR_NOCONSOLE | FCVAR_REPLICATED, "Turns on turbo physics");
ConVar prop_break_disable_float("prop_break_disable_float", "0", 0);
ConVar sv_pushaway_clientside_size("sv_pushaway_clientside_size", "15", FCVAR_NOCONSOLE | FCVAR_REPLICATED,
                                   "Minimum size of pushback objects");
ConVar props_break_max_pieces("props_break_max_pieces", "-1", FCVAR_REPLICATED,
                              "Maximum prop breakable piece count (-1 = model default)");
ConVar props_break_max_pieces_perframe("props_break_max_pieces_perframe", "-1", FCVAR_REPLICATED,
                                       "Maximum prop breakable piece count per frame (-1 = model default)");
ConVar g_ragdoll_maxcount("g_ragdoll_maxcount", "8", FCVAR_REPLICATED);
ConVar g_debug_ragdoll_removal("g_debug_ragdoll_removal", "0", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar g_ragdoll_important_maxcount("g_ragdoll_important_maxcount", "2", FCVAR_REPLICATED);
ConCommand prop_debug_command(
    "prop_debug", [] {},
    "Toggle prop debug mode. If on, props will show colorcoded bounding boxes. Red means ignore all damage. "
    "White means respond physically to damage but never break. Green maps health in the range of 100 down to "
    "1.",
    FCVAR_CHEAT);
ConCommand prop_dynamic_create_command(
    "prop_dynamic_create", [](const CCommand &) {},
    "Creates a dynamic prop with a specific .mdl aimed away from where the player is looking.\n\tArguments: "
    "{.mdl name}",
    FCVAR_CHEAT);
ConCommand prop_physics_create_command(
    "prop_physics_create", [](const CCommand &) {},
    "Creates a physics prop with a specific .mdl aimed away from where the player is looking.\n\tArguments: "
    "{.mdl name}",
    FCVAR_CHEAT);
ConCommand ent_rotate_command(
    "ent_rotate", [](const CCommand &) {}, "Rotates an entity by a specified # of degrees", FCVAR_CHEAT);

} // namespace
