// One game event: its descriptor and a key-values tree named after it. The
// getters and setters act on the tree only; an event belongs to one thread.
#include "gameeventmanager.h"

#include "basis1/keyvalues.h"
#include "ui/enginemgui.h"

namespace {

const char *const kTypeNames[TYPE_COUNT] = {"local", "string", "float", "long",
                                            "short", "byte",   "bool",  "uint64"};

const char *const kKindNames[] = {"SERVERSIDE", "CLIENTSIDE", "CLIENTSTUB", "SERVERSIDE_OLD",
                                  "CLIENTSIDE_OLD"};

} // namespace

const char *GameEventTypeName(int nType) {
  return nType >= 0 && nType < TYPE_COUNT ? kTypeNames[nType] : nullptr;
}

const char *GameEventListenerKindName(int nKind) {
  const int nKinds = int(sizeof(kKindNames) / sizeof(kKindNames[0]));
  return nKind >= 0 && nKind < nKinds ? kKindNames[nKind] : "__UNKNOWN__";
}

CGameEvent::CGameEvent(CGameEventDescriptor *descriptor, const char *name)
    : m_pDescriptor(descriptor), m_pDataKeys(new KeyValues(name)) {
  Assert(descriptor);
  m_pDataKeys->SetInt("splitscreenplayer", GetActiveSplitScreenSlot());
}

CGameEvent::~CGameEvent() { m_pDataKeys->deleteThis(); }

const char *CGameEvent::GetName() const { return m_pDataKeys->GetName(); }
bool CGameEvent::IsReliable() const { return m_pDescriptor ? m_pDescriptor->reliable : true; }
bool CGameEvent::IsLocal() const { return m_pDescriptor ? m_pDescriptor->local : false; }
bool CGameEvent::IsEmpty(const char *keyName) { return m_pDataKeys->IsEmpty(keyName); }

bool CGameEvent::GetBool(const char *keyName, bool defaultValue) {
  return m_pDataKeys->GetInt(keyName, defaultValue ? 1 : 0) != 0;
}
int CGameEvent::GetInt(const char *keyName, int defaultValue) {
  return m_pDataKeys->GetInt(keyName, defaultValue);
}
uint64 CGameEvent::GetUint64(const char *keyName, uint64 defaultValue) {
  return m_pDataKeys->GetUint64(keyName, defaultValue);
}
float CGameEvent::GetFloat(const char *keyName, float defaultValue) {
  return m_pDataKeys->GetFloat(keyName, defaultValue);
}
const char *CGameEvent::GetString(const char *keyName, const char *defaultValue) {
  return m_pDataKeys->GetString(keyName, defaultValue);
}

void CGameEvent::SetBool(const char *keyName, bool value) { m_pDataKeys->SetInt(keyName, value ? 1 : 0); }
void CGameEvent::SetInt(const char *keyName, int value) { m_pDataKeys->SetInt(keyName, value); }
void CGameEvent::SetUint64(const char *keyName, uint64 value) { m_pDataKeys->SetUint64(keyName, value); }
void CGameEvent::SetFloat(const char *keyName, float value) { m_pDataKeys->SetFloat(keyName, value); }
void CGameEvent::SetString(const char *keyName, const char *value) { m_pDataKeys->SetString(keyName, value); }
