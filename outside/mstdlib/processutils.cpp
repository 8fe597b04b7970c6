// The process utilities system and mstdlib's module factory: the launcher's
// group loads "mstdlib.dll" by name and asks it for "VProcessUtils002".
#include "mstdlib/iprocessutils.h"
#include "mstdlib/mstdlib.h"

#include <cstring>

namespace {

class CProcessUtils final : public IProcessUtils {
public:
  bool Connect(CreateInterfaceFn) override { return true; }
  void Disconnect() override {}
  void *QueryInterface(const char *pInterfaceName) override {
    return !strcmp(pInterfaceName, PROCESS_UTILS_INTERFACE_VERSION) ? this : nullptr;
  }
  InitReturnVal_t Init() override { return INIT_OK; }
  void Shutdown() override {}
  const AppSystemInfo_t *GetDependencies() override { return nullptr; }
  int GetTier() override { return 0; }
  void Reconnect(CreateInterfaceFn, const char *) override {}
};

CProcessUtils g_ProcessUtils;

} // namespace

// mstdlib links no utility library, so its factory is written out here.
DLL_EXPORT void *CreateInterface(const char *pName, int *pReturnCode) {
  bool bMatch = pName && !strcmp(pName, PROCESS_UTILS_INTERFACE_VERSION);
  if (pReturnCode)
    *pReturnCode = bMatch ? IFACE_OK : IFACE_FAILED;
  return bMatch ? static_cast<IProcessUtils *>(&g_ProcessUtils) : nullptr;
}
