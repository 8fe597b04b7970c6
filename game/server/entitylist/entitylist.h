// The global entity list: every server entity, its handle, iteration in
// creation order, searches by cached name, listeners told of creation,
// spawn and deletion, and the delete list, through which removal is always
// deferred: a removed entity is released only at the fixed points of the
// frame (start and end of each simulated frame, level start, after a
// restore) by CleanupDeleteList. Main (server) thread only; no locks.
#pragma once

#include "handles/baseentitylist.h"
#include "string_t.h"

#include "basis1/utlvector.h"

class CBaseEntity;
class IServerNetworkable;

// Told of entities as they are created, spawned and deleted; listeners are
// called last registered first.
class IEntityListener {
public:
  virtual void OnEntityCreated(IHandleEntity *pEntity) {}
  virtual void OnEntitySpawned(IHandleEntity *pEntity) {}
  virtual void OnEntityDeleted(IHandleEntity *pEntity) {}

protected:
  ~IEntityListener() = default;
};

class CGlobalEntityList : public CBaseEntityList {
public:
  CGlobalEntityList();
  ~CGlobalEntityList() override;

  // Creation (after construction), spawn and removal notices to listeners.
  void NotifyCreateEntity(IHandleEntity *pEnt);
  void NotifySpawn(IHandleEntity *pEnt);
  void NotifyRemoveEntity(IHandleEntity *pEnt);
  void AddListenerEntity(IEntityListener *pListener);
  void RemoveListenerEntity(IEntityListener *pListener);

  // Refreshes the slot's cached class and target names (pooled), which the
  // searches read.
  void UpdateName(IHandleEntity *pEnt, string_t iClassName, string_t iName);
  // Whether the pointer is a live entity of the list; null gives false.
  bool ContainsEntity(const IHandleEntity *pEnt) const;

  // Queues a networkable for release at the next fixed point; one whose
  // entity already has the invalid handle is not queued.
  void AddToDeleteList(IServerNetworkable *pNetworkable);
  // Releases every queued networkable in order, including those queued
  // while it runs, and empties the list.
  void CleanupDeleteList();
  // Empties the list without releasing anything; the number forgotten.
  int ResetDeleteList();
  bool IsClearingEntities() const { return m_bClearingEntities; }
  // Level shutdown: removes every entity, oldest first, releases them and
  // resets the counters.
  void Clear();

  int NumberOfEntities() const { return m_iNumEnts; }
  int NumberOfEdicts() const { return m_iNumEdicts; }
  int GetHighestEntityIndex() const { return m_iHighestEnt; }

  // The next entity after pStart (null: from the start) whose cached name
  // is the pooled pointer or NamesMatch()es it. Procedural names ("!..."),
  // filters and the base entity's own searches come with the base entity.
  IHandleEntity *FindEntityByCachedName(IHandleEntity *pStart, const char *szName) const;
  IHandleEntity *FindEntityByCachedClassname(IHandleEntity *pStart, const char *szName) const;

  // The entity code's searches (entitysearch.cpp). A name beginning with
  // "!" is procedural: resolved against the searching entity, the activator
  // and the caller, it has one result, found only from the start.
  CBaseEntity *FindEntityByName(CBaseEntity *pStart, const char *szName, CBaseEntity *pSearchingEntity = nullptr,
                                CBaseEntity *pActivator = nullptr, CBaseEntity *pCaller = nullptr);
  CBaseEntity *FindEntityProcedural(const char *szName, CBaseEntity *pSearchingEntity = nullptr,
                                    CBaseEntity *pActivator = nullptr, CBaseEntity *pCaller = nullptr);
  CBaseEntity *FindEntityByClassname(CBaseEntity *pStart, const char *szName);

protected:
  void OnAddEntity(IHandleEntity *pEnt, CBaseHandle handle) override;
  void OnRemoveEntity(IHandleEntity *pEnt, CBaseHandle handle) override;

private:
  int m_iHighestEnt = 0;
  int m_iNumEnts = 0;
  int m_iNumEdicts = 0;
  bool m_bClearingEntities = false;
  CUtlVector<IEntityListener *> m_entityListeners;
  CUtlVector<IServerNetworkable *> m_DeleteList;
};

extern CGlobalEntityList gEntList;

// Entities whose no-interpolation effect is cleared after the next network
// update (postclientmessages.cpp): AddEffects lists them, the engine's
// notice that the update went out clears them, level end forgets them.
void EntityList_AddPostClientMessageEntity(CBaseEntity *pEntity);
void EntityList_PostClientMessagesSent();
void EntityList_ClearPostClientMessages();

// Query against a name: ASCII case is ignored, and a "*" in the query at the
// first difference (or where the value ends) matches the rest of the value.
bool NamesMatch(const char *pszQuery, string_t nameToMatch);
bool NamesMatch(const char *pszQuery, const char *pszNameToMatch);
