// The simulation/think list.
#include "entitylist/simthinklist.h"

#include "entity/baseentity.h"
#include "gameinterface/gameinterface.h"
#include "globalvars.h"

#include <cstring>

CSimThinkManager g_SimThinkManager;

CSimThinkManager::CSimThinkManager() { memset(m_entinfoIndex, 0xFF, sizeof(m_entinfoIndex)); }

void CSimThinkManager::EntityChanged(CBaseEntity *pEntity) {
  if (!pEntity || pEntity->IsEFlagSet(EFL_KILLME) || !pEntity->GetRefEHandle().IsValid())
    return;
  const int index = pEntity->GetRefEHandle().GetEntryIndex();
  if (pEntity->IsEFlagSet(EFL_NO_THINK_FUNCTION) && pEntity->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION)) {
    RemoveEntinfoIndex(index);
    return;
  }
  if (m_entinfoIndex[index] == 0xFFFF) {
    m_entinfoIndex[index] = static_cast<unsigned short>(m_simThinkList.AddToTail());
    m_simThinkList[m_entinfoIndex[index]].entEntry = static_cast<unsigned short>(index);
  }
  // An entity that only thinks is due at its earliest think; one that moves
  // is due every tick.
  m_simThinkList[m_entinfoIndex[index]].nextThinkTick =
      pEntity->IsEFlagSet(EFL_NO_GAME_PHYSICS_SIMULATION) ? pEntity->GetEarliestThinkTick() : 0;
}

void CSimThinkManager::RemoveEntinfoIndex(int index) {
  const int listHandle = m_entinfoIndex[index];
  if (listHandle == 0xFFFF)
    return;
  m_entinfoIndex[index] = 0xFFFF;
  const int last = m_simThinkList.Count() - 1;
  if (listHandle != last) {
    m_simThinkList[listHandle] = m_simThinkList[last];
    m_entinfoIndex[m_simThinkList[listHandle].entEntry] = static_cast<unsigned short>(listHandle);
  }
  m_simThinkList.Remove(last);
}

int CSimThinkManager::ListCopy(CBaseEntity *pList[], int iMax) const {
  const int tick = gpGlobals ? gpGlobals->tickcount : 0;
  const int count = m_simThinkList.Count() < iMax ? m_simThinkList.Count() : iMax;
  int out = 0;
  for (int i = 0; i < count; ++i) {
    const SimThinkEntry &entry = m_simThinkList[i];
    if (entry.nextThinkTick > tick)
      continue;
    if (CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntityByIndex(entry.entEntry)))
      pList[out++] = pEntity;
  }
  return out;
}

void CSimThinkManager::LevelShutdownPostEntity() {
  m_simThinkList.RemoveAll();
  memset(m_entinfoIndex, 0xFF, sizeof(m_entinfoIndex));
}

void CSimThinkManager::OnEntityDeleted(IHandleEntity *pEntity) {
  if (pEntity && pEntity->GetRefEHandle().IsValid())
    RemoveEntinfoIndex(pEntity->GetRefEHandle().GetEntryIndex());
}
