// The store held in memory, used until the platform's store is installed
// and by tests.
#include "registrystore.h"

#include <cstring>
#include <map>
#include <string>
#include <variant>

namespace {

// Key and value names are compared without regard to ASCII case, as the
// platform's registry does.
struct CaselessLess {
  bool operator()(const std::string &a, const std::string &b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

class CMemoryRegistryStore final : public IRegistryStore {
public:
  bool CreateKey(const char *pKey) override {
    if (!pKey)
      return false;
    // Keys above it exist implicitly; only the named key is recorded.
    m_Keys.try_emplace(pKey);
    return true;
  }
  bool KeyExists(const char *pKey) override { return pKey && m_Keys.count(pKey) != 0; }
  bool SetInt(const char *pKey, const char *pValue, int32 nValue) override {
    Values *pValues = Find(pKey);
    if (!pValues || !pValue)
      return false;
    (*pValues)[pValue] = nValue;
    return true;
  }
  bool SetString(const char *pKey, const char *pValue, const char *pText) override {
    Values *pValues = Find(pKey);
    if (!pValues || !pValue || !pText)
      return false;
    (*pValues)[pValue] = std::string(pText);
    return true;
  }
  bool GetInt(const char *pKey, const char *pValue, int32 *pOut) override {
    const Value *pStored = FindValue(pKey, pValue);
    if (!pStored || !std::holds_alternative<int32>(*pStored))
      return false;
    *pOut = std::get<int32>(*pStored);
    return true;
  }
  bool GetString(const char *pKey, const char *pValue, char *pOut, int nOutSize) override {
    const Value *pStored = FindValue(pKey, pValue);
    if (!pStored || !std::holds_alternative<std::string>(*pStored))
      return false;
    const std::string &text = std::get<std::string>(*pStored);
    if (!pOut || nOutSize <= 0 || text.size() >= static_cast<size_t>(nOutSize))
      return false;
    memcpy(pOut, text.c_str(), text.size() + 1);
    return true;
  }

private:
  using Value = std::variant<int32, std::string>;
  using Values = std::map<std::string, Value, CaselessLess>;

  Values *Find(const char *pKey) {
    if (!pKey)
      return nullptr;
    auto it = m_Keys.find(pKey);
    return it == m_Keys.end() ? nullptr : &it->second;
  }
  const Value *FindValue(const char *pKey, const char *pValue) {
    Values *pValues = Find(pKey);
    if (!pValues || !pValue)
      return nullptr;
    auto it = pValues->find(pValue);
    return it == pValues->end() ? nullptr : &it->second;
  }

  std::map<std::string, Values, CaselessLess> m_Keys;
};

CMemoryRegistryStore s_MemoryStore;
IRegistryStore *s_pStore = &s_MemoryStore;

} // namespace

IRegistryStore *RegistryStore() { return s_pStore; }

void SetRegistryStore(IRegistryStore *pStore) { s_pStore = pStore ? pStore : &s_MemoryStore; }
