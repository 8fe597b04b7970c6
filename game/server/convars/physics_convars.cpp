// Console vocabulary of the server physics integration.
#include "basis1/convar.h"

namespace {

// The physics environment takes a new time scale at once; until it exists
// there is nothing to pass it to.
void PhysicsTimeScaleChanged(IConVar *, const char *, float) {}

ConVar ai_debug_ragdoll_magnets("ai_debug_ragdoll_magnets", "0", 0);
ConVar g_debug_constraint_sounds("g_debug_constraint_sounds", "0", FCVAR_CHEAT,
                                 "Enable debug printing about constraint sounds.");
ConVar phys_speeds("phys_speeds", "0", 0);
ConVar phys_show_active("phys_show_active", "0", FCVAR_CHEAT);
ConVar phys_debug_check_contacts("phys_debug_check_contacts", "0", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar phys_timescale("phys_timescale", "1", 0, "Scale time for physics", PhysicsTimeScaleChanged);
ConVar phys_penetration_error_time("phys_penetration_error_time", "10", 0,
                                   "Controls the duration of mphysics penetration error boxes.");
ConVar collision_shake_amp("collision_shake_amp", "0.2", 0);
ConVar collision_shake_freq("collision_shake_freq", "0.5", 0);
ConVar collision_shake_time("collision_shake_time", "0.5", 0);
ConVar debug_physimpact("debug_physimpact", "0", 0);
ConCommand physics_highlight_active_command(
    "physics_highlight_active", [](const CCommand &) {}, "Turns on the absbox for all active physics objects",
    0);
ConCommand physics_report_active_command(
    "physics_report_active", [](const CCommand &) {}, "Lists all active physics objects", 0);
ConCommand surfaceprop_command(
    "surfaceprop", [](const CCommand &) {}, "Reports the surface properties at the cursor", FCVAR_CHEAT);
ConCommand physics_constraints_command(
    "physics_constraints", [](const CCommand &) {}, "Highlights constraint system graph for an entity", 0);
ConCommand physics_debug_entity_command(
    "physics_debug_entity", [](const CCommand &) {}, "Dumps debug info for an entity", 0);
ConCommand physics_select_command(
    "physics_select", [](const CCommand &) {}, "Dumps debug info for an entity", 0);
ConCommand physics_budget_command(
    "physics_budget", [](const CCommand &) {}, "Times the cost of each active object", 0);
ConCommand air_density_command(
    "air_density", [](const CCommand &) {}, "Changes the density of air for drag computations.", FCVAR_CHEAT);

} // namespace
