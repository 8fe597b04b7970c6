// The loaded map's collision model: the one record, the physics services
// its collision sets go to, freeing it, and what it answers about the map
// as a whole (name, entity text, clusters, paint flag).
#include "cmodel_bsp_local.h"

#include "host/sys.h"

namespace {
CollisionBSPData s_BSPData;
IPhysicsCollision *s_pPhysCollision = nullptr;
IPhysicsSurfaceProps *s_pPhysProps = nullptr;

} // namespace

CollisionBSPData &GetCollisionBSPData() { return s_BSPData; }
IPhysicsCollision *CM_PhysCollision() { return s_pPhysCollision; }
IPhysicsSurfaceProps *CM_PhysSurfaceProps() { return s_pPhysProps; }

void CollisionBSPData_PreLoad() {
  if (s_pPhysCollision)
    return;
  // Without the physics module no map's collision sets could be kept.
  IPhysicsCollision *pCollision = g_AppSystemFactory ? static_cast<IPhysicsCollision *>(g_AppSystemFactory(
                                                           MPHYSICS_COLLISION_INTERFACE_VERSION, nullptr))
                                                     : nullptr;
  IPhysicsSurfaceProps *pProps = g_AppSystemFactory ? static_cast<IPhysicsSurfaceProps *>(g_AppSystemFactory(
                                                          MPHYSICS_SURFACEPROPS_INTERFACE_VERSION, nullptr))
                                                    : nullptr;
  if (!pCollision || !pProps)
    Sys_Error("CollisionBSPData_PreLoad: Can't link physics");
  s_pPhysCollision = pCollision;
  s_pPhysProps = pProps;
}

void CM_ReleaseMap() {
  CollisionBSPData &bsp = s_BSPData;
  for (cmodel_t &model : bsp.models)
    if (model.collision.solidCount && s_pPhysCollision)
      s_pPhysCollision->VCollideUnload(&model.collision);
  bsp = CollisionBSPData();
}

const char *CM_MapName() { return s_BSPData.mapName.c_str(); }
const char *CM_EntityString() { return s_BSPData.entityText.c_str(); }
int CM_NumClusters() { return s_BSPData.numClusters; }
bool CM_HasPaintmap() { return s_BSPData.paintInMap; }
