// The simulation/think list: every entity that needs the per-frame pass,
// that is every entity whose think or game-physics flags are not both set,
// with the tick at which it is next due. The frame's simulation pass walks
// only the due entries, so idle entities cost nothing. Entities tell the
// list whenever either flag may have changed (EntityChanged); a deleted
// entity leaves it through the entity list's listener. Main (server)
// thread only.
#pragma once

#include "entitylist/entitylist.h"

#include "basis1/utlvector.h"

class CBaseEntity;

class CSimThinkManager : public IEntityListener {
public:
  CSimThinkManager();

  // Lists, updates or drops the entity after a change of its flags; an
  // entity being deleted or without a handle is ignored.
  void EntityChanged(CBaseEntity *pEntity);
  // Copies, in list order, the entities of the entries due at the current
  // tick (at most iMax); the count copied.
  int ListCopy(CBaseEntity *pList[], int iMax) const;
  int ListCount() const { return m_simThinkList.Count(); }
  // Level end: nothing listed.
  void LevelShutdownPostEntity();

  void OnEntityDeleted(IHandleEntity *pEntity) override;

private:
  struct SimThinkEntry {
    unsigned short entEntry; // the entity's slot index
    int nextThinkTick;       // due when at or below the current tick
  };
  void RemoveEntinfoIndex(int index);

  CUtlVector<SimThinkEntry> m_simThinkList;
  unsigned short m_entinfoIndex[NUM_ENT_ENTRIES]; // slot -> entry; 0xFFFF when not listed
};

extern CSimThinkManager g_SimThinkManager;
