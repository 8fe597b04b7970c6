// The networked part of a server entity as the engine and the entity list
// see it (the entity's network property). Owned by its entity: Release
// deletes the entity. Main (server) thread only.
#pragma once

class IHandleEntity;
class ServerClass;
struct edict_t;
class CBaseEntity;
class CBaseNetworkable;
struct datamap_t;

constexpr int MAX_FAST_ENT_CLUSTERS = 4;

// Where an entity is for visibility tests: the engine fills it from the
// entity's bounds, and the game server reads it to decide who may see or
// hear the entity.
struct PVSInfo_t {
  int m_nHeadNode = -1;      // the smallest BSP node holding the whole entity
  int m_nAreaNum = 0;
  int m_nAreaNum2 = 0;
  int m_nClusterCount = 0;   // clusters the entity touches; 0 with a head node only
  unsigned short *m_pClusters = m_pClustersInline;
  float m_vCenter[3] = {};   // centre of the collision bounds
  unsigned short m_pClustersInline[MAX_FAST_ENT_CLUSTERS] = {};

  PVSInfo_t() = default;
  // m_pClusters may point into the record itself, so a copy points into its own.
  PVSInfo_t(const PVSInfo_t &) = delete;
  PVSInfo_t &operator=(const PVSInfo_t &) = delete;
};

class IServerNetworkable {
public:
  virtual IHandleEntity *GetEntityHandle() = 0;
  virtual ServerClass *GetServerClass() = 0;
  virtual edict_t *GetEdict() const = 0;
  // The entity's class name, "" when it has none.
  virtual const char *GetClassName() const = 0;
  virtual void Release() = 0;
  virtual int AreaNum() const = 0;
  virtual CBaseNetworkable *GetBaseNetworkable() = 0;
  virtual CBaseEntity *GetBaseEntity() = 0;
  virtual PVSInfo_t *GetPVSInfo() = 0;

protected:
  virtual ~IServerNetworkable() = default;
};
