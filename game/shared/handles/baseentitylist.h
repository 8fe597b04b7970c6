// The entity list's slots and handles, shared by both game libraries: 8,192
// slots, each holding an entity, its serial number and its links in either
// the active list (every occupied slot, oldest entity first; iteration walks
// it) or the free list of non-networked slots (oldest freed first, so that a
// freed slot's serial comes back as late as possible). The server's global
// list derives from it. Main (game) thread only.
#pragma once

#include "basehandle.h"
#include "string_t.h"

class IHandleEntity;

class CBaseEntityList {
public:
  // Serial numbers start at random values (mstdlib's stream), so handles
  // differ between runs.
  CBaseEntityList();
  virtual ~CBaseEntityList();
  CBaseEntityList(const CBaseEntityList &) = delete;
  CBaseEntityList &operator=(const CBaseEntityList &) = delete;

  // Puts the entity into the given slot (an edict index), keeping the
  // slot's serial unless one is forced (-1: keep), and gives it its handle.
  // The slot must be free.
  CBaseHandle AddNetworkableEntity(IHandleEntity *pEnt, int index, int iForcedSerialNum = -1);
  // The same on the oldest free non-networked slot; with none free, a
  // warning and the invalid handle.
  CBaseHandle AddNonNetworkableEntity(IHandleEntity *pEnt);
  // Takes the entity the handle names out of its slot, gives it the invalid
  // handle and advances the slot's serial. A handle that does not resolve
  // (stale, or the invalid handle) removes nothing: it must not take a
  // newer occupant of the slot with it.
  void RemoveEntity(CBaseHandle handle);

  // The entity the handle names, or null when the slot's serial moved on.
  IHandleEntity *LookupEntity(const CBaseHandle &handle) const;
  // The entity in a slot, whatever its serial; null for a free slot or an
  // index out of range.
  IHandleEntity *LookupEntityByIndex(int index) const;
  // The handle of the entity now in a slot; invalid for a free slot.
  CBaseHandle HandleForIndex(int index) const;
  // Iteration in creation order: the first entity (for null) or the one
  // after the given live entity; null at the end.
  IHandleEntity *NextEnt(const IHandleEntity *pCurrent) const;
  // The slot's current serial number (for tests and diagnostics).
  int SerialNumberForIndex(int index) const;
  // Sets the serial number of a slot, so that an entity re-created there
  // gets the handle its predecessor had (the editing respawns).
  void ForceEntSerialNumber(int index, int iSerialNumber);

protected:
  // Told after an entity is added and before one is removed.
  virtual void OnAddEntity(IHandleEntity *pEnt, CBaseHandle handle);
  virtual void OnRemoveEntity(IHandleEntity *pEnt, CBaseHandle handle);

  // Cached names of a slot's entity (pooled; null when empty), refreshed by
  // the server's UpdateName; read by its searches.
  struct CEntInfo {
    IHandleEntity *m_pEntity = nullptr;
    int m_SerialNumber = 0;
    CEntInfo *m_pPrev = nullptr;
    CEntInfo *m_pNext = nullptr;
    string_t m_iName = NULL_STRING;
    string_t m_iClassName = NULL_STRING;
  };
  const CEntInfo *FirstEntInfo() const {
    return m_ActiveHead.m_pNext != &m_ActiveHead ? m_ActiveHead.m_pNext : nullptr;
  }
  const CEntInfo *NextEntInfo(const CEntInfo *pInfo) const {
    return pInfo->m_pNext != &m_ActiveHead ? pInfo->m_pNext : nullptr;
  }
  CEntInfo &EntInfo(int index) { return m_EntPtrArray[index]; }
  const CEntInfo &EntInfo(int index) const { return m_EntPtrArray[index]; }
  int EntInfoIndex(const CEntInfo *pInfo) const { return int(pInfo - m_EntPtrArray); }

private:
  CBaseHandle AddEntityAtSlot(IHandleEntity *pEnt, int index, int iForcedSerialNum);
  static void Unlink(CEntInfo *pInfo);
  static void LinkBefore(CEntInfo *pHead, CEntInfo *pInfo);

  CEntInfo m_EntPtrArray[NUM_ENT_ENTRIES];
  // Sentinels of the two circular lists.
  CEntInfo m_ActiveHead;
  CEntInfo m_FreeHead;
};

// The list of the library this code is built into; CBaseHandle::Get and Set
// go through it.
extern CBaseEntityList *g_pEntityList;
