// Map entity loading: the level's entity text becomes entities, created by
// class name, keyed in text order, spawned parents first (and a few
// classes before others) and optionally activated. Main (server) thread
// only.
#pragma once

#include <string>
#include <vector>

class CBaseEntity;

// Decides which blocks become entities and creates them.
class IMapEntityFilter {
public:
  virtual bool ShouldCreateEntity(const char *pClassname) = 0;
  virtual CBaseEntity *CreateNextEntity(const char *pClassname) = 0;

protected:
  ~IMapEntityFilter() = default;
};

// Creates everything and records each entity in the map entity references.
class CMapLoadEntityFilter final : public IMapEntityFilter {
public:
  bool ShouldCreateEntity(const char *) override { return true; }
  CBaseEntity *CreateNextEntity(const char *pClassname) override;
};

// One entity waiting in a spawn pass.
struct HierarchicalSpawn_t {
  CBaseEntity *m_pEntity = nullptr;
  int m_nDepth = 0;
  CBaseEntity *m_pDeferredParent = nullptr; // parent of a "name,attachment" parent name
  std::string m_DeferredParentAttachment;
  const char *m_pMapData = nullptr;
  int m_iMapDataLength = 0;
};

// One spawn pass of created and keyed entities, as map loading runs it:
// templates are dropped, the world spawns at once, the rest wait and then
// spawn parents first (and a few classes before others).
class CMapEntitySpawner {
public:
  void AddEntity(CBaseEntity *pEntity, const char *pMapData, int nMapDataLength);
  // Spawns what waits, activating each when asked, and empties the pass.
  void SpawnAndFinish(bool bActivate);

private:
  std::vector<HierarchicalSpawn_t> m_SpawnList;
};

// Parses, creates and spawns every block of the text. A token other than
// "{" between blocks or a block without "classname" ends the process.
void MapEntity_ParseAllEntities(const char *pMapData, IMapEntityFilter *pFilter = nullptr,
                                bool bActivate = false);
// Creates one entity from the block after its "{" and applies its keys;
// returns the position after its last pair (or null at the end of the
// text) and the entity in *ppEntity, null when none was made.
const char *MapEntity_ParseEntity(CBaseEntity *&pEntity, const char *pEntData, IMapEntityFilter *pFilter);

// The map entity references: {edict index, serial} of each entity the
// map-load filter created, in creation order ({-1, -1} without an edict).
struct MapEntityRef_t {
  int m_iEdict;
  int m_iSerialNumber;
};
int MapEntityRefs_Count();
MapEntityRef_t MapEntityRefs_Get(int i);
void MapEntityRefs_Clear();

// Every entity's Activate, in list order; dormant entities are skipped.
void ActivateAllEntities();
