// The client library's list of its entities, as the engine reads it:
// networkables by entity index and the per-index records the engine walks
// after each entity update. Served by the client library under
// "VClientEntityList003"; the engine keeps the pointer, never frees it.
// Main thread only.
#pragma once

class IClientNetworkable;

#define VCLIENTENTITYLIST_INTERFACE_VERSION "VClientEntityList003"

// One record per entity index.
struct EntityCacheInfo_t {
  IClientNetworkable *m_pNetworkable = nullptr;
  unsigned short m_BaseEntitiesIndex = 0; // the library's own bookkeeping
  // Set while the entity counts as outside the view; the entity keeps it
  // from the transmit notices it receives.
  unsigned short m_bDormant = 0;
};

class IClientEntityList {
public:
  // The networkable at an entity index, null when none.
  virtual IClientNetworkable *GetClientNetworkable(int entnum) = 0;
  // The highest entity index in use; -1 when the list is empty.
  virtual int GetHighestEntityIndex() = 0;
  virtual void SetMaxEntities(int maxents) = 0;
  virtual int GetMaxEntities() = 0;
  // GetMaxEntities records, indexed by entity index.
  virtual EntityCacheInfo_t *GetClientNetworkableArray() = 0;

protected:
  ~IClientEntityList() = default;
};
