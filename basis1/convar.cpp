// Console variables: creation, the setters with clamping and deferral, change
// callbacks and the per-slot copies of split-screen variables.
#include "convar_local.h"

#include "basis1/interface_connect.h"
#include "basis1/strtools.h"

#include <cmath>
#include <cstring>

namespace {

// A per-slot copy of an FCVAR_SS variable, named with the slot number plus
// one. It owns its name texts; the service deletes it.
class CSplitScreenAddedConVar final : public ConVar {
public:
  CSplitScreenAddedConVar(int nSlot, ConVar *pBaseVar, char *pName, char *pBaseName)
      : ConVar(pName, pBaseVar->GetDefault(), (pBaseVar->GetFlags() & ~FCVAR_SS) | FCVAR_SS_ADDED,
               pBaseVar->GetHelpText(), pBaseVar->HasMin(), pBaseVar->GetMinValue(), pBaseVar->HasMax(),
               pBaseVar->GetMaxValue()),
        m_nSlot(nSlot), m_pOwnedName(pName), m_pBaseName(pBaseName) {}
  ~CSplitScreenAddedConVar() override {
    // The texts must outlive the service's last look at the object.
    if (m_bRegistered && g_pCVar)
      g_pCVar->UnregisterConCommand(this);
    delete[] m_pOwnedName;
    delete[] m_pBaseName;
  }

  const char *GetBaseName() const override { return m_pBaseName; }
  int GetSplitScreenSlot() const override { return m_nSlot; }

private:
  int m_nSlot;
  char *m_pOwnedName;
  char *m_pBaseName;
};

char *CopyText(const char *pText) {
  const size_t len = strlen(pText);
  char *pCopy = new char[len + 1];
  memcpy(pCopy, pText, len + 1);
  return pCopy;
}

// The float read from a text; a non-finite reading becomes the largest float
// with the caller's warning.
template <class Warn> float ReadFiniteFloat(const char *pText, Warn warn) {
  float value = ConVar_ReadFloat(pText);
  if (!std::isfinite(value)) {
    warn();
    value = kConVarFloatLimit;
  }
  return value;
}

} // namespace

ConVar::ConVar(const char *pName, const char *pDefaultValue, int flags) {
  Create(pName, pDefaultValue, flags, nullptr); // three arguments would also fit the base Create
}

ConVar::ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString) {
  Create(pName, pDefaultValue, flags, pHelpString);
}

ConVar::ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString, bool bMin,
               float fMin, bool bMax, float fMax) {
  Create(pName, pDefaultValue, flags, pHelpString, bMin, fMin, bMax, fMax);
}

ConVar::ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString,
               FnChangeCallback_t callback) {
  Create(pName, pDefaultValue, flags, pHelpString, false, 0.0f, false, 0.0f, callback);
}

ConVar::ConVar(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString, bool bMin,
               float fMin, bool bMax, float fMax, FnChangeCallback_t callback) {
  Create(pName, pDefaultValue, flags, pHelpString, bMin, fMin, bMax, fMax, callback);
}

ConVar::~ConVar() {
  // Released while the value still exists: a linked child may take it over.
  if (m_bRegistered && g_pCVar)
    g_pCVar->UnregisterConCommand(this);
  delete[] m_pszString;
  m_pszString = nullptr;
}

void ConVar::Create(const char *pName, const char *pDefaultValue, int flags, const char *pHelpString,
                    bool bMin, float fMin, bool bMax, float fMax, FnChangeCallback_t callback) {
  m_pParent = this;
  m_pszDefaultValue = pDefaultValue ? pDefaultValue : "";
  m_bHasMin = bMin;
  m_fMinVal = fMin;
  m_bHasMax = bMax;
  m_fMaxVal = fMax;
  if (callback)
    m_fnChangeCallbacks.AddToTail(callback);

  m_StringLength = int(strlen(m_pszDefaultValue)) + 1;
  m_pszString = new char[size_t(m_StringLength)];
  memcpy(m_pszString, m_pszDefaultValue, size_t(m_StringLength));

  if (!SetColorFromString(m_pszDefaultValue)) {
    m_fValue = ReadFiniteFloat(m_pszDefaultValue, [&] {
      Warning("ConVar(%s) defined with infinite float value (%s)\n", pName, m_pszDefaultValue);
    });
    m_nValue = ConVar_FloatToInt(m_fValue);
  }

  ConCommandBase::Create(pName, pHelpString, flags);
}

bool ConVar::SetColorFromString(const char *pValue) {
  Color color;
  if (!ConVar_ReadColor(pValue, &color))
    return false;
  m_nValue = int(color.GetRawColor());
  m_fValue = float(m_nValue);
  return true;
}

bool ConVar::IsCommand() const { return false; }
bool ConVar::IsBitSet(int flag) const { return (flag & m_pParent->m_nFlags) != 0; }
void ConVar::AddFlags(int flags) { m_pParent->m_nFlags |= flags; }
int ConVar::GetFlags() const { return m_pParent->m_nFlags; }
const char *ConVar::GetName() const { return m_pParent->m_pszName; }
const char *ConVar::GetHelpText() const { return m_pParent->m_pszHelpString; }
bool ConVar::IsRegistered() const { return m_pParent->m_bRegistered; }
const char *ConVar::GetBaseName() const { return m_pParent->m_pszName; }
bool ConVar::IsFlagSet(int nFlags) const { return (nFlags & m_pParent->m_nFlags) != 0; }
int ConVar::GetSplitScreenSlot() const { return 0; }
const char *ConVar::GetDefault() const { return m_pParent->m_pszDefaultValue; }

const char *ConVar::GetString() const {
  if (m_pParent->m_nFlags & FCVAR_NEVER_AS_STRING)
    return "FCVAR_NEVER_AS_STRING";
  return m_pParent->m_pszString ? m_pParent->m_pszString : "";
}

Color ConVar::GetColor() const {
  Color color;
  color.SetRawColor(uint32(m_pParent->m_nValue));
  return color;
}

bool ConVar::GetMin(float &minVal) const {
  minVal = m_pParent->m_fMinVal;
  return m_pParent->m_bHasMin;
}

bool ConVar::GetMax(float &maxVal) const {
  maxVal = m_pParent->m_fMaxVal;
  return m_pParent->m_bHasMax;
}

void ConVar::Revert() { SetValue(m_pParent->m_pszDefaultValue); }

void ConVar::SetValue(const char *pValue) { m_pParent->InternalSetValue(pValue); }
void ConVar::SetValue(float flValue) { m_pParent->InternalSetFloatValue(flValue); }
void ConVar::SetValue(int nValue) { m_pParent->InternalSetIntValue(nValue); }
void ConVar::SetValue(Color value) { m_pParent->InternalSetColorValue(value); }

bool ConVar::IsDeferred() const {
  return (m_nFlags & FCVAR_DEFERRED_SET_MASK) && g_pCVar && !g_pCVar->CanApplyDeferredSets();
}

void ConVar::InternalSetValue(const char *pValue) {
  if (IsDeferred()) {
    g_pCVar->QueueDeferredSet(this, pValue ? pValue : "");
    return;
  }

  const float flOldValue = m_fValue;
  const char *pszValue = pValue ? pValue : "";
  char tempVal[32];

  if (!SetColorFromString(pszValue)) {
    float fNewValue = ReadFiniteFloat(pszValue, [&] {
      Warning("Warning:  %s = '%s' is infinite, clamping value.\n", GetName(), pszValue);
    });
    if (ClampValue(fNewValue)) {
      ConVar_WriteFloat(tempVal, sizeof(tempVal), fNewValue);
      pszValue = tempVal;
    }
    m_fValue = fNewValue;
    m_nValue = ConVar_FloatToInt(fNewValue);
  }

  if (!(m_nFlags & FCVAR_NEVER_AS_STRING))
    ChangeStringValue(pszValue, flOldValue);
}

void ConVar::InternalSetFloatValue(float fNewValue) {
  if (fNewValue == m_fValue)
    return;
  if (IsDeferred()) {
    g_pCVar->QueueDeferredSet(this, fNewValue);
    return;
  }

  ClampValue(fNewValue);
  const float flOldValue = m_fValue;
  m_fValue = fNewValue;
  m_nValue = ConVar_FloatToInt(fNewValue);

  if (!(m_nFlags & FCVAR_NEVER_AS_STRING)) {
    char tempVal[32];
    ConVar_WriteFloat(tempVal, sizeof(tempVal), m_fValue);
    ChangeStringValue(tempVal, flOldValue);
  }
}

void ConVar::InternalSetIntValue(int nValue) {
  if (nValue == m_nValue)
    return;
  if (IsDeferred()) {
    g_pCVar->QueueDeferredSet(this, nValue);
    return;
  }

  float fValue = float(nValue);
  if (ClampValue(fValue))
    nValue = ConVar_FloatToInt(fValue);

  const float flOldValue = m_fValue;
  m_fValue = fValue;
  m_nValue = nValue;

  if (!(m_nFlags & FCVAR_NEVER_AS_STRING)) {
    char tempVal[32];
    Q_snprintf(tempVal, sizeof(tempVal), "%d", m_nValue);
    ChangeStringValue(tempVal, flOldValue);
  }
}

void ConVar::InternalSetColorValue(Color value) { InternalSetIntValue(int(value.GetRawColor())); }

bool ConVar::ClampValue(float &value) {
  if (m_bHasMin && m_fMinVal > value) {
    value = m_fMinVal;
    return true;
  }
  if (m_bHasMax && m_fMaxVal < value) {
    value = m_fMaxVal;
    return true;
  }
  return false;
}

void ConVar::ChangeStringValue(const char *pTempValue, float flOldValue) {
  Assert(m_pParent == this);
  // The previous text goes to the callbacks; short ones stay on the stack.
  char oldOnStack[256];
  char *pszOldValue =
      m_StringLength <= int(sizeof(oldOnStack)) ? oldOnStack : new char[size_t(m_StringLength)];
  memcpy(pszOldValue, m_pszString, size_t(m_StringLength));

  // The new text may lie inside the current one (a set to its own tail).
  const int len = int(strlen(pTempValue)) + 1;
  if (len > m_StringLength) {
    char *pNew = new char[size_t(len)];
    memcpy(pNew, pTempValue, size_t(len));
    delete[] m_pszString;
    m_pszString = pNew;
    m_StringLength = len;
  } else {
    memmove(m_pszString, pTempValue, size_t(len));
  }

  // Callbacks may install or remove callbacks, or set the variable again.
  for (int i = 0; i < m_fnChangeCallbacks.Count(); ++i)
    m_fnChangeCallbacks[i](this, pszOldValue, flOldValue);
  if (g_pCVar)
    g_pCVar->CallGlobalChangeCallbacks(this, pszOldValue, flOldValue);

  if (pszOldValue != oldOnStack)
    delete[] pszOldValue;
}

void ConVar::InstallChangeCallback(FnChangeCallback_t callback, bool bInvoke) {
  if (!callback) {
    Warning("InstallChangeCallback called with NULL callback, ignoring!!!\n");
    return;
  }
  CUtlVector<FnChangeCallback_t> &callbacks = m_pParent->m_fnChangeCallbacks;
  for (FnChangeCallback_t installed : callbacks) {
    if (installed == callback) {
      Warning("InstallChangeCallback ignoring duplicate change callback!!!\n");
      return;
    }
  }
  callbacks.AddToTail(callback);
  if (bInvoke)
    callback(this, m_pParent->m_pszString, m_pParent->m_fValue);
}

void ConVar::UninstallChangeCallback(FnChangeCallback_t callback) {
  CUtlVector<FnChangeCallback_t> &callbacks = m_pParent->m_fnChangeCallbacks;
  for (int i = 0; i < callbacks.Count(); ++i) {
    if (callbacks[i] == callback) {
      callbacks.Remove(i);
      return;
    }
  }
}

void ConVar::SetParent(ConVar *pParent) {
  if (!pParent)
    pParent = this;
  if (pParent == this && m_pParent != this) {
    // Taking the state back from the parent that is going away.
    const ConVar *pOld = m_pParent;
    const int len = int(strlen(pOld->m_pszString)) + 1;
    if (len > m_StringLength) {
      delete[] m_pszString;
      m_pszString = new char[size_t(len)];
      m_StringLength = len;
    }
    memcpy(m_pszString, pOld->m_pszString, size_t(len));
    m_fValue = pOld->m_fValue;
    m_nValue = pOld->m_nValue;
  }
  m_pParent = pParent;
}

ConCommandBase *ConVar::CreateSplitScreenCopy(int nSlot) {
  char *pBaseName = CopyText(GetName());
  const size_t len = strlen(pBaseName) + 16;
  char *pName = new char[len];
  Q_snprintf(pName, int(len), "%s%d", pBaseName, nSlot + 1);
  return new CSplitScreenAddedConVar(nSlot, this, pName, pBaseName);
}

int ConVar_ServerBounded::GetInt() const { return ConVar_FloatToInt(GetFloat()); }
