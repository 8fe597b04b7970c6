// assetcache: the data cache, the model cache, the studio data cache, the
// precache and resource systems and resource access control. All are
// application systems; cache operations are added as the engine comes to
// use them.
#pragma once

#include "appframework/iappsystem.h"

#define DATACACHE_INTERFACE_VERSION "VAssetCache003"
#define MDLCACHE_INTERFACE_VERSION "MDLCache004"
#define STUDIODATACACHE_INTERFACE_VERSION "VStudioAssetCache005"
#define PRECACHESYSTEM_INTERFACE_VERSION "VPrecacheSystem001"
#define RESOURCESYSTEM_INTERFACE_VERSION "ResourceSystem004"
#define RESOURCEACCESSCONTROL_INTERFACE_VERSION "VResourceAccessControl001"

class IDataCache : public IAppSystem {};
class IMDLCache : public IAppSystem {};
class IStudioDataCache : public IAppSystem {};
class IResourcePrecacher;
struct PrecacheList_t;

// The resource types of the game's precache lists.
enum PrecacheResourceType_t {
  PRECACHE_MGUI_RESOURCE = 0,
  PRECACHE_MATERIAL,
  PRECACHE_MODEL,
  PRECACHE_GAMESOUND,
  PRECACHE_PARTICLE_SYSTEM,
  PRECACHE_ENTITY,
  PRECACHE_DECAL,
  PRECACHE_PARTICLE_MATERIAL,
  PRECACHE_KV_DEP_FILE,
  PRECACHE_GAME_MATERIAL_DECALS,
  PRECACHE_PHYSICS_GAMESOUNDS,
  PRECACHE_SHARED,
  PRECACHE_RESOURCE_TYPE_COUNT,
};
// A list the resource access control records names under; -1 for none.
using ResourceList_t = int;
constexpr ResourceList_t RESOURCE_LIST_INVALID = -1;

// A module's precacher of one resource: the precache system calls it for
// every entry of a list it runs.
class IPrecacheHandler {
public:
  virtual void CacheResource(PrecacheResourceType_t type, const char *pName, bool bPrecache,
                             ResourceList_t hResourceList, int *pIndex = nullptr) = 0;

protected:
  ~IPrecacheHandler() = default;
};

// Knows, per resource type, how a module precaches resources of that type.
class IPrecacheSystem : public IAppSystem {
public:
  virtual void Register(IResourcePrecacher *pResourcePrecacher, int nType) = 0;
};
// Holds the modules' precache lists and their handlers.
class IResourceSystem : public IAppSystem {
public:
  virtual void RegisterPrecacheList(PrecacheList_t *pList) = 0;
  virtual void UnregisterPrecacheList(PrecacheList_t *pList) = 0;
  virtual void RegisterPrecacheHandler(IPrecacheHandler *pHandler) = 0;
};
class IResourceAccessControl : public IAppSystem {};
