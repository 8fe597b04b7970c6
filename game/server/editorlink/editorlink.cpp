#include "editorlink/editorlink.h"

#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "navigation/ai_editorlink.h"
#include "seams/baseentity_seam.h"
#include "seams/editorlink_seam.h"
#include "seams/nodegraph_seam.h"
#include "util/util_trace.h"
#include "strings/gamestringpool.h"
#include "util/util.h"
#include "util/util_messages.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "bspflags.h"
#include "eiface.h"
#include "globalvars.h"
#include "mathlib/mathlib.h"
#include "mathlib/quaternion.h"
#include "trace.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int HUD_PRINTCENTER = 4;
constexpr int SOLID_BBOX = 2;
constexpr int FSOLID_NOT_SOLID = 0x4;
constexpr unsigned int MASK_NODE_AIR_LINE = 0x2400B;
constexpr unsigned int MASK_NODE_GROUND_LINE = 0x202400B;
constexpr unsigned int MASK_ENTITY_PICK = 0x600400B;
constexpr float kGroundNodeReach = 56755.84f;
constexpr float kEntityPickReach = 16384.0f;

EditorLinkState g_State;

// The record is made on first use and lives with the library.
struct LoadedPositions {
  Vector origins[EDITORLINK_MAX_EDICTS];
  QAngle angles[EDITORLINK_MAX_EDICTS];
  string_t classNames[EDITORLINK_MAX_EDICTS];
};
std::unique_ptr<LoadedPositions> g_pLoaded;

bool InEditMode() { return engine && engine->IsInEditMode(); }

CBaseEntity *EditPlayer() {
  return g_State.m_nEditPlayer > 0
             ? reinterpret_cast<CBaseEntity *>(UTIL_PlayerByIndex(g_State.m_nEditPlayer))
             : nullptr;
}

// Every edit command starts here; false outside edit mode.
bool BeginEdit() {
  if (!InEditMode())
    return false;
  g_State.m_nEditPlayer = UTIL_GetCommandClientIndex();
  return true;
}

// The map-version check that comes before every node or link edit; a
// missing editor or another map version ends the edit session.
bool EditorAvailable() {
  const char *pMapName = gpGlobals ? STRING(gpGlobals->mapname) : "";
  const EditorSendResult_t result =
      Editor_CheckMapVersion(pMapName, gpGlobals ? gpGlobals->mapversion : 0, false);
  if (result == Editor_OK)
    return true;
  const bool bNotRunning = result == Editor_NotRunning;
  Msg(bNotRunning ? "\nAborting map_edit\nPlotwright not running...\n\n"
                  : "\nAborting map_edit\nPW/Engine map versions different...\n\n");
  UTIL_ClientPrintAll(HUD_PRINTCENTER,
                      bNotRunning ? "Plotwright not running..." : "PW/Engine map versions different...");
  if (engine)
    engine->ServerCommand("disconnect\n");
  return false;
}

bool EyeRay(CBaseEntity *pPlayer, Vector &eye, Vector &forward) {
  if (!pPlayer)
    return false;
  eye = pPlayer->EyePosition();
  AnglesToVectors(pPlayer->EyeAngles(), &forward);
  return true;
}

// Where an air node goes: the eye plus the view reaching the placement
// distance along the ground plane; the world origin without a player.
Vector AirPlacementPoint() {
  Vector eye, forward;
  if (!EyeRay(EditPlayer(), eye, forward))
    return Vector(0, 0, 0);
  Vector flat(forward.x, forward.y, 0.0f);
  VectorNormalize(forward);
  VectorNormalize(flat);
  const float along = DotProduct(forward, flat);
  return along != 0.0f ? eye + forward * (g_State.m_flAirDistance / along) : eye;
}

bool FindNodeCandidate(CBaseEntity *pPlayer, Vector &candidate) {
  Vector eye, forward;
  if (!EyeRay(pPlayer, eye, forward))
    return false;
  trace_t tr;
  if (g_State.m_bAirNodes) {
    candidate = AirPlacementPoint();
    UTIL_TraceLine(eye, candidate, MASK_NODE_AIR_LINE, pPlayer, 0, &tr);
    return tr.fraction >= 1.0f && !tr.startSolid;
  }
  UTIL_TraceLine(eye, eye + forward * kGroundNodeReach, MASK_NODE_GROUND_LINE, pPlayer, 0, &tr);
  if (!tr.DidHit())
    return false;
  candidate = tr.endPos + Vector(0, 0, 48);
  return true;
}

void CreateNode() {
  CBaseEntity *pPlayer = EditPlayer();
  if (pPlayer)
    pPlayer->CollisionProp()->AddSolidFlags(FSOLID_NOT_SOLID);
  Vector candidate, position;
  if (FindNodeCandidate(pPlayer, candidate) &&
      NodeGraph_PlaceEditorNode(candidate, g_State.m_bAirNodes, position)) {
    const char *pClassName = g_State.m_bAirNodes ? "info_node_air" : "info_node";
    const int nEditorId = NodeGraph_NodeCount();
    const EditorSendResult_t result =
        Editor_CreateNode(pClassName, nEditorId, position.x, position.y, position.z, false);
    if (result == Editor_BadCommand)
      Msg("Plotwright failed on creation...\n");
    else if (result == Editor_OK)
      NodeGraph_SpawnEditorNode(pClassName, nEditorId, position);
  }
  if (pPlayer) {
    pPlayer->CollisionProp()->SetSolid(SolidType_t(SOLID_BBOX));
    pPlayer->CollisionProp()->RemoveSolidFlags(FSOLID_NOT_SOLID);
  }
}

void DestroyNode() {
  const int node = NodeGraph_FindLookedAtNode(EditPlayer(), g_State.m_bAirNodes ? NODE_AIR : NODE_GROUND);
  if (node < 0)
    return;
  const EditorSendResult_t result = Editor_DeleteNode(NodeGraph_NodeEditorId(node), false);
  if (result == Editor_BadCommand)
    Msg("Plotwright failed on deletion...\n");
  if (result != Editor_OK)
    return;
  NodeGraph_MarkNodeDeleted(node);
  g_State.m_bLinkEdit = false;
  g_State.m_nUndoNode = node;
  for (int i = 0; i < NodeGraph_LinkEntityCount(node); ++i) {
    int startId = -1, endId = -1;
    NodeGraph_LinkEntityIds(node, i, startId, endId);
    if (Editor_DeleteNodeLink(startId, endId, false) == Editor_BadCommand)
      Msg("Plotwright failed on node link deletion...\n");
  }
}

void SwitchLookedAtLink(bool bOn) {
  const int link = NodeGraph_FindLookedAtLink(EditPlayer());
  if (link < 0 || (bOn && !NodeGraph_LinkSwitchedOff(link)))
    return;
  int startId = -1, endId = -1;
  NodeGraph_LinkIds(link, startId, endId);
  const EditorSendResult_t result =
      bOn ? Editor_DeleteNodeLink(startId, endId, false) : Editor_CreateNodeLink(startId, endId, false);
  if (result == Editor_BadCommand)
    Msg("Plotwright failed on node link creation...\n");
  else if (result == Editor_OK)
    bOn ? NodeGraph_SwitchLinkOn(link) : NodeGraph_SwitchLinkOff(link);
}

void PwCreate() {
  if (!BeginEdit() || !EditorAvailable())
    return;
  if (g_State.m_bLinkEdit)
    SwitchLookedAtLink(true);
  else
    CreateNode();
}

void PwDestroy() {
  if (!BeginEdit() || !EditorAvailable())
    return;
  if (g_State.m_bLinkEdit)
    SwitchLookedAtLink(false);
  else
    DestroyNode();
}

void PwDestroyUndo() {
  if (!BeginEdit() || g_State.m_nUndoNode < 0 || !EditorAvailable())
    return;
  const int node = g_State.m_nUndoNode;
  const Vector position = NodeGraph_NodePosition(node);
  const EditorSendResult_t result = Editor_CreateNode(
      NodeGraph_NodeTypeName(node), NodeGraph_NodeEditorId(node), position.x, position.y, position.z, false);
  if (result == Editor_BadCommand)
    Msg("Plotwright failed on creation...\n");
  if (result != Editor_OK)
    return;
  NodeGraph_RestoreNode(node);
  g_State.m_nUndoNode = -1;
}

ConCommand
    pw_create("pw_create", PwCreate,
              "When in PW edit mode, creates a node where the player is looking if a node is allowed at "
              "that location for the currently selected hull size (see ai_next_hull)",
              FCVAR_CHEAT);
ConCommand
    pw_destroy("pw_destroy", PwDestroy,
               "When in PW edit mode, destroys the node that the player is nearest to looking at.  (The "
               "node will be highlighted by a red box).",
               FCVAR_CHEAT);
ConCommand pw_destroy_undo("pw_destroy_undo", PwDestroyUndo,
                           "When in PW edit mode restores the last deleted node", FCVAR_CHEAT);
ConCommand pw_air_node_edit(
    "pw_air_node_edit",
    [] {
      if (BeginEdit())
        g_State.m_bAirNodes = !g_State.m_bAirNodes;
    },
    "When in PW edit mode, toggles laying down or air nodes instead of ground nodes", FCVAR_CHEAT);
ConCommand pw_air_edit_further(
    "pw_air_edit_further",
    [] {
      if (BeginEdit() && g_State.m_bAirNodes)
        g_State.m_flAirDistance += 10.0f;
    },
    "When in PW edit mode and editing air nodes,  moves position of air node crosshair and placement "
    "location "
    "further away from player",
    FCVAR_CHEAT);
ConCommand pw_air_edit_nearer(
    "pw_air_edit_nearer",
    [] {
      if (BeginEdit() && g_State.m_bAirNodes)
        g_State.m_flAirDistance -= 10.0f;
    },
    "When in PW edit mode and editing air nodes,  moves position of air node crosshair and placement "
    "location "
    "nearer to from player",
    FCVAR_CHEAT);
ConCommand pw_link_edit(
    "pw_link_edit",
    [] {
      if (!BeginEdit())
        return;
      if (g_State.m_bLinkEdit)
        g_State.m_bLinkEdit = false;
      else if (!NodeGraph_NeedsRebuild())
        g_State.m_bLinkEdit = true;
    },
    nullptr, FCVAR_CHEAT);

// --- Entity updates

void VectorText(char *pOut, int size, const float *v) {
  Q_snprintf(pOut, size, "%f %f %f", double(v[0]), double(v[1]), double(v[2]));
}

void UpdateEntityFromArgument(const char *pName) {
  int nFound = 0;
  for (CBaseEntity *pEntity = gEntList.FindEntityByName(nullptr, pName); pEntity;
       pEntity = gEntList.FindEntityByName(pEntity, pName), ++nFound)
    EditorLink_UpdateEntity(pEntity);
  if (nFound)
    return;
  for (CBaseEntity *pEntity = gEntList.FindEntityByClassname(nullptr, pName); pEntity;
       pEntity = gEntList.FindEntityByClassname(pEntity, pName))
    EditorLink_UpdateEntity(pEntity);
}

void UpdateLookedAtEntity() {
  CBaseEntity *pPlayer = EditPlayer();
  Vector eye, forward;
  if (!EyeRay(pPlayer, eye, forward))
    return;
  trace_t tr;
  UTIL_TraceLine(eye, eye + forward * kEntityPickReach, MASK_ENTITY_PICK, pPlayer, 0, &tr);
  CBaseEntity *pHit = ToBaseEntity(tr.entity);
  if ((tr.fraction < 1.0f || tr.startSolid || tr.allSolid) && pHit && !IsWorldEntity(pHit))
    EditorLink_UpdateEntity(pHit);
}

ConCommand forgel_update_entity(
    "forgel_update_entity",
    [](const CCommand &args) {
      g_State.m_nEditPlayer = UTIL_GetCommandClientIndex();
      if (args.ArgC() > 1)
        UpdateEntityFromArgument(args[1]);
      else
        UpdateLookedAtEntity();
    },
    "Updates the entity's position/angles when in edit mode", 0);

int SafeUpdate() {
  std::set<std::string> ignored;
  for (CBaseEntity *pList = gEntList.FindEntityByClassname(nullptr, "forgel_updateignorelist"); pList;
       pList = gEntList.FindEntityByClassname(pList, "forgel_updateignorelist")) {
    for (string_t name : static_cast<CPW_UpdateIgnoreList *>(pList)->m_nIgnoredEntityNames) {
      if (name != NULL_STRING && *STRING(name))
        ignored.insert(STRING(name));
    }
  }
  if (!ignored.empty())
    Msg("Ignoring %d specified targetnames.\n", int(ignored.size()));
  int nUpdated = 0;
  for (CBaseEntity *pEntity = ToBaseEntity(gEntList.NextEnt(nullptr)); pEntity;
       pEntity = ToBaseEntity(gEntList.NextEnt(pEntity))) {
    if (!(pEntity->ObjectCaps() & FCAP_WCEDIT_POSITION) || pEntity->GetMoveParent() ||
        pEntity->FirstMoveChild())
      continue;
    if (!EditorLink_PhysicsAllowsUpdate(pEntity))
      continue;
    const char *pName = STRING(pEntity->GetEntityName());
    if (ignored.count(pName ? pName : ""))
      continue;
    EditorLink_UpdateEntity(pEntity);
    ++nUpdated;
  }
  return nUpdated;
}

ConCommand forgel_update_safe_entities(
    "forgel_update_safe_entities",
    [](const CCommand &) {
      Msg("\n====================================================\nPerforming Safe Entity Update\n");
      Msg("Updated %d entities.\n", SafeUpdate());
    },
    "Updates entities in the map that can safely be updated (don't have parents or are affected by "
    "constraints). "
    "Also excludes entities mentioned in any forgel_updateignorelist objects in this map.",
    0);

} // namespace

// --- The ignore list: names the safe update leaves alone

BEGIN_DATADESC(CPW_UpdateIgnoreList)
DEFINE_KEYFIELD(m_nIgnoredEntityNames[0], FIELD_STRING, "IgnoredName01"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[1], FIELD_STRING, "IgnoredName02"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[2], FIELD_STRING, "IgnoredName03"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[3], FIELD_STRING, "IgnoredName04"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[4], FIELD_STRING, "IgnoredName05"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[5], FIELD_STRING, "IgnoredName06"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[6], FIELD_STRING, "IgnoredName07"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[7], FIELD_STRING, "IgnoredName08"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[8], FIELD_STRING, "IgnoredName09"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[9], FIELD_STRING, "IgnoredName10"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[10], FIELD_STRING, "IgnoredName11"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[11], FIELD_STRING, "IgnoredName12"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[12], FIELD_STRING, "IgnoredName13"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[13], FIELD_STRING, "IgnoredName14"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[14], FIELD_STRING, "IgnoredName15"),
    DEFINE_KEYFIELD(m_nIgnoredEntityNames[15], FIELD_STRING, "IgnoredName16"),
    END_DATADESC()

        LINK_ENTITY_TO_CLASS(forgel_updateignorelist, CPW_UpdateIgnoreList);

// --- The loaded-position record

void RecordEntityForEditorLink(CBaseEntity *pEntity) {
  if (!pEntity || !(pEntity->ObjectCaps() & FCAP_WCEDIT_POSITION))
    return;
  const int index = pEntity->entindex();
  if (index < 0 || index >= EDITORLINK_MAX_EDICTS)
    return;
  if (!g_pLoaded)
    g_pLoaded = std::make_unique<LoadedPositions>();
  g_pLoaded->origins[index] = pEntity->GetAbsOrigin();
  g_pLoaded->angles[index] = pEntity->GetAbsAngles();
  g_pLoaded->classNames[index] = pEntity->m_iClassname;
}

bool EditorLink_LoadedPosition(int edictIndex, Vector &origin, QAngle &angles, const char **ppClassName) {
  if (!g_pLoaded || edictIndex < 0 || edictIndex >= EDITORLINK_MAX_EDICTS ||
      g_pLoaded->classNames[edictIndex] == NULL_STRING)
    return false;
  origin = g_pLoaded->origins[edictIndex];
  angles = g_pLoaded->angles[edictIndex];
  if (ppClassName)
    *ppClassName = STRING(g_pLoaded->classNames[edictIndex]);
  return true;
}

void EditorLink_ClearLoadedPositions() { g_pLoaded.reset(); }

bool EditorLink_UpdateEntity(CBaseEntity *pEntity) {
  if (!pEntity)
    return false;
  const Vector &origin = pEntity->GetAbsOrigin();
  const QAngle &angles = pEntity->GetAbsAngles();
  DevMsg(1, "%s\n   origin %f %f %f\n   angles %f %f %f\n", pEntity->GetClassname(), double(origin.x),
         double(origin.y), double(origin.z), double(angles.x), double(angles.y), double(angles.z));
  const bool bRagdoll = Q_strcmp(pEntity->GetClassname(), "prop_ragdoll") == 0;
  char szPose[2048] = "";
  if (bRagdoll) {
    EditorLink_RagdollPose(pEntity, szPose, sizeof(szPose));
    DevMsg(1, "pose: %s\n", szPose);
  }
  if (!(pEntity->ObjectCaps() & FCAP_WCEDIT_POSITION) || !InEditMode())
    return false;

  // An entity never recorded is addressed where it stands now and with its
  // own class: the editor then refuses what it cannot find.
  Vector loadedOrigin = origin;
  QAngle loadedAngles = angles;
  const char *pClassName = pEntity->GetClassname();
  EditorLink_LoadedPosition(pEntity->entindex(), loadedOrigin, loadedAngles, &pClassName);

  bool bAnglesAccepted = true;
  if (ModelInfo_IsBrushModel(pEntity)) {
    Vector axis;
    float degrees = 0.0f;
    AnglesDeltaAxisAngle(loadedAngles, angles, axis, degrees);
    const Vector rotation = axis * degrees;
    if (rotation.Length() > 0.0001f) {
      bAnglesAccepted =
          Editor_RotateEntityIncremental(pClassName, loadedOrigin, QAngle(rotation.x, rotation.y, rotation.z),
                                         false) == Editor_OK;
    }
  } else {
    if (bRagdoll &&
        Editor_SetEntityKeyValue(pClassName, loadedOrigin, "angleOverride", szPose, false) != Editor_OK) {
      EditorLink_DrawBounds(pEntity, false);
      return false;
    }
    char szValue[128];
    VectorText(szValue, sizeof(szValue), angles.Base());
    bAnglesAccepted =
        Editor_SetEntityKeyValue(pClassName, loadedOrigin, "angles", szValue, false) == Editor_OK;
  }

  bool bAccepted = false;
  if (bAnglesAccepted) {
    char szValue[128];
    VectorText(szValue, sizeof(szValue), origin.Base());
    bAccepted = Editor_SetEntityKeyValue(pClassName, loadedOrigin, "origin", szValue, false) == Editor_OK;
  }
  EditorLink_DrawBounds(pEntity, bAccepted);
  if (bAccepted)
    RecordEntityForEditorLink(pEntity);
  return bAccepted;
}

const EditorLinkState &EditorLink_State() { return g_State; }

void EditorLink_ResetState() { g_State = EditorLinkState(); }
