// The global entity list: counters, listeners, the delete list and the
// searches by cached name.
#include "entitylist/entitylist.h"

#include "ihandleentity.h"
#include "iservernetworkable.h"
#include "iserverunknown.h"
#include "seams/library_systems_seam.h"
#include "util/util.h"
#include "seams/mdlcache_lock.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

CGlobalEntityList gEntList;

CGlobalEntityList::CGlobalEntityList() { g_pEntityList = this; }

CGlobalEntityList::~CGlobalEntityList() {
  if (g_pEntityList == this)
    g_pEntityList = nullptr;
}

void CGlobalEntityList::OnAddEntity(IHandleEntity *pEnt, CBaseHandle handle) {
  const int index = handle.GetEntryIndex();
  ++m_iNumEnts;
  if (index > m_iHighestEnt)
    m_iHighestEnt = index;
  // Networked entities take the slot of their edict.
  if (index < MAX_EDICTS)
    ++m_iNumEdicts;
  for (int i = m_entityListeners.Count() - 1; i >= 0; --i)
    m_entityListeners[i]->OnEntityCreated(pEnt);
}

void CGlobalEntityList::OnRemoveEntity(IHandleEntity *, CBaseHandle handle) {
  --m_iNumEnts;
  if (handle.GetEntryIndex() < MAX_EDICTS)
    --m_iNumEdicts;
}

void CGlobalEntityList::NotifyCreateEntity(IHandleEntity *pEnt) {
  for (int i = m_entityListeners.Count() - 1; i >= 0; --i)
    m_entityListeners[i]->OnEntityCreated(pEnt);
}

void CGlobalEntityList::NotifySpawn(IHandleEntity *pEnt) {
  for (int i = m_entityListeners.Count() - 1; i >= 0; --i)
    m_entityListeners[i]->OnEntitySpawned(pEnt);
}

void CGlobalEntityList::NotifyRemoveEntity(IHandleEntity *pEnt) {
  for (int i = m_entityListeners.Count() - 1; i >= 0; --i)
    m_entityListeners[i]->OnEntityDeleted(pEnt);
}

void CGlobalEntityList::AddListenerEntity(IEntityListener *pListener) {
  if (m_entityListeners.Find(pListener) == -1)
    m_entityListeners.AddToTail(pListener);
}

void CGlobalEntityList::RemoveListenerEntity(IEntityListener *pListener) {
  m_entityListeners.FindAndRemove(pListener);
}

void CGlobalEntityList::UpdateName(IHandleEntity *pEnt, string_t iClassName, string_t iName) {
  const CBaseHandle handle = pEnt ? pEnt->GetRefEHandle() : CBaseHandle();
  if (LookupEntity(handle) != pEnt || !pEnt)
    return;
  CEntInfo &info = EntInfo(handle.GetEntryIndex());
  info.m_iClassName = iClassName;
  info.m_iName = iName;
}

bool CGlobalEntityList::ContainsEntity(const IHandleEntity *pEnt) const {
  return pEnt && LookupEntity(pEnt->GetRefEHandle()) == pEnt;
}

void CGlobalEntityList::AddToDeleteList(IServerNetworkable *pNetworkable) {
  if (!pNetworkable)
    return;
  IHandleEntity *pEnt = pNetworkable->GetEntityHandle();
  if (pEnt && !pEnt->GetRefEHandle().IsValid())
    return;
  if (m_DeleteList.Find(pNetworkable) == -1)
    m_DeleteList.AddToTail(pNetworkable);
}

void CGlobalEntityList::CleanupDeleteList() {
  // Releasing one may queue more; the count is read again each turn so
  // that they go in the same pass.
  for (int i = 0; i < m_DeleteList.Count(); ++i)
    m_DeleteList[i]->Release();
  m_DeleteList.RemoveAll();
}

int CGlobalEntityList::ResetDeleteList() {
  const int count = m_DeleteList.Count();
  m_DeleteList.RemoveAll();
  return count;
}

void CGlobalEntityList::Clear() {
  m_bClearingEntities = true;
  for (IHandleEntity *pEnt = NextEnt(nullptr); pEnt; pEnt = NextEnt(pEnt)) {
    MDLCACHE_CRITICAL_SECTION();
    UTIL_Remove(static_cast<IServerUnknown *>(pEnt)->GetNetworkable());
  }
  CleanupDeleteList();
  m_DeleteList.Purge();
  m_iHighestEnt = 0;
  m_iNumEnts = 0;
  m_bClearingEntities = false;
}

IHandleEntity *CGlobalEntityList::FindEntityByCachedName(IHandleEntity *pStart, const char *szName) const {
  if (!szName || !*szName || szName[0] == '!')
    return nullptr;
  for (IHandleEntity *pEnt = NextEnt(pStart); pEnt; pEnt = NextEnt(pEnt)) {
    const string_t iName = EntInfo(pEnt->GetRefEHandle().GetEntryIndex()).m_iName;
    if (!iName)
      continue;
    if (iName.ToCStr() == szName || NamesMatch(szName, iName))
      return pEnt;
  }
  return nullptr;
}

IHandleEntity *CGlobalEntityList::FindEntityByCachedClassname(IHandleEntity *pStart, const char *szName) const {
  if (!szName)
    return nullptr;
  for (IHandleEntity *pEnt = NextEnt(pStart); pEnt; pEnt = NextEnt(pEnt)) {
    const string_t iClass = EntInfo(pEnt->GetRefEHandle().GetEntryIndex()).m_iClassName;
    if (!iClass) {
      if (!*szName || szName[0] == '*')
        return pEnt;
      continue;
    }
    if (iClass.ToCStr() == szName || NamesMatch(szName, iClass))
      return pEnt;
  }
  return nullptr;
}

namespace {

// ASCII letters only: names are compared the same way in every locale.
unsigned char FoldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // namespace

bool NamesMatch(const char *pszQuery, const char *pszNameToMatch) {
  if (!pszQuery || !pszNameToMatch)
    return false;
  while (*pszNameToMatch && *pszQuery) {
    const unsigned char cName = static_cast<unsigned char>(*pszNameToMatch);
    const unsigned char cQuery = static_cast<unsigned char>(*pszQuery);
    if (FoldCase(cName) != FoldCase(cQuery)) {
      // A wildcard at the first difference matches the rest.
      return cQuery == '*';
    }
    ++pszNameToMatch;
    ++pszQuery;
  }
  if (!*pszQuery && !*pszNameToMatch)
    return true;
  // The value ended first: a wildcard there matches the (empty) rest.
  return *pszQuery == '*';
}

bool NamesMatch(const char *pszQuery, string_t nameToMatch) {
  if (!nameToMatch)
    return !*pszQuery || *pszQuery == '*';
  if (nameToMatch.ToCStr() == pszQuery)
    return true;
  return NamesMatch(pszQuery, nameToMatch.ToCStr());
}
