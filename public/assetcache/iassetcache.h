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
class IPrecacheHandler;
struct PrecacheList_t;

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
