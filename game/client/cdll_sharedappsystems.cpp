// The outside modules the engine loads and connects for the client library
// before it starts: the sound emitter system first, then the scene cache.
#include "basis1/interface.h"
#include "ibaseclientdll.h"

namespace {

constexpr const char *kModules[] = {"soundemitkit", "scenecachekit"};
constexpr const char *kInterfaces[] = {"VSoundEmitter003", "SceneCacheKit002"};
constexpr int kCount = 2;

class CClientDLLSharedAppSystems final : public IClientDLLSharedAppSystems {
public:
  int Count() override { return kCount; }
  const char *GetDllName(int nIndex) override {
    return nIndex >= 0 && nIndex < kCount ? kModules[nIndex] : nullptr;
  }
  const char *GetInterfaceName(int nIndex) override {
    return nIndex >= 0 && nIndex < kCount ? kInterfaces[nIndex] : nullptr;
  }
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CClientDLLSharedAppSystems, IClientDLLSharedAppSystems, CLIENT_DLL_SHARED_APPSYSTEMS);
