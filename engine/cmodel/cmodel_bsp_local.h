// Loading the collision model: the lump loaders and the physics services
// they hand collision sets to.
#pragma once

#include "cmodel.h"
#include "cmodel_bsp.h"

#include "mphysics/imphysics.h"

struct texinfo_t;

// Asks the application-system factory once for the physics collision and
// surface-property services; their absence is fatal.
void CollisionBSPData_PreLoad();
IPhysicsCollision *CM_PhysCollision();
IPhysicsSurfaceProps *CM_PhysSurfaceProps();

// Reads every collision lump of the open map into the record, in the fixed
// order; false (after a host error naming the fault) when a lump is refused.
bool CollisionBSPData_Load(const char *pName, CollisionBSPData &bsp, const texinfo_t *pTexInfo, int nTexInfo);
