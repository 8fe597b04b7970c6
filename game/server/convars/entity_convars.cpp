// Console vocabulary of the entity core: entities, entity I/O, the entity
// list, think and physics simulation. Declarations that the code already
// built reads stand with that code (think_limit, report_entities, ...).
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/utlvector.h"
#include "entity/baseentity.h"
#include "entitylist/entitylist.h"

namespace {

// Overlay bit of an entity whose bounds are drawn when it blocks line of sight.
constexpr int OVERLAY_SHOW_BLOCKSLOS = 0x80;

// Rewrites the line-of-sight mark on every entity: 1 marks the solid ones,
// 2 every one, anything else none.
void MarkLineOfSightBlockers(IConVar *pVar, const char *, float) {
  const int mode = static_cast<ConVar *>(pVar)->GetInt();
  for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle)) {
    CBaseEntity *pEntity = ToBaseEntity(pHandle);
    if (!pEntity)
      continue;
    if (mode == 2 || (mode == 1 && pEntity->CollisionProp()->IsSolid()))
      pEntity->m_debugOverlays |= OVERLAY_SHOW_BLOCKSLOS;
    else
      pEntity->m_debugOverlays &= ~OVERLAY_SHOW_BLOCKSLOS;
  }
}

// ent_fire's handler and completion are one object. Firing inputs belongs to
// the entity I/O's event queue; until the command is wired to it, it does
// nothing and suggests nothing.
class CEntFireAutoCompletionFunctor : public ICommandCallback, public ICommandCompletionCallback {
public:
  void CommandCallback(const CCommand &) override {}
  int CommandCompletionCallback(const char *, CUtlVector<char *> &) override { return 0; }
};
CEntFireAutoCompletionFunctor s_EntFire;

ConVar sv_netvisdist("sv_netvisdist", "10000", FCVAR_NOCONSOLE | FCVAR_CHEAT,
                     "Test networking visibility distance");
ConVar ent_show_contexts("ent_show_contexts", "0", 0, "Show entity contexts in ent_text display");
ConVar sv_script_think_interval("sv_script_think_interval", "0.1", 0);
ConVar autoaim_viewing_client("autoaim_viewing_client", "1", FCVAR_NOCONSOLE);
ConVar debug_overlay_fullposition("debug_overlay_fullposition", "0", 0);
ConVar ai_debug_los(
    "ai_debug_los", "0", FCVAR_CHEAT,
    "NPC Line-Of-Sight debug mode. If 1, solid entities that block NPC LOC will be highlighted with white "
    "bounding boxes. If 2, it'll show non-solid entities that would do it if they were solid.",
    MarkLineOfSightBlockers);
ConVar step_spline("step_spline", "0", 0);
ConVar gv2_cantic("gv2_cantic", "0", FCVAR_REPLICATED);
ConVar ai_debug_shoot_positions("ai_debug_shoot_positions", "0", FCVAR_REPLICATED | FCVAR_CHEAT);
ConVar sv_alternateticks("sv_alternateticks", "1", FCVAR_SPONLY,
                         "If set, server only simulates entities on even numbered ticks.\n");
ConVar mprof_think_limit("mprof_think_limit", "0", 0);
ConVar mprof_scope_entity_thinks("mprof_scope_entity_thinks", "0", 0);
ConVar mprof_scope_entity_gamephys("mprof_scope_entity_gamephys", "0", 0);
ConVar npc_mphysics("npc_mphysics", "1", 0);
ConCommand ent_name_command(
    "ent_name", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand ent_text_command(
    "ent_text", [](const CCommand &) {},
    "Displays text debugging information about the given entity(ies) on top of the entity (See Overlay "
    "Text)\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_script_dump_command(
    "ent_script_dump", [](const CCommand &) {},
    "Dumps the names and values of this entity's script scope to the console\n\tArguments:   \t{entity_name} "
    "/ {class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_bbox_command(
    "ent_bbox", [](const CCommand &) {},
    "Displays the movement bounding box for the given entity(ies) in orange.  Some entites will also display "
    "entity specific overlays.\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what "
    "player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_absbox_command(
    "ent_absbox", [](const CCommand &) {},
    "Displays the total bounding box for the given entity(s) in green.  Some entites will also display "
    "entity specific overlays.\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what "
    "player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_rbox_command(
    "ent_rbox", [](const CCommand &) {},
    "Displays the total bounding box for the given entity(s) in green.  Some entites will also display "
    "entity specific overlays.\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what "
    "player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_attachments_command(
    "ent_attachments", [](const CCommand &) {},
    "Displays the attachment points on an entity.\n\tArguments:   \t{entity_name} / {class_name} / no "
    "argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_viewoffset_command(
    "ent_viewoffset", [](const CCommand &) {},
    "Displays the eye position for the given entity(ies) in red.\n\tArguments:   \t{entity_name} / "
    "{class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_remove_command(
    "ent_remove", [](const CCommand &) {},
    "Removes the given entity(s)\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what "
    "player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_remove_all_command(
    "ent_remove_all", [](const CCommand &) {},
    "Removes all entities of the specified type\n\tArguments:   \t{entity_name} / {class_name} ",
    FCVAR_CHEAT);
ConCommand ent_setname_command(
    "ent_setname", [](const CCommand &) {},
    "Sets the targetname of the given entity(s)\n\tArguments:   \t{new entity name} {entity_name} / "
    "{class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand find_ent_command(
    "find_ent", [](const CCommand &) {},
    "Find and list all entities with classnames or targetnames that contain the specified "
    "substring.\nFormat: find_ent <substring>\n",
    FCVAR_CHEAT);
ConCommand find_ent_index_command(
    "find_ent_index", [](const CCommand &) {},
    "Display data for entity matching specified index.\nFormat: find_ent_index <index>\n", FCVAR_CHEAT);
ConCommand ent_dump_command(
    "ent_dump", [](const CCommand &) {}, "Usage:\n   ent_dump <entity name>\n", FCVAR_CHEAT);
ConCommand firetarget_command(
    "firetarget", [](const CCommand &) {}, nullptr, FCVAR_CHEAT);
ConCommand ent_fire_command("ent_fire", &s_EntFire, "Usage:\n   ent_fire <target> [action] [value] [delay]\n",
                            FCVAR_CHEAT, &s_EntFire);
ConCommand ent_cancelpendingentfires_command(
    "ent_cancelpendingentfires", [](const CCommand &) {},
    "Cancels all ent_fire created outputs that are currently waiting for their delay to expire.", 0);
ConCommand ent_info_command(
    "ent_info", [](const CCommand &) {}, "Usage:\n   ent_info <class name>\n", FCVAR_CHEAT);
ConCommand ent_messages_command(
    "ent_messages", [](const CCommand &) {},
    "Toggles input/output message display for the selected entity(ies).  The name of the entity will be "
    "displayed as well as any messages that it sends or receives.\n\tArguments:   \t{entity_name} / "
    "{class_name} / no argument picks what player is looking at",
    FCVAR_CHEAT);
ConCommand ent_pause_command(
    "ent_pause", [] {},
    "Toggles pausing of input/output message processing for entities.  When turned on processing of all "
    "message will stop.  Any messages displayed with 'ent_messages' will stop fading and be displayed "
    "indefinitely. To step through the messages one by one use 'ent_step'.",
    FCVAR_CHEAT);
ConCommand picker_command(
    "picker", [] {},
    "Toggles 'picker' mode.  When picker is on, the bounding box, pivot and debugging text is displayed for "
    "whatever entity the player is looking at.\n\tArguments:\tfull - enables all debug information",
    FCVAR_CHEAT);
ConCommand ent_pivot_command(
    "ent_pivot", [](const CCommand &) {},
    "Displays the pivot for the given entity(ies).\n\t(y=up=green, z=forward=blue, x=left=red). "
    "\n\tArguments:   \t{entity_name} / {class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_step_command(
    "ent_step", [](const CCommand &) {},
    "When 'ent_pause' is set this will step through one waiting input / output message at a time.",
    FCVAR_CHEAT);
ConCommand ent_show_response_criteria_command(
    "ent_show_response_criteria", [](const CCommand &) {},
    "Print, to the console, an entity's current criteria set used to select responses.\n\tArguments:   "
    "\t{entity_name} / {class_name} / no argument picks what player is looking at ",
    FCVAR_CHEAT);
ConCommand ent_autoaim_command(
    "ent_autoaim", [](const CCommand &) {},
    "Displays the entity's autoaim radius.\n\tArguments:   \t{entity_name} / {class_name} / no argument "
    "picks what player is looking at",
    FCVAR_CHEAT);
ConCommand ent_create_command(
    "ent_create", [](const CCommand &) {}, "Creates an entity of the given type where the player is looking.",
    FCVAR_GAMEDLL | FCVAR_CHEAT);
ConCommand ent_teleport_command(
    "ent_teleport", [](const CCommand &) {},
    "Teleport the specified entity to where the player is looking.\n\tFormat: ent_teleport <entity name>",
    FCVAR_CHEAT);
ConCommand ent_orient_command(
    "ent_orient", [](const CCommand &) {},
    "Orient the specified entity to match the player's angles. By default, only orients target entity's YAW. "
    "Use the 'allangles' option to orient on all axis.\n\tFormat: ent_orient <entity name> <optional: "
    "allangles>",
    FCVAR_CHEAT);
ConCommand respawn_entities_command(
    "respawn_entities", [] {}, "Respawn all the entities in the map.", FCVAR_SPONLY | FCVAR_CHEAT);

} // namespace
