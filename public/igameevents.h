// Game events: named records of typed keys that one part of the game fires
// and any number of listeners receive, in the server library, the client
// library and the engine. The engine holds the one manager and serves it as
// "GAMEEVENTSMANAGER002" (IGameEventManager2); an older face over the same
// manager, working with key-values trees, is "GAMEEVENTSMANAGER001".
//
// Ownership: an event lives from CreateEvent (or UnserializeEvent,
// DuplicateEvent) until FireEvent, FireEventClientSide or FreeEvent; firing
// hands the event to the manager, so the caller must not touch it again.
//
// Threads: the manager's operations take one recursive lock, held while
// listeners run, so a listener may call the manager. An event belongs to one
// thread at a time; its getters and setters are not locked.
#pragma once

#include "basis0/platform.h"

class KeyValues;
class bf_write;
class bf_read;

#define INTERFACEVERSION_GAMEEVENTSMANAGER "GAMEEVENTSMANAGER001"
#define INTERFACEVERSION_GAMEEVENTSMANAGER2 "GAMEEVENTSMANAGER002"

// Event numbers travel in 9 bits, so a manager holds at most 512 events.
constexpr int MAX_EVENT_NAME_LENGTH = 32;
constexpr int MAX_EVENT_BITS = 9;
constexpr int MAX_EVENT_NUMBER = 1 << MAX_EVENT_BITS;
constexpr int MAX_EVENT_BYTES = 1024; // largest serialized event

// What a live listener answers from GetEventDebugID; a destroyed one should
// answer EVENT_DEBUG_ID_SHUTDOWN so that a stale pointer is caught.
constexpr int EVENT_DEBUG_ID_INIT = 42;
constexpr int EVENT_DEBUG_ID_SHUTDOWN = 13;

class IGameEvent {
public:
  virtual ~IGameEvent() = default;
  virtual const char *GetName() const = 0;
  virtual bool IsReliable() const = 0;
  virtual bool IsLocal() const = 0;
  // True when the key is missing or has neither a value nor children.
  virtual bool IsEmpty(const char *keyName = nullptr) = 0;

  virtual bool GetBool(const char *keyName = nullptr, bool defaultValue = false) = 0;
  virtual int GetInt(const char *keyName = nullptr, int defaultValue = 0) = 0;
  virtual uint64 GetUint64(const char *keyName = nullptr, uint64 defaultValue = 0) = 0;
  virtual float GetFloat(const char *keyName = nullptr, float defaultValue = 0.0f) = 0;
  virtual const char *GetString(const char *keyName = nullptr, const char *defaultValue = "") = 0;

  virtual void SetBool(const char *keyName, bool value) = 0;
  virtual void SetInt(const char *keyName, int value) = 0;
  virtual void SetUint64(const char *keyName, uint64 value) = 0;
  virtual void SetFloat(const char *keyName, float value) = 0;
  virtual void SetString(const char *keyName, const char *value) = 0;
};

class IGameEventListener2 {
public:
  virtual ~IGameEventListener2() = default;
  virtual void FireGameEvent(IGameEvent *event) = 0;
  // EVENT_DEBUG_ID_INIT while alive; the manager checks it before each call.
  virtual int GetEventDebugID() = 0;
};

class IGameEventManager2 {
public:
  virtual ~IGameEventManager2() = default;
  // Loads descriptors from a key-values file ("GAME" path); answers the
  // number of descriptors now known, 0 when the file cannot be read.
  virtual int LoadEventsFromFile(const char *filename) = 0;
  virtual void Reset() = 0;
  virtual bool AddListener(IGameEventListener2 *listener, const char *name, bool bServerSide) = 0;
  virtual bool FindListener(IGameEventListener2 *listener, const char *name) = 0;
  virtual void RemoveListener(IGameEventListener2 *listener) = 0;
  // Null when nobody listens and bForce is false. pCookie, when given,
  // caches the descriptor's position between calls; start it at 0.
  virtual IGameEvent *CreateEvent(const char *name, bool bForce = false, int *pCookie = nullptr) = 0;
  virtual bool FireEvent(IGameEvent *event, bool bDontBroadcast = false) = 0;
  virtual bool FireEventClientSide(IGameEvent *event) = 0;
  virtual IGameEvent *DuplicateEvent(IGameEvent *event) = 0;
  virtual void FreeEvent(IGameEvent *event) = 0;
  virtual bool SerializeEvent(IGameEvent *event, bf_write *buf) = 0;
  virtual IGameEvent *UnserializeEvent(bf_read *buf) = 0;
};

// The older listener: receives the event's key-values tree.
class IGameEventListener {
public:
  virtual ~IGameEventListener() = default;
  virtual void FireGameEvent(KeyValues *event) = 0;
};

class CGameEvent;

// The older manager face: events are key-values trees named after the event.
class IGameEventManager {
public:
  virtual ~IGameEventManager() = default;
  virtual int LoadEventsFromFile(const char *filename) = 0;
  virtual void Reset() = 0;
  // The descriptor's key declarations (key name to type number), or null.
  virtual KeyValues *GetEvent(const char *name) = 0;
  virtual bool AddListenerAll(IGameEventListener *listener, bool bServerSide) = 0;
  virtual bool AddListener(IGameEventListener *listener, const char *event, bool bServerSide) = 0;
  virtual void RemoveListener(IGameEventListener *listener) = 0;
  // Each takes ownership of the tree.
  virtual bool FireEvent(KeyValues *event) = 0;
  virtual bool FireEventServerOnly(KeyValues *event) = 0;
  virtual bool FireEventClientOnly(KeyValues *event) = 0;
  virtual bool SerializeKeyValues(KeyValues *event, bf_write *buf, CGameEvent *eventtype = nullptr) = 0;
  virtual KeyValues *UnserializeKeyValue(bf_read *msg) = 0;
};
