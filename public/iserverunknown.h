// A server entity as the engine reaches it: the entity list's handle entity
// with its collision shape, its networkable part and the entity itself.
// Owned by the server library. Main (server) thread only.
#pragma once

#include "ihandleentity.h"

class ICollideable;
class IServerNetworkable;
class CBaseEntity;

class IServerUnknown : public IHandleEntity {
public:
  virtual ICollideable *GetCollideable() = 0;
  virtual IServerNetworkable *GetNetworkable() = 0;
  virtual CBaseEntity *GetBaseEntity() = 0;
};
