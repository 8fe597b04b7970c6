// Entity data objects: optional per-entity records (touch and ground lists,
// step-simulation records, watcher lists, ...) made on first need and found
// through one table per type keyed by the entity; the entity keeps one bit
// per type in m_fDataObjectTypes. Watcher lists tell other entities when an
// entity moves or its physics object wakes or sleeps. Main (server) thread
// only.
#pragma once

class CBaseEntity;
class IPhysicsObject;

enum DataObjectType_t {
  GROUNDLINK = 0,
  TOUCHLINK,
  STEPSIMULATION,
  MODELSCALE,
  POSITIONWATCHER,
  PHYSICSPUSHLIST,
  MPHYSICSUPDATEAI,
  MPHYSICSWATCHER,
  NUM_DATAOBJECT_TYPES,
};

// What a watcher entity implements to be told of the entities it watches.
class IWatcherCallback {
public:
  virtual ~IWatcherCallback() = default;
};
class IPositionWatcher : public IWatcherCallback {
public:
  virtual void NotifyPositionChanged(CBaseEntity *pEntity) = 0;
};
class IMPhysicsWatcher : public IWatcherCallback {
public:
  virtual void NotifyMPhysicsStateChanged(IPhysicsObject *pPhysics, CBaseEntity *pEntity, bool bAwake) = 0;
};

// Adds the watcher (once) to the watched entity's position watchers; an
// entity that is no IPositionWatcher is not added.
void WatchPositionChanges(CBaseEntity *pWatcher, CBaseEntity *pMovingEntity);
// Tells the entity's position watchers, in list order; watchers that went
// away are dropped on the way.
void ReportPositionChanged(CBaseEntity *pMovedEntity);
// The same for physics-state watchers.
void WatchMPhysicsStateChanges(CBaseEntity *pWatcher, CBaseEntity *pPhysicsEntity);
void ReportMPhysicsStateChanged(IPhysicsObject *pPhysics, CBaseEntity *pEntity, bool bAwake);
