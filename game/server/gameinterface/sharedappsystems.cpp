// The outside modules the engine loads and connects for the server library
// before DLLInit.
#include "iservergamedll.h"

#include <iterator>

namespace {

struct AppSystemEntry {
  const char *m_pModuleName;
  const char *m_pInterfaceName;
};

const AppSystemEntry kAppSystems[] = {
    {"soundemitkit", "VSoundEmitter003"},
    {"scenecachekit", "SceneCacheKit002"},
};

class CServerDLLSharedAppSystems final : public IServerDLLSharedAppSystems {
public:
  int Count() override { return int(std::size(kAppSystems)); }
  const char *GetDllName(int nIndex) override { return Valid(nIndex) ? kAppSystems[nIndex].m_pModuleName : nullptr; }
  const char *GetInterfaceName(int nIndex) override {
    return Valid(nIndex) ? kAppSystems[nIndex].m_pInterfaceName : nullptr;
  }

private:
  static bool Valid(int nIndex) { return nIndex >= 0 && nIndex < int(std::size(kAppSystems)); }
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CServerDLLSharedAppSystems, IServerDLLSharedAppSystems, SERVER_DLL_SHARED_APPSYSTEMS);
