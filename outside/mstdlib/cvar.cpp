// The console-variable service: registration, lookup by name, linking of
// same-named variables, and the per-slot copies of split-screen variables.
#include "cvar_local.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

size_t CvarNameHash::operator()(std::string_view name) const {
  // FNV-1a over the folded bytes.
  size_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= (unsigned char)FoldCase(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool CvarNameEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i]))
      return false;
  }
  return true;
}

CCvar &CvarService() {
  // Never destroyed: modules may release their objects while the process
  // exits, after any destructor of this library would have run.
  alignas(CCvar) static unsigned char s_Storage[sizeof(CCvar)];
  static CCvar *s_pService = new (s_Storage) CCvar;
  return *s_pService;
}

// Made while mstdlib loads with the executable, so on the main thread.
[[maybe_unused]] static const CCvar &s_LoadTimeService = CvarService();

CCvar::CCvar() : m_MainThread(std::this_thread::get_id()) {}

bool CCvar::Connect(CreateInterfaceFn) { return true; }
void CCvar::Disconnect() {}
void *CCvar::QueryInterface(const char *pInterfaceName) {
  return MStdLib_GetICVarFactory()(pInterfaceName, nullptr);
}
InitReturnVal_t CCvar::Init() { return INIT_OK; }
void CCvar::Shutdown() {}
const AppSystemInfo_t *CCvar::GetDependencies() { return nullptr; }
// Services outside the engine sit below all of its tiers.
int CCvar::GetTier() { return 0; }
void CCvar::Reconnect(CreateInterfaceFn, const char *) {}

CVarDLLIdentifier_t CCvar::AllocateDLLIdentifier() { return m_nNextDLLIdentifier++; }

void CCvar::RegisterConCommand(ConCommandBase *pCommandBase) {
  IConCommandBase *pObject = pCommandBase;
  if (!pObject || m_Registered.count(pObject))
    return;
  const char *pName = pObject->GetName();
  if (!pName)
    return;

  auto it = m_ByName.find(std::string_view(pName));
  if (it != m_ByName.end()) {
    IConCommandBase *pParent = it->second.front();
    if (m_pCvarQuery && !m_pCvarQuery->CheckConVarLinkage(pCommandBase, pParent->AsCommandBase()))
      return;
    ConVar *pParentVar = pParent->AsConVar();
    if (!pParentVar || !pObject->AsConVar()) {
      Warning("ConCommandBase \"%s\" is already registered; the new one is ignored\n", pName);
      return;
    }
    pObject->SetParent(pParentVar);
    it->second.push_back(pObject);
    m_Registered.emplace(pObject, Registration_t{pObject->GetDLLIdentifier(), it->first});
  } else {
    auto inserted = m_ByName.emplace(std::string(pName), std::vector<IConCommandBase *>{pObject});
    m_Order.push_back(pObject);
    m_Registered.emplace(pObject, Registration_t{pObject->GetDLLIdentifier(), inserted.first->first});
  }
  pObject->SetRegistered(true);
}

void CCvar::UnregisterConCommand(ConCommandBase *pCommandBase) {
  if (pCommandBase)
    Release(pCommandBase);
}

void CCvar::Release(IConCommandBase *pObject) {
  auto registration = m_Registered.find(pObject);
  if (registration == m_Registered.end())
    return;
  auto named = m_ByName.find(registration->second.m_Name);
  m_Registered.erase(registration);

  if (named != m_ByName.end()) {
    std::vector<IConCommandBase *> &sameName = named->second;
    const bool bWasParent = sameName.front() == pObject;
    sameName.erase(std::find(sameName.begin(), sameName.end(), pObject));

    auto order = std::find(m_Order.begin(), m_Order.end(), pObject);
    if (!bWasParent) {
      RedirectDeferredSets(pObject->AsConVar(), nullptr);
    } else if (sameName.empty()) {
      RedirectDeferredSets(pObject->AsConVar(), nullptr);
      m_Order.erase(order);
      m_ByName.erase(named);
    } else {
      // The first linked variable takes over the value; the rest follow it.
      IConCommandBase *pHeir = sameName.front();
      ConVar *pHeirVar = pHeir->AsConVar();
      pHeir->SetParent(pHeirVar);
      for (size_t i = 1; i < sameName.size(); ++i)
        sameName[i]->SetParent(pHeirVar);
      RedirectDeferredSets(pObject->AsConVar(), pHeirVar);
      *order = pHeir;
    }
  }
  pObject->SetRegistered(false);
}

void CCvar::UnregisterConCommands(CVarDLLIdentifier_t id) {
  std::vector<IConCommandBase *> owned;
  for (const auto &entry : m_Registered) {
    if (entry.second.m_nDLL == id)
      owned.push_back(entry.first);
  }
  for (IConCommandBase *pObject : owned)
    Release(pObject);
  // Split-screen variables handed to another module's variable need copies
  // of that module's making.
  AddSplitScreenConVars();
}

ConCommandBase *CCvar::FindCommandBase(const char *pName) {
  if (!pName)
    return nullptr;
  auto it = m_ByName.find(std::string_view(pName));
  return it == m_ByName.end() ? nullptr : it->second.front()->AsCommandBase();
}

ConVar *CCvar::FindVar(const char *pName) {
  if (!pName)
    return nullptr;
  auto it = m_ByName.find(std::string_view(pName));
  return it == m_ByName.end() ? nullptr : it->second.front()->AsConVar();
}

ConCommand *CCvar::FindCommand(const char *pName) {
  if (!pName)
    return nullptr;
  auto it = m_ByName.find(std::string_view(pName));
  return it == m_ByName.end() ? nullptr : it->second.front()->AsConCommand();
}

void CCvar::InstallCVarQuery(ICvarQuery *pQuery) { m_pCvarQuery = pQuery; }

void CCvar::AddSplitScreenConVars() {
  // Copies register themselves as they are made, growing the order list.
  const size_t count = m_Order.size();
  for (size_t i = 0; i < count; ++i) {
    IConCommandBase *pBase = m_Order[i];
    if (pBase->IsCommand() || !pBase->IsBitSet(FCVAR_SS) || pBase->IsBitSet(FCVAR_SS_ADDED))
      continue;
    const CVarDLLIdentifier_t nDLL = m_Registered.at(pBase).m_nDLL;
    for (int nSlot = 1; nSlot < CVAR_SPLITSCREEN_SLOTS; ++nSlot) {
      std::string name = pBase->GetName();
      name += std::to_string(nSlot + 1);
      if (FindCommandBase(name.c_str()))
        continue;
      ConCommandBase *pCopyBase = pBase->CreateSplitScreenCopy(nSlot);
      if (!pCopyBase)
        continue;
      IConCommandBase *pCopy = pCopyBase;
      RegisterConCommand(pCopyBase);
      if (m_Registered.count(pCopy))
        m_Registered.at(pCopy).m_nDLL = nDLL;
      m_SplitScreenCopies.push_back({pCopy, nDLL});
    }
  }
}

void CCvar::RemoveSplitScreenConVars(CVarDLLIdentifier_t id) {
  std::vector<IConCommandBase *> copies;
  for (size_t i = 0; i < m_SplitScreenCopies.size();) {
    if (m_SplitScreenCopies[i].m_nDLL == id) {
      copies.push_back(m_SplitScreenCopies[i].m_pCopy);
      m_SplitScreenCopies.erase(m_SplitScreenCopies.begin() + long(i));
    } else {
      ++i;
    }
  }
  for (IConCommandBase *pCopy : copies) {
    Release(pCopy);
    delete pCopy;
  }
}

void CCvar::RevertFlaggedConVars(int nFlags) {
  // A revert may run callbacks that register or release objects.
  const std::vector<IConCommandBase *> order = m_Order;
  for (IConCommandBase *pObject : order) {
    if (!m_Registered.count(pObject) || pObject->IsCommand() || !pObject->IsBitSet(nFlags))
      continue;
    if (!strcmp(pObject->GetDefault(), pObject->GetString()))
      continue;
    IConVar *pVar = pObject->AsConVar();
    pVar->SetValue(pObject->GetDefault());
  }
}

int CCvar::GetCommandBaseCount() const { return int(m_Order.size()); }

ConCommandBase *CCvar::GetCommandBase(int nIndex) {
  if (nIndex < 0 || size_t(nIndex) >= m_Order.size())
    return nullptr;
  return m_Order[size_t(nIndex)]->AsCommandBase();
}

int CCvar::CountFlaggedConVars(int nFlags) const {
  int count = 0;
  for (IConCommandBase *pObject : m_Order) {
    if (!pObject->IsCommand() && pObject->IsBitSet(nFlags))
      ++count;
  }
  return count;
}

void CCvar::InstallGlobalChangeCallback(FnChangeCallback_t callback) {
  if (!callback)
    return;
  if (std::find(m_GlobalChangeCallbacks.begin(), m_GlobalChangeCallbacks.end(), callback) ==
      m_GlobalChangeCallbacks.end())
    m_GlobalChangeCallbacks.push_back(callback);
}

void CCvar::RemoveGlobalChangeCallback(FnChangeCallback_t callback) {
  auto it = std::find(m_GlobalChangeCallbacks.begin(), m_GlobalChangeCallbacks.end(), callback);
  if (it != m_GlobalChangeCallbacks.end())
    m_GlobalChangeCallbacks.erase(it);
}

void CCvar::CallGlobalChangeCallbacks(ConVar *pVar, const char *pOldString, float flOldValue) {
  IConVar *pIVar = pVar;
  // A callback may remove callbacks.
  for (size_t i = 0; i < m_GlobalChangeCallbacks.size(); ++i)
    m_GlobalChangeCallbacks[i](pIVar, pOldString, flOldValue);
}

CreateInterfaceFn MStdLib_GetICVarFactory() {
  return [](const char *pName, int *pReturnCode) -> void * {
    if (pName && !strcmp(pName, CVAR_INTERFACE_VERSION)) {
      if (pReturnCode)
        *pReturnCode = IFACE_OK;
      return static_cast<ICvar *>(&CvarService());
    }
    if (pReturnCode)
      *pReturnCode = IFACE_FAILED;
    return nullptr;
  };
}
