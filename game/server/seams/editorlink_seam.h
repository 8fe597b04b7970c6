// Stand-ins for what the level-editor link's entity updates ask of systems
// not built yet: the physics integration (whether an entity's physics
// object lets it be moved safely), ragdolls (their pose text) and the debug
// overlays (an entity's bounds drawn green or red for 5 seconds).
#pragma once

class CBaseEntity;

// Physics integration: the entity has a physics object that is movable, not
// held by a constraint (asked as a ragdoll when it is one) and not a
// physics box. No entity has a physics object yet: false.
bool EditorLink_PhysicsAllowsUpdate(CBaseEntity *pEntity);
// Ragdolls: the pose as text (at most size - 1 characters); empty for now.
void EditorLink_RagdollPose(CBaseEntity *pEntity, char *pOut, int size);
// Debug overlays: nothing is drawn yet.
void EditorLink_DrawBounds(CBaseEntity *pEntity, bool bAccepted);
