// The engine's registry store: the platform's current-user store, kept in
// one file so that settings survive the process.
#include "registrystore.h"

#include "os/os_registry.h"

#include <cstring>
#include <vector>

namespace {

class CFileRegistryStore final : public IRegistryStore {
public:
  // Keys exist once they hold a value; creating one cannot fail.
  bool CreateKey(const char *pKey) override { return pKey != nullptr; }
  bool KeyExists(const char *pKey) override { return os::RegistryKeyExists(pKey); }
  bool SetInt(const char *pKey, const char *pValue, int32 nValue) override {
    return os::RegistrySetInt(pKey, pValue, nValue);
  }
  bool SetString(const char *pKey, const char *pValue, const char *pText) override {
    return os::RegistrySetString(pKey, pValue, pText);
  }
  bool GetInt(const char *pKey, const char *pValue, int32 *pOut) override {
    return os::RegistryGetInt(pKey, pValue, pOut);
  }
  bool GetString(const char *pKey, const char *pValue, char *pOut, int nOutSize) override {
    if (!pOut || nOutSize <= 0)
      return false;
    // One byte more than asked tells a value that fits from one that the
    // platform store would cut short; a cut value is refused.
    std::vector<char> text(static_cast<size_t>(nOutSize) + 1);
    if (!os::RegistryGetString(pKey, pValue, text.data(), text.size()))
      return false;
    const size_t length = strlen(text.data());
    if (length >= static_cast<size_t>(nOutSize))
      return false;
    memcpy(pOut, text.data(), length + 1);
    return true;
  }
};

CFileRegistryStore s_FileStore;
IRegistryStore *s_pStore = &s_FileStore;

} // namespace

IRegistryStore *RegistryStore() { return s_pStore; }

void SetRegistryStore(IRegistryStore *pStore) { s_pStore = pStore ? pStore : &s_FileStore; }
