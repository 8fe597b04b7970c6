// The engine's game-event manager: event descriptors read from key-values
// files, listeners, firing, and the bit forms that carry events, the
// descriptor list and the client's listen mask over the network. One static
// object, g_GameEventManager, shared by the server and client sides of the
// engine; every operation that touches descriptors or listeners takes its
// recursive lock (see igameevents.h for threads and event ownership).
#pragma once

#include "basis0/threadtools.h"
#include "basis1/utldict.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"
#include "igameevents.h"

#include <unordered_set>

class KeyValues;
class CGameEventManager;

// Key types: the number is what the wire and the descriptor store.
enum GameEventKeyType_t {
  TYPE_LOCAL = 0, // never networked
  TYPE_STRING,
  TYPE_FLOAT,
  TYPE_LONG,
  TYPE_SHORT,
  TYPE_BYTE,
  TYPE_BOOL,
  TYPE_UINT64,
  TYPE_COUNT,
};
constexpr int GAMEEVENT_TYPE_BITS = 3;

// The descriptor-list message counts its descriptors in 9 bits, so one list
// carries at most 511 of the 512 a manager may hold.
constexpr int MAX_EVENT_LIST_COUNT = (1 << 9) - 1;

// The 512-bit listen mask as 16 words, word 0 first; bit n is event number n.
constexpr int GAMEEVENT_MASK_WORDS = MAX_EVENT_NUMBER / 32;
using GameEventMask_t = uint32[GAMEEVENT_MASK_WORDS];

// The type's name in descriptor files, or null outside the table.
const char *GameEventTypeName(int nType);

// Listener kinds; the old ones receive the key-values tree.
enum GameEventListenerKind_t {
  GAMEEVENT_SERVERSIDE = 0,
  GAMEEVENT_CLIENTSIDE,
  GAMEEVENT_CLIENTSTUB, // a server-side client object listening for its remote client
  GAMEEVENT_SERVERSIDE_OLD,
  GAMEEVENT_CLIENTSIDE_OLD,
};
const char *GameEventListenerKindName(int nKind);

// One listener object's record; it keeps the kind of its first subscription.
struct CGameEventCallback {
  void *m_pCallback;   // IGameEventListener2 or, for the old kinds, IGameEventListener
  int m_nListenerType; // GameEventListenerKind_t
};

struct CGameEventDescriptor {
  CGameEventDescriptor();
  ~CGameEventDescriptor();
  CGameEventDescriptor(const CGameEventDescriptor &) = delete;
  CGameEventDescriptor &operator=(const CGameEventDescriptor &) = delete;

  int eventid = -1;      // number on the wire, -1 while unnumbered
  int elementIndex = -1; // position of the name in the manager's dictionary
  KeyValues *keys;       // "descriptor": key name -> type number, in declaration order
  CUtlVector<CGameEventCallback *> listeners;
  bool local = false;
  bool reliable = true;
  int numSerialized = 0;
  int numUnSerialized = 0;
  int totalSerializedBits = 0;
  int totalUnserializedBits = 0;
};

class CGameEvent : public IGameEvent {
public:
  CGameEvent(CGameEventDescriptor *descriptor, const char *name);
  ~CGameEvent() override;

  const char *GetName() const override;
  bool IsReliable() const override;
  bool IsLocal() const override;
  bool IsEmpty(const char *keyName = nullptr) override;

  bool GetBool(const char *keyName = nullptr, bool defaultValue = false) override;
  int GetInt(const char *keyName = nullptr, int defaultValue = 0) override;
  uint64 GetUint64(const char *keyName = nullptr, uint64 defaultValue = 0) override;
  float GetFloat(const char *keyName = nullptr, float defaultValue = 0.0f) override;
  const char *GetString(const char *keyName = nullptr, const char *defaultValue = "") override;

  void SetBool(const char *keyName, bool value) override;
  void SetInt(const char *keyName, int value) override;
  void SetUint64(const char *keyName, uint64 value) override;
  void SetFloat(const char *keyName, float value) override;
  void SetString(const char *keyName, const char *value) override;

  // Null once the manager's Reset has dropped the descriptor.
  CGameEventDescriptor *m_pDescriptor;
  KeyValues *m_pDataKeys; // named after the event; owned
  // Set while listeners receive it: freeing or firing it again then is refused.
  bool m_bFiring = false;
};

class CGameEventManager : public IGameEventManager2 {
public:
  CGameEventManager();
  ~CGameEventManager() override;

  // IGameEventManager2
  int LoadEventsFromFile(const char *filename) override;
  void Reset() override;
  bool AddListener(IGameEventListener2 *listener, const char *name, bool bServerSide) override;
  bool FindListener(IGameEventListener2 *listener, const char *name) override;
  void RemoveListener(IGameEventListener2 *listener) override;
  IGameEvent *CreateEvent(const char *name, bool bForce = false, int *pCookie = nullptr) override;
  bool FireEvent(IGameEvent *event, bool bDontBroadcast = false) override;
  bool FireEventClientSide(IGameEvent *event) override;
  IGameEvent *DuplicateEvent(IGameEvent *event) override;
  void FreeEvent(IGameEvent *event) override;
  bool SerializeEvent(IGameEvent *event, bf_write *buf) override;
  IGameEvent *UnserializeEvent(bf_read *buf) override;

  // Host start-up: Reset, the engine's "resource/serverevents.res", the
  // event transmitter. Shutdown drops everything.
  bool Init();
  void Shutdown();
  // Loads every remembered file again, then numbers each descriptor by its
  // position. The game server calls it when a map's baselines are made.
  void ReloadEventDefinitions();

  CGameEventDescriptor *GetEventDescriptor(const char *name, int *pCookie = nullptr);
  CGameEventDescriptor *GetEventDescriptor(int eventid);
  // The manager's own event behind an interface pointer, or null.
  CGameEvent *GetOwnEvent(IGameEvent *event);
  bool AddListener(void *listener, CGameEventDescriptor *descriptor, int nListenerType);
  bool HasClientListenersChanged(bool bReset = true);

  // Network forms. WriteEventList fills the descriptor-list payload and
  // answers the number of descriptors written; ParseEventList reads nEvents
  // of them on the client (false for a malformed list);
  // WriteListenEventList fills the client's listen mask.
  int WriteEventList(bf_write &buf);
  bool ParseEventList(bf_read &buf, int nEvents);
  void WriteListenEventList(GameEventMask_t &mask);

  // "net_dumpeventstats".
  void DumpEventNetworkStats();

  // Old-interface helpers (listener records of kinds 3 and 4).
  bool AddListenerAll(void *listener, int nListenerType);
  void RemoveListenerOld(void *listener);
  int GetDescriptorCount() const { return m_GameEvents.Count(); }
  CGameEventDescriptor *GetDescriptorAt(int i) { return m_GameEvents[i]; }

  CThreadFastMutex &Lock() { return m_Mutex; }

private:
  bool FireEventIntern(IGameEvent *event, bool bServerSide, bool bClientOnly);
  void DeliverToListeners(CGameEventDescriptor *descriptor, CGameEvent *event, bool bServerSide,
                          bool bClientOnly);
  void PrintFiredEvent(CGameEventDescriptor *descriptor, CGameEvent *event, bool bServerSide);
  bool RegisterEvent(KeyValues *event);
  CGameEventCallback *FindEventListener(void *listener);
  CGameEvent *NewEvent(CGameEventDescriptor *descriptor, const char *name);
  void RemoveListenerRecord(void *listener, bool bOldKinds);

  CUtlVector<CGameEventDescriptor *> m_GameEvents; // at most MAX_EVENT_NUMBER
  CUtlDict<int> m_EventMap;                        // case-insensitive name -> position
  CUtlVector<CGameEventCallback *> m_Listeners;
  CUtlVector<CUtlString> m_EventFiles; // case-sensitive, each once, in load order
  // Events handed out and not yet fired or freed: an IGameEvent from
  // anywhere else is refused, since nothing else can be cast safely.
  std::unordered_set<const IGameEvent *> m_LiveEvents;
  bool m_bClientListenersChanged = true;
  CThreadFastMutex m_Mutex;
};

extern CGameEventManager g_GameEventManager;
// The older face over it (also what keeps that file in the engine module).
IGameEventManager *GameEventManagerOld();

// The event transmitter: a copy of each qualifying event goes as one UDP
// packet to the address given by "-transmitevents" at start-up.
void GameEventTransmitter_Init();
void GameEventTransmitter_Transmit(CGameEventManager &manager, IGameEvent *event);
