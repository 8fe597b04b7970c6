// The editing respawns: entities queued with edited key values are removed
// at once (at the end of the frame) and re-created at the start of the next
// server frame in their old edict slots with their old handle serial
// numbers, so handles that other entities hold stay valid.
#include "servertools/servertools.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "lifecycle/entitycreation.h"
#include "mapentities/mapdata.h"
#include "mapentities/mapentities.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "eiface.h"

#include <string>
#include <vector>

namespace {

struct CastworkRespawnRecord_t {
  std::string m_KeyValues;
  int m_nForgelID = 0;
  int m_iEdict = -1;        // the old entity's slot; 0 when it had none, -1 when there was no entity
  int m_iSerialNumber = -1; // the old entity's handle serial
  int m_iSavedFlags = -1;   // the old entity's flag word (node editing marks it)
};

std::vector<CastworkRespawnRecord_t> s_Records;

} // namespace

CBaseEntity *EntityByForgelID(int nForgelID) {
  for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle)) {
    CBaseEntity *pEntity = ToBaseEntity(pHandle);
    if (pEntity && pEntity->m_iForgelID == nForgelID)
      return pEntity;
  }
  return nullptr;
}

void QueueCastworkRespawns(const CastworkRespawnInfo_t *pInfos, int nCount) {
  for (int i = 0; pInfos && i < nCount; ++i) {
    CastworkRespawnRecord_t record;
    record.m_KeyValues = pInfos[i].m_pKeyValues ? pInfos[i].m_pKeyValues : "";
    record.m_nForgelID = pInfos[i].m_nForgelID;
    if (CBaseEntity *pOld = EntityByForgelID(record.m_nForgelID)) {
      record.m_iEdict = pOld->edict() ? pOld->entindex() : 0;
      record.m_iSerialNumber = pOld->GetRefEHandle().GetSerialNumber();
      record.m_iSavedFlags = pOld->GetFlags();
      UTIL_Remove(pOld);
    }
    s_Records.push_back(std::move(record));
  }
}

int CastworkRespawnCount() { return int(s_Records.size()); }

void HandleCastworkEntitySpawnRecords() {
  if (s_Records.empty())
    return;
  CMapEntitySpawner spawner;
  for (const CastworkRespawnRecord_t &record : s_Records) {
    int iSlot = record.m_iEdict > 0 ? record.m_iEdict : -1;
    // The old entity left its slot at the end of the last frame; a slot
    // taken meanwhile is not forced (its occupant would be overwritten).
    if (iSlot > 0 && gEntList.LookupEntityByIndex(iSlot))
      iSlot = -1;
    if (iSlot > 0) {
      gEntList.ForceEntSerialNumber(iSlot, record.m_iSerialNumber);
      if (engine)
        engine->ForceFlushEntity(iSlot);
    }

    char className[MAPKEY_MAXLENGTH];
    CEntityMapData classData(record.m_KeyValues.c_str());
    if (!classData.ExtractValue("classname", className))
      continue;
    CBaseEntity *pEntity = CreateEntityByName(className, iSlot);
    if (!pEntity) {
      Warning("HandleCastworkEntitySpawnRecords - CreateEntityByName( %s, %d ) failed\n", className,
              record.m_iEdict);
      continue;
    }
    CEntityMapData keyData(record.m_KeyValues.c_str());
    pEntity->ParseMapData(&keyData);
    if (record.m_iSavedFlags != -1) {
      pEntity->ClearFlags();
      pEntity->AddFlag(record.m_iSavedFlags);
    }
    pEntity->m_iForgelID = record.m_nForgelID;
    spawner.AddEntity(pEntity, record.m_KeyValues.c_str(), int(record.m_KeyValues.size()) + 1);
  }
  // The point-template system completes its pending templates here once
  // the template entities exist.
  spawner.SpawnAndFinish(true);
  gEntList.CleanupDeleteList();
  s_Records.clear();
}
