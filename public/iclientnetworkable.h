// A client entity as the engine reaches it: the entity list's handle entity
// and its networkable part, which the engine creates through its client
// class, feeds decoded network fields and tells of each data update. Owned
// by the client library: Release frees the entity. Main thread only.
#pragma once

#include "ihandleentity.h"

class bf_read;
class ClientClass;
class IClientNetworkable;

// Whether the server now sends the entity (it entered the view) or stopped.
enum ShouldTransmitState_t { SHOULDTRANSMIT_START = 0, SHOULDTRANSMIT_END = 1 };

// Why an entity's network data changed in an update.
enum DataUpdateType_t { DATA_UPDATE_CREATED = 0, DATA_UPDATE_DATATABLE_CHANGED = 1 };

class IClientUnknown : public IHandleEntity {
public:
  virtual IClientNetworkable *GetClientNetworkable() = 0;
};

class IClientNetworkable {
public:
  virtual IClientUnknown *GetIClientUnknown() = 0;
  // Frees the entity; the engine never touches it again.
  virtual void Release() = 0;
  virtual ClientClass *GetClientClass() = 0;
  virtual void NotifyShouldTransmit(ShouldTransmitState_t state) = 0;
  // Before and after the update's fields are decoded into the entity.
  virtual void PreDataUpdate(DataUpdateType_t updateType) = 0;
  virtual void PostDataUpdate(DataUpdateType_t updateType) = 0;
  // The entity stayed in view and the update carried nothing for it.
  virtual void OnDataUnchangedInPVS() = 0;
  virtual bool IsDormant() = 0;
  virtual int entindex() const = 0;
  // An entity message from the server, read from msg.
  virtual void ReceiveMessage(int classID, bf_read &msg) = 0;
  // Where the receive table's offsets start.
  virtual void *GetDataTableBasePtr() = 0;
  // The entity is being released because a full update recreates all.
  virtual void SetDestroyedOnRecreateEntities() = 0;

protected:
  ~IClientNetworkable() = default;
};
