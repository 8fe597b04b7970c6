// Slots, serial numbers and the two lists of the entity list.
#include "handles/baseentitylist.h"

#include "ihandleentity.h"

#include "basis0/dbg.h"
#include "mstdlib/random.h"

CBaseEntityList *g_pEntityList = nullptr;

const CBaseHandle &CBaseHandle::Set(const IHandleEntity *pEntity) {
  if (pEntity)
    *this = pEntity->GetRefEHandle();
  else
    Term();
  return *this;
}

IHandleEntity *CBaseHandle::Get() const {
  return g_pEntityList ? g_pEntityList->LookupEntity(*this) : nullptr;
}

CBaseEntityList::CBaseEntityList() {
  m_ActiveHead.m_pPrev = m_ActiveHead.m_pNext = &m_ActiveHead;
  m_FreeHead.m_pPrev = m_FreeHead.m_pNext = &m_FreeHead;
  for (int i = 0; i < NUM_ENT_ENTRIES; ++i) {
    CEntInfo &info = m_EntPtrArray[i];
    info.m_SerialNumber = RandomInt(0, NUM_SERIAL_NUMBERS - 1);
    info.m_pPrev = info.m_pNext = &info;
  }
  for (int i = FIRST_NONNETWORKED_ENT_ENTRY; i < NUM_ENT_ENTRIES; ++i)
    LinkBefore(&m_FreeHead, &m_EntPtrArray[i]);
  if (!g_pEntityList)
    g_pEntityList = this;
}

CBaseEntityList::~CBaseEntityList() {
  if (g_pEntityList == this)
    g_pEntityList = nullptr;
}

void CBaseEntityList::Unlink(CEntInfo *pInfo) {
  pInfo->m_pPrev->m_pNext = pInfo->m_pNext;
  pInfo->m_pNext->m_pPrev = pInfo->m_pPrev;
  pInfo->m_pPrev = pInfo->m_pNext = pInfo;
}

void CBaseEntityList::LinkBefore(CEntInfo *pHead, CEntInfo *pInfo) {
  pInfo->m_pNext = pHead;
  pInfo->m_pPrev = pHead->m_pPrev;
  pHead->m_pPrev->m_pNext = pInfo;
  pHead->m_pPrev = pInfo;
}

CBaseHandle CBaseEntityList::AddNetworkableEntity(IHandleEntity *pEnt, int index, int iForcedSerialNum) {
  Assert(index >= 0 && index < MAX_EDICTS);
  return AddEntityAtSlot(pEnt, index, iForcedSerialNum);
}

CBaseHandle CBaseEntityList::AddNonNetworkableEntity(IHandleEntity *pEnt) {
  CEntInfo *pSlot = m_FreeHead.m_pNext;
  if (pSlot == &m_FreeHead) {
    Warning("CBaseEntityList::AddNonNetworkableEntity: no free slots!\n");
    return CBaseHandle();
  }
  Unlink(pSlot);
  return AddEntityAtSlot(pEnt, EntInfoIndex(pSlot), -1);
}

CBaseHandle CBaseEntityList::AddEntityAtSlot(IHandleEntity *pEnt, int index, int iForcedSerialNum) {
  CEntInfo &info = m_EntPtrArray[index];
  Assert(!info.m_pEntity && pEnt);
  if (iForcedSerialNum != -1)
    info.m_SerialNumber = iForcedSerialNum & (NUM_SERIAL_NUMBERS - 1);
  // A networked slot may still sit in no list; a free-list slot was
  // unlinked by the caller.
  Unlink(&info);
  info.m_pEntity = pEnt;
  info.m_iName = info.m_iClassName = NULL_STRING;
  LinkBefore(&m_ActiveHead, &info);
  CBaseHandle handle(index, info.m_SerialNumber);
  pEnt->SetRefEHandle(handle);
  OnAddEntity(pEnt, handle);
  return handle;
}

void CBaseEntityList::RemoveEntity(CBaseHandle handle) {
  if (!handle.IsValid())
    return;
  const int index = handle.GetEntryIndex();
  CEntInfo &info = m_EntPtrArray[index];
  if (!info.m_pEntity || info.m_SerialNumber != handle.GetSerialNumber())
    return;
  IHandleEntity *pEnt = info.m_pEntity;
  pEnt->SetRefEHandle(CBaseHandle());
  OnRemoveEntity(pEnt, handle);
  info.m_SerialNumber = (info.m_SerialNumber + 1) & (NUM_SERIAL_NUMBERS - 1);
  info.m_pEntity = nullptr;
  info.m_iName = info.m_iClassName = NULL_STRING;
  Unlink(&info);
  if (index >= MAX_EDICTS)
    LinkBefore(&m_FreeHead, &info);
}

IHandleEntity *CBaseEntityList::LookupEntity(const CBaseHandle &handle) const {
  if (!handle.IsValid())
    return nullptr;
  const CEntInfo &info = m_EntPtrArray[handle.GetEntryIndex()];
  return info.m_SerialNumber == handle.GetSerialNumber() ? info.m_pEntity : nullptr;
}

IHandleEntity *CBaseEntityList::LookupEntityByIndex(int index) const {
  return index >= 0 && index < NUM_ENT_ENTRIES ? m_EntPtrArray[index].m_pEntity : nullptr;
}

CBaseHandle CBaseEntityList::HandleForIndex(int index) const {
  if (index < 0 || index >= NUM_ENT_ENTRIES || !m_EntPtrArray[index].m_pEntity)
    return CBaseHandle();
  return CBaseHandle(index, m_EntPtrArray[index].m_SerialNumber);
}

int CBaseEntityList::SerialNumberForIndex(int index) const {
  return index >= 0 && index < NUM_ENT_ENTRIES ? m_EntPtrArray[index].m_SerialNumber : -1;
}

void CBaseEntityList::ForceEntSerialNumber(int index, int iSerialNumber) {
  if (index >= 0 && index < NUM_ENT_ENTRIES)
    m_EntPtrArray[index].m_SerialNumber = iSerialNumber & (NUM_SERIAL_NUMBERS - 1);
}

IHandleEntity *CBaseEntityList::NextEnt(const IHandleEntity *pCurrent) const {
  const CEntInfo *pInfo = nullptr;
  if (!pCurrent) {
    pInfo = FirstEntInfo();
  } else {
    const CBaseHandle handle = pCurrent->GetRefEHandle();
    if (LookupEntity(handle) != pCurrent)
      return nullptr;
    pInfo = NextEntInfo(&m_EntPtrArray[handle.GetEntryIndex()]);
  }
  return pInfo ? pInfo->m_pEntity : nullptr;
}

void CBaseEntityList::OnAddEntity(IHandleEntity *, CBaseHandle) {}
void CBaseEntityList::OnRemoveEntity(IHandleEntity *, CBaseHandle) {}
