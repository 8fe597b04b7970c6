// The process-wide key-values system: node memory, name symbols, condition
// symbols and the text-loading lock.
#include "keyvaluessystem_local.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

class CKeyValuesSystem final : public IKeyValuesSystem {
public:
  void *AllocKeyValuesMemory(int nSize) override { return KeyValuesMemoryAlloc(nSize); }
  void FreeKeyValuesMemory(void *pMem) override { KeyValuesMemoryFree(pMem); }

  HKeySymbol GetSymbolForString(const char *pName, bool bCreate) override {
    return m_Symbols.Find(pName, bCreate);
  }
  const char *GetStringForSymbol(HKeySymbol symbol) override { return m_Symbols.Text(symbol); }
  HKeySymbol GetSymbolForStringCaseSensitive(HKeySymbol &hCaseInsensitiveSymbol, const char *pName,
                                             bool bCreate) override {
    return m_Symbols.FindCaseSensitive(hCaseInsensitiveSymbol, pName, bCreate);
  }

  void AddKeyValuesExpressionSymbol(const char *pName) override {
    std::lock_guard lock(m_ConditionLock);
    m_Conditions.insert(ConditionKey(pName));
  }
  void RemoveKeyValuesExpressionSymbol(const char *pName) override {
    std::lock_guard lock(m_ConditionLock);
    m_Conditions.erase(ConditionKey(pName));
  }
  bool GetKeyValuesExpressionSymbol(const char *pName) override {
    std::lock_guard lock(m_ConditionLock);
    return m_Conditions.count(ConditionKey(pName)) != 0;
  }

  void LockLoad() override { m_LoadLock.lock(); }
  void UnlockLoad() override { m_LoadLock.unlock(); }

private:
  // Condition names are kept folded and without their '$'.
  static std::string ConditionKey(const char *pName) {
    std::string key(pName ? pName : "");
    if (!key.empty() && key[0] == '$')
      key.erase(0, 1);
    for (char &c : key)
      c = KeyValuesFoldChar(c);
    return key;
  }

  CKeyValuesSymbolTable m_Symbols;
  std::mutex m_ConditionLock;
  std::set<std::string> m_Conditions;
  std::recursive_mutex m_LoadLock;
};

} // namespace

IKeyValuesSystem *KeyValuesSystem() {
  // Built on first use, so modules' static initialisers may already call it;
  // never destroyed, so trees freed during process exit still find it.
  static CKeyValuesSystem *s_pSystem = new CKeyValuesSystem;
  return s_pSystem;
}
