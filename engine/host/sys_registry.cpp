#include "sys_registry.h"

#include "basis1/strtools.h"
#include "registrystore.h"

namespace {

// Shared by every instance, as callers of GetString rely on.
char s_StringBuffer[512];

class CRegistry final : public IRegistry {
public:
  bool Open(const char *platformName) override {
    char subKey[512];
    Q_snprintf(subKey, sizeof(subKey), "%s\\Settings", platformName ? platformName : "");
    return OpenKey(subKey);
  }
  void Close() override {
    if (!m_bValid)
      return;
    m_bValid = false;
    m_Key[0] = '\0';
  }

  int GetIntIn(const char *pKeyName, const char *pValueName, int defaultValue) override {
    char name[512];
    return GetInt(JoinName(name, sizeof(name), pKeyName, pValueName), defaultValue);
  }
  int GetInt(const char *pValueName, int defaultValue) override {
    int32 value;
    if (!m_bValid || !RegistryStore()->GetInt(m_Key, pValueName, &value))
      return defaultValue;
    return value;
  }
  void SetIntIn(const char *pKeyName, const char *pValueName, int value) override {
    char name[512];
    SetInt(JoinName(name, sizeof(name), pKeyName, pValueName), value);
  }
  void SetInt(const char *pValueName, int value) override {
    if (m_bValid)
      RegistryStore()->SetInt(m_Key, pValueName, value);
  }

  const char *GetStringIn(const char *pKeyName, const char *pValueName, const char *defaultValue) override {
    char name[512];
    return GetString(JoinName(name, sizeof(name), pKeyName, pValueName), defaultValue);
  }
  const char *GetString(const char *pValueName, const char *defaultValue) override {
    if (!m_bValid || !RegistryStore()->GetString(m_Key, pValueName, s_StringBuffer, sizeof(s_StringBuffer)))
      return defaultValue;
    return s_StringBuffer;
  }
  void SetStringIn(const char *pKeyName, const char *pValueName, const char *pValue) override {
    char name[512];
    SetString(JoinName(name, sizeof(name), pKeyName, pValueName), pValue);
  }
  void SetString(const char *pValueName, const char *pValue) override {
    if (m_bValid && pValue)
      RegistryStore()->SetString(m_Key, pValueName, pValue);
  }

  ~CRegistry() override { Close(); }

  bool OpenKey(const char *pSubKey) {
    Close();
    Q_snprintf(m_Key, sizeof(m_Key), "Software\\Morvane\\%s", pSubKey ? pSubKey : "");
    m_bValid = RegistryStore()->CreateKey(m_Key);
    if (!m_bValid)
      m_Key[0] = '\0';
    return m_bValid;
  }

private:
  static const char *JoinName(char *pOut, int nOutSize, const char *pKeyName, const char *pValueName) {
    Q_snprintf(pOut, nOutSize, "%s\\%s", pKeyName ? pKeyName : "", pValueName ? pValueName : "");
    return pOut;
  }

  bool m_bValid = false;
  char m_Key[1024] = {};
};

CRegistry s_Registry;

} // namespace

IRegistry *registry = &s_Registry;

IRegistry *CreateRegistryAccess(const char *pSubKey) {
  auto *pRegistry = new CRegistry;
  pRegistry->OpenKey(pSubKey);
  return pRegistry;
}
