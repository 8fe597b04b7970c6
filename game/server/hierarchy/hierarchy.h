// The movement hierarchy's links: a child hangs on its move parent's list
// of children (newest first, through m_hMovePeer) and keeps its local
// placement relative to the parent. These helpers keep both ends of a link,
// the network parent and the transform caches consistent; the placement
// operations themselves are the entity's (baseentity.h). Main (server)
// thread only.
#pragma once

#include "basis1/utlvector.h"

class CBaseEntity;

// Links the child as the parent's newest child: its move and network parent
// are set, its transmit state re-evaluated and it hears "parent changed".
void LinkChild(CBaseEntity *pParent, CBaseEntity *pChild);
// Removes the child from the parent's list and clears its links.
void UnlinkChild(CBaseEntity *pParent, CBaseEntity *pChild);
// Unlinks the entity from its move parent keeping its world placement.
void UnlinkFromParent(CBaseEntity *pRemove);
// Moves every child to the new parent, each keeping its world placement.
void TransferChildren(CBaseEntity *pOldParent, CBaseEntity *pNewParent);
// Appends every descendant, depth first (a child before its own children,
// children in link order); the count appended.
int GetAllChildren(CBaseEntity *pParent, CUtlVector<CBaseEntity *> &list);
// The entity itself, then GetAllChildren; nothing for null.
int GetAllInHierarchy(CBaseEntity *pParent, CUtlVector<CBaseEntity *> &list);
// Whether the entity is a player or one hangs below it.
void RecomputePlayerChildFlag(CBaseEntity *pEntity);
