// The common base of variables and commands, and module registration: the
// module list, the accessor and the module identifier from the service.
#include "convar_local.h"

#include "basis1/interface_connect.h"

ConVarModuleState g_ConVarModule = {nullptr, false, -1, nullptr, true};

namespace {

// Registers each object directly with the service.
class CDefaultAccessor final : public IConCommandBaseAccessor {
public:
  bool RegisterConCommandBase(ConCommandBase *pVar) override {
    if (g_pCVar)
      g_pCVar->RegisterConCommand(pVar);
    return true;
  }
};
CDefaultAccessor s_DefaultAccessor;

} // namespace

ConCommandBase::ConCommandBase() = default;

ConCommandBase::ConCommandBase(const char *pName, const char *pHelpString, int flags) {
  Create(pName, pHelpString, flags);
}

ConCommandBase::~ConCommandBase() {
  // A destroyed object must not stay behind in the service or on the list
  // (variables release themselves earlier, while their value still exists).
  if (m_bRegistered && g_pCVar)
    g_pCVar->UnregisterConCommand(this);
  Unlink();
}

void ConCommandBase::Unlink() {
  for (ConCommandBase **ppLink = &g_ConVarModule.m_pHead; *ppLink; ppLink = &(*ppLink)->m_pNext) {
    if (*ppLink == this) {
      *ppLink = m_pNext;
      break;
    }
  }
  m_pNext = nullptr;
}

void ConCommandBase::Create(const char *pName, const char *pHelpString, int flags) {
  m_bRegistered = false;
  m_pszName = pName;
  m_pszHelpString = pHelpString ? pHelpString : "";
  m_nFlags = flags;

  if (!(m_nFlags & FCVAR_UNLINKED)) {
    m_pNext = g_ConVarModule.m_pHead;
    g_ConVarModule.m_pHead = this;
  } else {
    m_pNext = nullptr;
  }

  if (g_ConVarModule.m_pAccessor)
    Init();
}

void ConCommandBase::Init() {
  // The module's empty variable (what unresolved references point at) is
  // built like any other but is nobody's name to register.
  if (g_ConVarModule.m_pAccessor && m_pszName && *m_pszName)
    g_ConVarModule.m_pAccessor->RegisterConCommandBase(this);
}

bool ConCommandBase::IsCommand() const { return true; }
bool ConCommandBase::IsBitSet(int flag) const { return (flag & m_nFlags) != 0; }
void ConCommandBase::AddFlags(int flags) { m_nFlags |= flags; }
void ConCommandBase::RemoveFlags(int flags) { m_nFlags &= ~flags; }
int ConCommandBase::GetFlags() const { return m_nFlags; }
const char *ConCommandBase::GetName() const { return m_pszName; }
const char *ConCommandBase::GetHelpText() const { return m_pszHelpString; }
bool ConCommandBase::IsRegistered() const { return m_bRegistered; }
CVarDLLIdentifier_t ConCommandBase::GetDLLIdentifier() const { return g_ConVarModule.m_nDLLIdentifier; }
void ConCommandBase::SetRegistered(bool bRegistered) { m_bRegistered = bRegistered; }
ConVar *ConCommandBase::AsConVar() { return nullptr; }
ConCommand *ConCommandBase::AsConCommand() { return nullptr; }
const char *ConCommandBase::GetDefault() const { return ""; }
const char *ConCommandBase::GetString() const { return ""; }
void ConCommandBase::SetParent(ConVar *) {}
ConCommandBase *ConCommandBase::CreateSplitScreenCopy(int) { return nullptr; }

void ConVar_Register(int nCVarFlag, IConCommandBaseAccessor *pAccessor) {
  if (!g_pCVar || g_ConVarModule.m_bRegistered)
    return;

  g_ConVarModule.m_bRegistered = true;
  g_ConVarModule.m_nDLLIdentifier = g_pCVar->AllocateDLLIdentifier();
  g_ConVarModule.m_pAccessor = pAccessor ? pAccessor : &s_DefaultAccessor;

  ConCommandBase *pNext;
  for (ConCommandBase *pCur = g_ConVarModule.m_pHead; pCur; pCur = pNext) {
    pNext = pCur->m_pNext;
    pCur->AddFlags(nCVarFlag);
    pCur->Init();
  }

  g_pCVar->AddSplitScreenConVars();
  g_pCVar->ApplyDeferredSets();

  // The registered objects leave the list; their links go with it.
  for (ConCommandBase *pCur = g_ConVarModule.m_pHead; pCur; pCur = pNext) {
    pNext = pCur->m_pNext;
    pCur->m_pNext = nullptr;
  }
  g_ConVarModule.m_pHead = nullptr;
}

void ConVar_Unregister() {
  if (!g_pCVar || !g_ConVarModule.m_bRegistered)
    return;

  g_pCVar->RemoveSplitScreenConVars(g_ConVarModule.m_nDLLIdentifier);
  g_pCVar->UnregisterConCommands(g_ConVarModule.m_nDLLIdentifier);
  g_ConVarModule.m_nDLLIdentifier = -1;
  g_ConVarModule.m_bRegistered = false;
  // Objects made from now on wait for the next registration.
  g_ConVarModule.m_pAccessor = nullptr;
}
