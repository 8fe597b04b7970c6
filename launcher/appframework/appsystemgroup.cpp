// A group's modules and systems: loading modules once, creating systems by
// interface name, and finding them for the group factory.
#include "appframework/appframework.h"

#include "appframework_local.h"
#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cstring>

CAppSystemGroup *g_pCurrentAppSystemGroup = nullptr;

namespace {

char *LowerCaseCopy(const char *pName) {
  const size_t size = strlen(pName) + 1;
  char *copy = new char[size];
  memcpy(copy, pName, size);
  Q_strlower(copy);
  return copy;
}

} // namespace

void *AppSystemCreateInterfaceFn(const char *pName, int *pReturnCode) {
  void *pInterface =
      g_pCurrentAppSystemGroup && pName ? g_pCurrentAppSystemGroup->FindSystem(pName) : nullptr;
  if (pReturnCode)
    *pReturnCode = pInterface ? IFACE_OK : IFACE_FAILED;
  return pInterface;
}

CAppSystemGroup::CAppSystemGroup(CAppSystemGroup *pParentAppSystem)
    : m_SystemDict(false, 0, 16), m_pParentAppSystem(pParentAppSystem), m_nCurrentStage(CREATION) {}

CAppSystemGroup::~CAppSystemGroup() {
  // A group destroyed without its shutdown still releases what it owns, and
  // the group factory must never answer through a dead group.
  UnloadAllModules();
  if (g_pCurrentAppSystemGroup == this)
    g_pCurrentAppSystemGroup = m_pParentAppSystem;
}

CreateInterfaceFn CAppSystemGroup::GetFactory() { return AppSystemCreateInterfaceFn; }

CSysModule *CAppSystemGroup::LoadModuleDLL(const char *pDLLName) { return Sys_LoadModule(pDLLName); }

int CAppSystemGroup::LoadModule(const char *pDLLName) {
  if (!pDLLName || !*pDLLName) {
    Warning("AppFramework : Unable to load module %s!\n", pDLLName ? pDLLName : "(null)");
    return -1;
  }
  char *pLowerName = LowerCaseCopy(pDLLName);
  for (int i = m_Modules.Count() - 1; i >= 0; --i) {
    const char *pStored = m_Modules[i].m_pModuleName;
    if (pStored && Q_stricmp(pStored, pLowerName) == 0) {
      delete[] pLowerName;
      return i;
    }
  }
  CSysModule *pModule = LoadModuleDLL(pDLLName);
  if (!pModule) {
    Warning("AppFramework : Unable to load module %s!\n", pDLLName);
    delete[] pLowerName;
    return -1;
  }
  return m_Modules.AddToTail({pModule, nullptr, pLowerName});
}

int CAppSystemGroup::LoadModule(CreateInterfaceFn factory) {
  if (!factory) {
    Warning("AppFramework : Unable to load module %p!\n", reinterpret_cast<void *>(factory));
    return -1;
  }
  for (int i = m_Modules.Count() - 1; i >= 0; --i) {
    if (m_Modules[i].m_Factory == factory)
      return i;
  }
  return m_Modules.AddToTail({nullptr, factory, nullptr});
}

IAppSystem *CAppSystemGroup::AddSystem(int nModuleIndex, const char *pInterfaceName) {
  if (nModuleIndex == -1)
    return nullptr; // the module's own load failure was reported already
  if (!m_Modules.IsValidIndex(nModuleIndex) || !pInterfaceName) {
    AssertMsg(false, "AddSystem with an unknown module index or no name");
    return nullptr;
  }
  int nExisting = m_SystemDict.Find(pInterfaceName);
  if (nExisting != m_SystemDict.InvalidIndex()) {
    Warning("AppFramework : Attempted to add two systems with the same interface name %s!\n", pInterfaceName);
    return m_Systems[m_SystemDict[nExisting]];
  }
  const LoadedModule &module = m_Modules[nModuleIndex];
  CreateInterfaceFn factory = module.m_pModule ? Sys_GetFactory(module.m_pModule) : module.m_Factory;
  int nReturnCode = IFACE_FAILED;
  void *pSystem = factory ? factory(pInterfaceName, &nReturnCode) : nullptr;
  if (nReturnCode != IFACE_OK || !pSystem) {
    Warning("AppFramework : Unable to create system %s!\n", pInterfaceName);
    return nullptr;
  }
  IAppSystem *pAppSystem = static_cast<IAppSystem *>(pSystem);
  m_SystemDict.Insert(pInterfaceName, m_Systems.AddToTail(pAppSystem));
  return pAppSystem;
}

bool CAppSystemGroup::AddSystems(const AppSystemInfo_t *pSystems) {
  for (const AppSystemInfo_t *pEntry = pSystems; pEntry && pEntry->m_pModuleName && pEntry->m_pModuleName[0];
       ++pEntry) {
    if (!AddSystem(LoadModule(pEntry->m_pModuleName), pEntry->m_pInterfaceName)) {
      Warning("Unable to load interface %s from %s, requested from EXE.\n",
              pEntry->m_pInterfaceName ? pEntry->m_pInterfaceName : "(null)", pEntry->m_pModuleName);
      return false;
    }
  }
  return true;
}

void *CAppSystemGroup::FindSystem(const char *pInterfaceName) {
  int i = m_SystemDict.Find(pInterfaceName);
  if (i != m_SystemDict.InvalidIndex())
    return m_Systems[m_SystemDict[i]];
  for (IAppSystem *pSystem : m_Systems) {
    if (void *pInterface = pSystem->QueryInterface(pInterfaceName))
      return pInterface;
  }
  return m_pParentAppSystem ? m_pParentAppSystem->FindSystem(pInterfaceName) : nullptr;
}

const char *CAppSystemGroup::SystemName(int nSystemIndex) const {
  for (int i = m_SystemDict.First(); i != m_SystemDict.InvalidIndex(); i = m_SystemDict.Next(i)) {
    if (m_SystemDict[i] == nSystemIndex)
      return m_SystemDict.GetElementName(i);
  }
  return nullptr;
}

void CAppSystemGroup::UnloadAllModules() {
  for (int i = m_Modules.Count() - 1; i >= 0; --i) {
    Sys_UnloadModule(m_Modules[i].m_pModule);
    delete[] m_Modules[i].m_pModuleName;
  }
  m_Modules.RemoveAll();
}
