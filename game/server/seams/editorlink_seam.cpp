// Stand-ins for the level-editor link's neighbours (see editorlink_seam.h).
#include "seams/editorlink_seam.h"

bool EditorLink_PhysicsAllowsUpdate(CBaseEntity *) { return false; }
void EditorLink_RagdollPose(CBaseEntity *, char *pOut, int size) {
  if (pOut && size > 0)
    pOut[0] = '\0';
}
void EditorLink_DrawBounds(CBaseEntity *, bool) {}
