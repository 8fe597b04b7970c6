// The caches and the precache and resource systems, as systems that start
// and cache nothing yet.
#include "assetcache/iassetcache.h"

#include "appframework/baseappsystem.h"

namespace {
class CDataCache final : public CBaseAppSystem<IDataCache> {};
class CMDLCache final : public CBaseAppSystem<IMDLCache> {};
class CStudioDataCache final : public CBaseAppSystem<IStudioDataCache> {};
// Nothing is precached yet: registrations are accepted and dropped.
class CPrecacheSystem final : public CBaseAppSystem<IPrecacheSystem> {
public:
  void Register(IResourcePrecacher *, int) override {}
};
class CResourceSystem final : public CBaseAppSystem<IResourceSystem> {
public:
  void RegisterPrecacheList(PrecacheList_t *) override {}
  void UnregisterPrecacheList(PrecacheList_t *) override {}
  void RegisterPrecacheHandler(IPrecacheHandler *) override {}
};
class CResourceAccessControl final : public CBaseAppSystem<IResourceAccessControl> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CDataCache, IDataCache, DATACACHE_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CMDLCache, IMDLCache, MDLCACHE_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CStudioDataCache, IStudioDataCache, STUDIODATACACHE_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CPrecacheSystem, IPrecacheSystem, PRECACHESYSTEM_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CResourceSystem, IResourceSystem, RESOURCESYSTEM_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CResourceAccessControl, IResourceAccessControl,
                        RESOURCEACCESSCONTROL_INTERFACE_VERSION);
