// The networked part of a server entity as the engine and the entity list
// see it (the entity's network property). Owned by its entity: Release
// deletes the entity. Main (server) thread only.
#pragma once

class IHandleEntity;
class ServerClass;
struct edict_t;
class CBaseEntity;
class CBaseNetworkable;
struct PVSInfo_t;
struct datamap_t;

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
