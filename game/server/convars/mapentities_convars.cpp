// Console vocabulary of map entities: commentary, visibility monitors,
// breakables, ladders, spawners, point sensors, templates, test entities
// and the in-engine editing helpers.
#include "convars/convars.h"

namespace {

bool s_bInCommentaryMode = false;

// Commentary mode follows the variable's truth value; a change between two
// true values (1 to 2) leaves it alone.
void CommentaryChanged(IConVar *pVar, const char *, float flOldValue) {
  const bool bOn = static_cast<ConVar *>(pVar)->GetBool();
  if (bOn != (int(flOldValue) != 0))
    s_bInCommentaryMode = bOn;
}

ConVar commentary_available(
    "commentary_available", "0", 0,
    "Automatically set by the game when a commentary file is available for the current map.");
ConVar commentary("commentary", "0", 0, "Desired commentary mode state.", CommentaryChanged);
ConVar debug_visibility_monitor("debug_visibility_monitor", "0", FCVAR_CHEAT);
ConVar vismon_poll_frequency("vismon_poll_frequency", ".5", FCVAR_CHEAT);
ConVar vismon_trace_limit("vismon_trace_limit", "12", FCVAR_CHEAT);
ConVar func_break_max_pieces("func_break_max_pieces", "15", FCVAR_ARCHIVE | FCVAR_REPLICATED);
ConVar func_break_reduction_factor("func_break_reduction_factor", ".5", 0);
ConVar sv_showladders("sv_showladders", "0", 0,
                      "Show bbox and dismount points for all ladders (must be set before level load.)\n");
ConVar ai_inhibit_spawners("ai_inhibit_spawners", "0", FCVAR_CHEAT);
ConVar g_debug_angularsensor("g_debug_angularsensor", "0", FCVAR_CHEAT);
ConVar template_debug("template_debug", "0", 0);
ConCommand commentary_cvarsnotchanging_command(
    "commentary_cvarsnotchanging", [] {}, nullptr, 0);
ConCommand commentary_finishnode_command(
    "commentary_finishnode", [] {}, nullptr, 0);
ConCommand test_entity_blocker_command(
    "test_entity_blocker", [] {}, "Test command that drops an entity blocker out in front of the player.",
    FCVAR_CHEAT);
ConCommand dbghist_addline_command(
    "dbghist_addline", [](const CCommand &) {},
    "Add a line to the debug history. Format: <category id> <line>", 0);
ConCommand dbghist_dump_command(
    "dbghist_dump", [](const CCommand &) {},
    "Dump the debug history to the console. Format: <category id>\n    Categories:\n     0: Entity I/O\n     "
    "1: AI Decisions\n     2: Scene Print\n     3: Nessa Blind\n     4: Log of damage done to player",
    0);
ConCommand creditsdone_command(
    "creditsdone", [] {}, nullptr, 0);
ConCommand test_outtro_stats_command(
    "test_outtro_stats", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand castwork_update_entity_command(
    "castwork_update_entity", [](const CCommand &) {},
    "Updates the entity's position/angles when in edit mode", 0);
ConCommand castwork_sync_forgel_view_command(
    "castwork_sync_forgel_view", [](const CCommand &) {},
    "Move Forgel's 3D view to the same position as the engine's 3D view.", 0);
ConCommand castwork_engine_get_mouse_control_command(
    "castwork_engine_get_mouse_control", [](const CCommand &) {}, "Give the engine control of the mouse.", 0);
ConCommand castwork_engine_release_mouse_control_command(
    "castwork_engine_release_mouse_control", [](const CCommand &) {},
    "Give the control of the mouse back to Forgel.", 0);
ConCommand castwork_select_entity_command(
    "castwork_select_entity", [](const CCommand &) {},
    "Select the entity under the crosshair or select entities with the specified name.", 0);
ConCommand global_set_command(
    "global_set", [](const CCommand &) {},
    "global_set <globalname> <state>: Sets the state of the given env_global (0 = OFF, 1 = ON, 2 = DEAD).",
    FCVAR_CHEAT);
ConCommand Test_EHandle_command(
    "Test_EHandle", [] {}, nullptr, FCVAR_CHEAT);
ConCommand Test_ProxyToggle_EnableProxy_command(
    "Test_ProxyToggle_EnableProxy", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_ProxyToggle_SetValue_command(
    "Test_ProxyToggle_SetValue", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_InitRandomEntitySpawner_command(
    "Test_InitRandomEntitySpawner", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_SpawnRandomEntities_command(
    "Test_SpawnRandomEntities", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_RandomizeInPVS_command(
    "Test_RandomizeInPVS", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_RemoveAllRandomEntities_command(
    "Test_RemoveAllRandomEntities", [] {}, nullptr, FCVAR_CHEAT);
ConCommand Test_CreateEntity_command(
    "Test_CreateEntity", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand Test_RandomPlayerPosition_command(
    "Test_RandomPlayerPosition", [] {}, nullptr, FCVAR_CHEAT);

} // namespace

bool IsInCommentaryMode() { return s_bInCommentaryMode; }
