// Test entities in engine slots: each gets an edict of a small array and its
// handle from the global entity list, as a networked entity does; all are
// released when the owner goes.
#pragma once

#include "test_entity.h"

#include "entitylist/entitylist.h"

#include <vector>

class EntitySlots {
public:
  explicit EntitySlots(int nEdicts = 64) : m_Edicts(size_t(nEdicts)) {}
  ~EntitySlots() {
    // Entities removed meanwhile are gone; their handles no longer resolve.
    for (const CBaseHandle &handle : m_Handles)
      if (CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntity(handle)))
        pEntity->NetworkProp()->Release();
  }

  // A networked entity in the next slot (from 1; slot 0 is the world's).
  template <class T = CTestEntity> T *Networked() {
    auto *pEntity = new T();
    const int index = m_nextSlot++;
    pEntity->NetworkProp()->AttachEdict(&m_Edicts[size_t(index)]);
    m_Handles.push_back(gEntList.AddNetworkableEntity(pEntity, index));
    return pEntity;
  }
  // A server-only entity: a handle, no slot.
  template <class T = CTestEntity> T *ServerOnly() {
    auto *pEntity = new T();
    pEntity->AddEFlags(EFL_SERVER_ONLY);
    m_Handles.push_back(gEntList.AddNonNetworkableEntity(pEntity));
    return pEntity;
  }

private:
  std::vector<edict_t> m_Edicts;
  std::vector<CBaseHandle> m_Handles;
  int m_nextSlot = 1;
};
