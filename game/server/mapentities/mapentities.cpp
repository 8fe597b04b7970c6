// Map entity loading: the spawn list, its hierarchical order and the map
// entity references.
#include "mapentities/mapentities.h"

#include "editorlink/editorlink.h"
#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"
#include "entitylist/entitylist.h"
#include "gameinterface/engineinterfaces.h"
#include "lifecycle/entitycreation.h"
#include "mapentities/mapdata.h"
#include "seams/baseentity_seam.h"
#include "seams/mdlcache_lock.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "eiface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<MapEntityRef_t> s_MapEntityRefs;

int ClassSpawnPriority(const char *pClassname) {
  static const struct {
    const char *pName;
    int priority;
  } kPriorities[] = {
      {"func_wall", 10},
      {"scripted_sequence", 9},
      {"phys_hinge", 8},
      {"phys_ballsocket", 8},
      {"phys_slideconstraint", 8},
      {"phys_constraint", 8},
      {"phys_pulleyconstraint", 8},
      {"phys_lengthconstraint", 8},
      {"phys_ragdollconstraint", 8},
      {"info_mass_center", 8},
      {"trigger_mphysics_motion", 8},
      {"prop_physics", 7},
      {"prop_ragdoll", 7},
  };
  for (const auto &entry : kPriorities)
    if (Q_stricmp(entry.pName, pClassname) == 0)
      return entry.priority;
  return -1;
}

// The parent named by the entity's parent name, up to its first comma.
CBaseEntity *FindParent(CBaseEntity *pEntity) {
  std::string name = STRING(pEntity->m_iParent);
  const size_t comma = name.find(',');
  if (comma != std::string::npos)
    name.resize(comma);
  return ToBaseEntity(gEntList.FindEntityByCachedName(nullptr, name.c_str()));
}

// Depth 1 without a (found) parent, else the parent's depth plus one. The
// walk is bounded by the list's size, so a loop of parents ends.
int ComputeSpawnHierarchyDepth(std::vector<HierarchicalSpawn_t> &list, int i, int nGuard) {
  HierarchicalSpawn_t &entry = list[size_t(i)];
  if (entry.m_nDepth)
    return entry.m_nDepth;
  CBaseEntity *pEntity = entry.m_pEntity;
  entry.m_nDepth = 1; // provisional while the parents are walked
  if (!pEntity || pEntity->IsDormant() || pEntity->m_iParent == NULL_STRING || nGuard <= 0)
    return 1;
  CBaseEntity *pParent = FindParent(pEntity);
  if (!pParent)
    return 1;
  if (pParent == pEntity) {
    Warning("LEVEL DESIGN ERROR: Entity %s is parented to itself!\n", pEntity->GetDebugName());
    return 1;
  }
  for (size_t j = 0; j < list.size(); ++j) {
    if (list[j].m_pEntity == pParent) {
      entry.m_nDepth = 0;
      const int parentDepth = ComputeSpawnHierarchyDepth(list, int(j), nGuard - 1);
      entry.m_nDepth = parentDepth + 1;
      return entry.m_nDepth;
    }
  }
  entry.m_nDepth = 2; // the parent spawned before the list
  return 2;
}

// After a failed spawn: entries of entities marked for removal go.
void PurgeRemovedEntities(std::vector<HierarchicalSpawn_t> &list) {
  for (HierarchicalSpawn_t &entry : list)
    if (entry.m_pEntity && entry.m_pEntity->IsEFlagSet(EFL_KILLME))
      entry.m_pEntity = nullptr;
  gEntList.CleanupDeleteList();
}

void SpawnHierarchicalList(std::vector<HierarchicalSpawn_t> &list, bool bActivate) {
  for (size_t i = 0; i < list.size(); ++i)
    ComputeSpawnHierarchyDepth(list, int(i), int(list.size()));

  std::sort(list.begin(), list.end(), [](const HierarchicalSpawn_t &a, const HierarchicalSpawn_t &b) {
    if (a.m_nDepth != b.m_nDepth)
      return a.m_nDepth < b.m_nDepth;
    const int pa = a.m_pEntity ? ClassSpawnPriority(a.m_pEntity->GetClassname()) : -1;
    const int pb = b.m_pEntity ? ClassSpawnPriority(b.m_pEntity->GetClassname()) : -1;
    return pa > pb;
  });

  if (engine && engine->IsInEditMode()) {
    for (const HierarchicalSpawn_t &entry : list)
      RecordEntityForEditorLink(entry.m_pEntity);
  }

  // Parents, last entry first; a "name,attachment" parent is set at spawn.
  for (size_t n = list.size(); n-- > 0;) {
    HierarchicalSpawn_t &entry = list[n];
    CBaseEntity *pEntity = entry.m_pEntity;
    if (!pEntity || pEntity->m_iParent == NULL_STRING)
      continue;
    const char *pParentName = STRING(pEntity->m_iParent);
    if (const char *pComma = strchr(pParentName, ',')) {
      entry.m_pDeferredParent = FindParent(pEntity);
      entry.m_DeferredParentAttachment = pComma + 1;
      pEntity->m_iParent = AllocPooledString(std::string(pParentName, size_t(pComma - pParentName)).c_str());
    } else if (CBaseEntity *pParent = FindParent(pEntity); pParent && pParent->edict()) {
      pEntity->SetParent(pParent);
    }
  }

  for (HierarchicalSpawn_t &entry : list) {
    CBaseEntity *pEntity = entry.m_pEntity;
    if (!pEntity)
      continue;
    if (entry.m_pDeferredParent) {
      MDLCACHE_CRITICAL_SECTION();
      const int iAttachment =
          entry.m_pDeferredParent->GetBaseAnimating()
              ? Animating_LookupAttachment(entry.m_pDeferredParent, entry.m_DeferredParentAttachment.c_str())
              : 0;
      pEntity->SetParent(entry.m_pDeferredParent, iAttachment > 0 ? iAttachment : -1);
    }
    if (DispatchSpawn(pEntity) < 0) {
      PurgeRemovedEntities(list);
      entry.m_pEntity = nullptr;
    }
  }

  if (bActivate) {
    for (const HierarchicalSpawn_t &entry : list) {
      if (entry.m_pEntity) {
        MDLCACHE_CRITICAL_SECTION();
        entry.m_pEntity->Activate();
      }
    }
  }
}

} // namespace

CBaseEntity *CMapLoadEntityFilter::CreateNextEntity(const char *pClassname) {
  CBaseEntity *pEntity = CreateEntityByName(pClassname, -1, true);
  MapEntityRef_t ref{-1, -1};
  if (pEntity && pEntity->edict()) {
    ref.m_iEdict = pEntity->entindex();
    ref.m_iSerialNumber = pEntity->GetRefEHandle().GetSerialNumber();
  }
  s_MapEntityRefs.push_back(ref);
  return pEntity;
}

int MapEntityRefs_Count() { return int(s_MapEntityRefs.size()); }
MapEntityRef_t MapEntityRefs_Get(int i) { return s_MapEntityRefs[size_t(i)]; }
void MapEntityRefs_Clear() { s_MapEntityRefs.clear(); }

const char *MapEntity_ParseEntity(CBaseEntity *&pEntity, const char *pEntData, IMapEntityFilter *pFilter) {
  pEntity = nullptr;
  CEntityMapData entData(pEntData);
  char className[MAPKEY_MAXLENGTH];
  if (!entData.ExtractValue("classname", className))
    Error("classname missing from entity!\n");

  if (pFilter && !pFilter->ShouldCreateEntity(className)) {
    char key[MAPKEY_MAXLENGTH], value[MAPKEY_MAXLENGTH];
    for (bool bGot = entData.GetFirstKey(key, value); bGot; bGot = entData.GetNextKey(key, value)) {
    }
    return entData.CurrentBufferPosition();
  }

  pEntity = pFilter ? pFilter->CreateNextEntity(className) : CreateEntityByName(className, -1, true);
  if (pEntity)
    pEntity->ParseMapData(&entData);
  else
    Warning("Can't init %s\n", className);
  return entData.CurrentBufferPosition();
}

void MapEntity_ParseAllEntities(const char *pMapData, IMapEntityFilter *pFilter, bool bActivate) {
  CMapEntitySpawner spawner;
  char token[MAPKEY_MAXLENGTH];
  // The tools' substitution of the entity text comes with the tools framework.
  while (pMapData) {
    pMapData = MapEntity_ParseToken(pMapData, token);
    if (!pMapData)
      break;
    if (token[0] != '{' || token[1] != '\0')
      Error("MapEntity_ParseAllEntities: found %s when expecting {", token);

    const char *pBlockStart = pMapData;
    CBaseEntity *pEntity = nullptr;
    pMapData = MapEntity_ParseEntity(pEntity, pMapData, pFilter);
    const char *pBlockEnd = pMapData ? MapEntity_SkipToEndOfEntity(pMapData, token) : nullptr;
    if (pEntity)
      spawner.AddEntity(pEntity, pBlockStart,
                        pBlockEnd ? int(pBlockEnd - pBlockStart) + 2 : int(strlen(pBlockStart)) + 2);
    pMapData = pBlockEnd;
  }
  spawner.SpawnAndFinish(bActivate);
}

void CMapEntitySpawner::AddEntity(CBaseEntity *pEntity, const char *pMapData, int nMapDataLength) {
  if (pEntity->IsTemplate()) {
    // The template store comes with the template entities; the template
    // itself never spawns.
    UTIL_Remove(pEntity);
  } else if (IsWorldEntity(pEntity)) {
    pEntity->m_iParent = NULL_STRING;
    if (DispatchSpawn(pEntity) < 0)
      PurgeRemovedEntities(m_SpawnList);
  } else {
    HierarchicalSpawn_t entry;
    entry.m_pEntity = pEntity;
    entry.m_pMapData = pMapData;
    entry.m_iMapDataLength = nMapDataLength;
    m_SpawnList.push_back(entry);
  }
}

void CMapEntitySpawner::SpawnAndFinish(bool bActivate) {
  SpawnHierarchicalList(m_SpawnList, bActivate);
  m_SpawnList.clear();
}

void ActivateAllEntities() {
  for (IHandleEntity *pHandle = gEntList.NextEnt(nullptr); pHandle; pHandle = gEntList.NextEnt(pHandle)) {
    CBaseEntity *pEntity = ToBaseEntity(pHandle);
    if (pEntity && !pEntity->IsDormant())
      pEntity->Activate();
  }
}
