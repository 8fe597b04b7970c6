// The game side of the level-editor link: while the engine runs a map in
// edit mode, console commands place and remove AI nodes, switch node links
// off and on and push moved entities back into the editor's map. Each edit
// reaches the running game only when the editor accepts it. The loaded
// positions of editable entities address them in the editor. Main (server)
// thread only.
#pragma once

#include "entity/baseentity.h"

#include "mathlib/qangle.h"
#include "mathlib/vector.h"

// "forgel_updateignorelist": target names that the safe update of every
// editable entity leaves alone.
class CPW_UpdateIgnoreList : public CBaseEntity {
public:
  DECLARE_CLASS(CPW_UpdateIgnoreList, CBaseEntity);
  DECLARE_DATADESC();

  string_t m_nIgnoredEntityNames[16];
};

// The edict slots the loaded-position record covers.
constexpr int EDITORLINK_MAX_EDICTS = 8192;

// Stores where an entity with the editable-position capability stands (its
// absolute origin, angles and class name) under its edict index; others
// are skipped. The map loader calls it for every entity in edit mode.
void RecordEntityForEditorLink(CBaseEntity *pEntity);
// The recorded entry of an edict index; false when none was recorded.
bool EditorLink_LoadedPosition(int edictIndex, Vector &origin, QAngle &angles, const char **ppClassName);
// Forgets every loaded position (the record starts empty again).
void EditorLink_ClearLoadedPositions();

// Pushes one entity's position and angles to the editor; true when the
// editor took both (and the entity's loaded position is now its current one).
bool EditorLink_UpdateEntity(CBaseEntity *pEntity);

struct EditorLinkState {
  bool m_bAirNodes = false;
  bool m_bLinkEdit = false;
  float m_flAirDistance = 300.0f;
  int m_nEditPlayer = 0; // 1-based, 0 for none
  int m_nUndoNode = -1;  // the last deleted node
};
const EditorLinkState &EditorLink_State();
void EditorLink_ResetState();
