// The game-event manager: descriptors and their lookup, listener records,
// creating, firing and freeing events. Loading lives in gameevent_load.cpp,
// the network forms in gameevent_wire.cpp.
#include "gameeventmanager.h"

#include "basis1/interface.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "host/common.h"
#include "gameevent_cvars.h"
#include "host/host_neighbours.h"
#include "host/host_systems.h"

CGameEventManager g_GameEventManager;
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CGameEventManager, IGameEventManager2, INTERFACEVERSION_GAMEEVENTSMANAGER2,
                                  g_GameEventManager);

void SV_GameEventManagerInit() { g_GameEventManager.Init(); }
void SV_GameEventManagerShutdown() { g_GameEventManager.Shutdown(); }

namespace {

constexpr int kCookieFlag = int(0x80000000u);

bool IsOldKind(int nKind) { return nKind == GAMEEVENT_SERVERSIDE_OLD || nKind == GAMEEVENT_CLIENTSIDE_OLD; }
bool IsClientKind(int nKind) { return nKind == GAMEEVENT_CLIENTSIDE || nKind == GAMEEVENT_CLIENTSIDE_OLD; }

} // namespace

CGameEventDescriptor::CGameEventDescriptor() : keys(new KeyValues("descriptor")) {}
CGameEventDescriptor::~CGameEventDescriptor() {
  if (keys)
    keys->deleteThis();
}

CGameEventManager::CGameEventManager() = default;

CGameEventManager::~CGameEventManager() { Reset(); }

bool CGameEventManager::Init() {
  Reset();
  LoadEventsFromFile("resource/serverevents.res");
  GameEventTransmitter_Init();
  return true;
}

void CGameEventManager::Shutdown() { Reset(); }

void CGameEventManager::Reset() {
  AUTO_LOCK(m_Mutex);
  for (CGameEventDescriptor *descriptor : m_GameEvents)
    delete descriptor;
  m_GameEvents.Purge();
  for (CGameEventCallback *callback : m_Listeners)
    delete callback;
  m_Listeners.Purge();
  m_EventFiles.Purge();
  m_EventMap.Purge();
  // Events still out keep their trees but lose the dropped descriptor.
  for (const IGameEvent *event : m_LiveEvents)
    static_cast<CGameEvent *>(const_cast<IGameEvent *>(event))->m_pDescriptor = nullptr;
  m_bClientListenersChanged = true;
}

// --- Descriptors --------------------------------------------------------------

CGameEventDescriptor *CGameEventManager::GetEventDescriptor(const char *name, int *pCookie) {
  if (!name || !name[0])
    return nullptr;
  AUTO_LOCK(m_Mutex);
  if (pCookie && *pCookie) {
    const int i = *pCookie & ~kCookieFlag;
    if (i < m_GameEvents.Count() &&
        !Q_stricmp(m_EventMap.GetElementName(m_GameEvents[i]->elementIndex), name))
      return m_GameEvents[i];
  }
  const int element = m_EventMap.Find(name);
  if (element == m_EventMap.InvalidIndex())
    return nullptr;
  const int i = m_EventMap[element];
  if (pCookie)
    *pCookie = i | kCookieFlag;
  return m_GameEvents[i];
}

CGameEventDescriptor *CGameEventManager::GetEventDescriptor(int eventid) {
  if (eventid < 0)
    return nullptr;
  AUTO_LOCK(m_Mutex);
  for (CGameEventDescriptor *descriptor : m_GameEvents)
    if (descriptor->eventid == eventid)
      return descriptor;
  return nullptr;
}

CGameEvent *CGameEventManager::GetOwnEvent(IGameEvent *event) {
  AUTO_LOCK(m_Mutex);
  return event && m_LiveEvents.count(event) ? static_cast<CGameEvent *>(event) : nullptr;
}

// --- Listeners ----------------------------------------------------------------

CGameEventCallback *CGameEventManager::FindEventListener(void *listener) {
  for (CGameEventCallback *callback : m_Listeners)
    if (callback->m_pCallback == listener)
      return callback;
  return nullptr;
}

bool CGameEventManager::AddListener(void *listener, CGameEventDescriptor *descriptor, int nListenerType) {
  if (!listener || !descriptor)
    return false;
  AUTO_LOCK(m_Mutex);
  CGameEventCallback *callback = FindEventListener(listener);
  if (!callback) {
    callback = new CGameEventCallback{listener, nListenerType};
    m_Listeners.AddToTail(callback);
  }
  if (descriptor->listeners.Find(callback) != descriptor->listeners.InvalidIndex())
    return true;
  descriptor->listeners.AddToTail(callback);
  if (net_showeventlisteners.GetInt()) {
    const char *name = m_EventMap.IsValidIndex(descriptor->elementIndex)
                           ? m_EventMap.GetElementName(descriptor->elementIndex)
                           : "UNKNOWN";
    Msg("[GAMEEVENT] Event '%s' added %s listener %p\n", name,
        GameEventListenerKindName(callback->m_nListenerType), listener);
  }
  if (IsClientKind(nListenerType))
    m_bClientListenersChanged = true;
  return true;
}

bool CGameEventManager::AddListener(IGameEventListener2 *listener, const char *name, bool bServerSide) {
  if (!name)
    return false;
  CGameEventDescriptor *descriptor = GetEventDescriptor(name);
  if (!descriptor) {
    DevMsg("CGameEventManager::AddListener: event '%s' unknown.\n", name);
    return false;
  }
  return AddListener(static_cast<void *>(listener), descriptor,
                     bServerSide ? GAMEEVENT_SERVERSIDE : GAMEEVENT_CLIENTSIDE);
}

bool CGameEventManager::AddListenerAll(void *listener, int nListenerType) {
  if (!listener)
    return false;
  AUTO_LOCK(m_Mutex);
  for (CGameEventDescriptor *descriptor : m_GameEvents)
    AddListener(listener, descriptor, nListenerType);
  return true;
}

bool CGameEventManager::FindListener(IGameEventListener2 *listener, const char *name) {
  AUTO_LOCK(m_Mutex);
  CGameEventDescriptor *descriptor = GetEventDescriptor(name);
  CGameEventCallback *callback = FindEventListener(listener);
  return descriptor && callback &&
         descriptor->listeners.Find(callback) != descriptor->listeners.InvalidIndex();
}

void CGameEventManager::RemoveListenerRecord(void *listener, bool bOldKinds) {
  AUTO_LOCK(m_Mutex);
  CGameEventCallback *callback = FindEventListener(listener);
  if (!callback) {
    if (bOldKinds)
      DevMsg("RemoveListenerOld: couldn't find listener\n");
    return;
  }
  for (CGameEventDescriptor *descriptor : m_GameEvents)
    descriptor->listeners.FindAndRemove(callback);
  m_Listeners.FindAndRemove(callback);
  if (callback->m_nListenerType == (bOldKinds ? GAMEEVENT_CLIENTSIDE_OLD : GAMEEVENT_CLIENTSIDE))
    m_bClientListenersChanged = true;
  delete callback;
}

void CGameEventManager::RemoveListener(IGameEventListener2 *listener) {
  RemoveListenerRecord(static_cast<void *>(listener), false);
}

void CGameEventManager::RemoveListenerOld(void *listener) { RemoveListenerRecord(listener, true); }

bool CGameEventManager::HasClientListenersChanged(bool bReset) {
  AUTO_LOCK(m_Mutex);
  const bool bChanged = m_bClientListenersChanged;
  if (bReset)
    m_bClientListenersChanged = false;
  return bChanged;
}

// --- Events -------------------------------------------------------------------

CGameEvent *CGameEventManager::NewEvent(CGameEventDescriptor *descriptor, const char *name) {
  auto *event = new CGameEvent(descriptor, name);
  m_LiveEvents.insert(event);
  return event;
}

IGameEvent *CGameEventManager::CreateEvent(const char *name, bool bForce, int *pCookie) {
  if (!name || !name[0])
    return nullptr;
  AUTO_LOCK(m_Mutex);
  CGameEventDescriptor *descriptor = GetEventDescriptor(name, pCookie);
  if (!descriptor) {
    DevMsg("CreateEvent: event '%s' not registered.\n", name);
    return nullptr;
  }
  // Unheard events cost nothing unless forced.
  if (descriptor->listeners.Count() == 0 && !bForce)
    return nullptr;
  return NewEvent(descriptor, m_EventMap.GetElementName(descriptor->elementIndex));
}

IGameEvent *CGameEventManager::DuplicateEvent(IGameEvent *event) {
  AUTO_LOCK(m_Mutex);
  CGameEvent *original = GetOwnEvent(event);
  if (!original || !original->m_pDescriptor)
    return nullptr;
  CGameEvent *copy = NewEvent(original->m_pDescriptor, original->GetName());
  copy->m_pDataKeys->deleteThis();
  copy->m_pDataKeys = original->m_pDataKeys->MakeCopy();
  return copy;
}

void CGameEventManager::FreeEvent(IGameEvent *event) {
  if (!event)
    return;
  AUTO_LOCK(m_Mutex);
  CGameEvent *own = GetOwnEvent(event);
  // A pointer we never handed out (or already took back) is left alone: it
  // may be freed already, and deleting it again would corrupt the heap.
  if (!own || own->m_bFiring)
    return;
  m_LiveEvents.erase(own);
  delete own;
}

bool CGameEventManager::FireEvent(IGameEvent *event, bool bDontBroadcast) {
  if (display_game_events.GetInt()) {
    const CGameEvent *own = GetOwnEvent(event);
    Msg("Game Event Fired: %s\n", own ? own->GetName() : "<unknown>");
  }
  return FireEventIntern(event, false, bDontBroadcast);
}

bool CGameEventManager::FireEventClientSide(IGameEvent *event) { return FireEventIntern(event, true, false); }

void CGameEventManager::PrintFiredEvent(CGameEventDescriptor *descriptor, CGameEvent *event,
                                        bool bClientSide) {
  const int nShow = net_showevents.GetInt();
  if (bClientSide && nShow >= 1)
    ConMsg("Game event \"%s\", Tick %i:\n", event->GetName(), HostSystems().ClientTickCount());
  else if (!bClientSide && nShow >= 2)
    ConMsg("Server event \"%s\", Tick %i:\n", event->GetName(), HostSystems().ServerTickCount());
  else
    return;
  for (KeyValues *key = descriptor->keys->GetFirstSubKey(); key; key = key->GetNextKey()) {
    const char *keyName = key->GetName();
    switch (key->GetInt()) {
    case TYPE_LOCAL:
      ConMsg("- \"%s\" = \"%s\" (local)\n", keyName, event->GetString(keyName));
      break;
    case TYPE_STRING:
      ConMsg("- \"%s\" = \"%s\"\n", keyName, event->GetString(keyName));
      break;
    case TYPE_FLOAT:
      ConMsg("- \"%s\" = \"%.2f\"\n", keyName, event->GetFloat(keyName));
      break;
    default:
      ConMsg("- \"%s\" = \"%i\"\n", keyName, event->GetInt(keyName));
      break;
    }
  }
}

void CGameEventManager::DeliverToListeners(CGameEventDescriptor *descriptor, CGameEvent *event,
                                           bool bClientSide, bool bDontBroadcast) {
  // A listener may add or remove listeners, or even reset the manager, while
  // it runs: deliver from a copy and check each record is still subscribed.
  CUtlVector<CGameEventCallback> pending;
  for (const CGameEventCallback *callback : descriptor->listeners)
    pending.AddToTail(*callback);

  for (const CGameEventCallback &callback : pending) {
    if (event->m_pDescriptor != descriptor)
      return; // dropped by Reset
    CGameEventCallback *current = FindEventListener(callback.m_pCallback);
    if (!current || descriptor->listeners.Find(current) == descriptor->listeners.InvalidIndex())
      continue;

    const int nKind = current->m_nListenerType;
    if ((nKind == GAMEEVENT_SERVERSIDE || nKind == GAMEEVENT_SERVERSIDE_OLD) && bClientSide)
      continue;
    if ((nKind == GAMEEVENT_CLIENTSIDE || nKind == GAMEEVENT_CLIENTSIDE_OLD) && !bClientSide)
      continue;
    if (nKind == GAMEEVENT_CLIENTSTUB && (bClientSide || bDontBroadcast || descriptor->local))
      continue;

    if (IsOldKind(nKind)) {
      static_cast<IGameEventListener *>(current->m_pCallback)->FireGameEvent(event->m_pDataKeys);
      continue;
    }
    auto *listener = static_cast<IGameEventListener2 *>(current->m_pCallback);
    if (!listener) {
      Warning("Callback for event \"%s\" is NULL!!!\n", event->GetName());
      continue;
    }
    if (listener->GetEventDebugID() != EVENT_DEBUG_ID_INIT) {
      Msg("GameEventListener2 callback in list that should NOT be - %s!\n", event->GetName());
      continue;
    }
    listener->FireGameEvent(event);
  }
}

bool CGameEventManager::FireEventIntern(IGameEvent *event, bool bClientSide, bool bDontBroadcast) {
  if (!event)
    return false;
  AUTO_LOCK(m_Mutex);
  CGameEvent *own = GetOwnEvent(event);
  if (!own || own->m_bFiring) {
    // Not ours, already fired, or being fired: nothing about it can be
    // trusted, not even its name, and it must not be freed here.
    DevMsg("FireEvent: event '%s' not registered.\n", "<unknown>");
    return false;
  }
  CGameEventDescriptor *descriptor = own->m_pDescriptor;
  if (!descriptor) {
    DevMsg("FireEvent: event '%s' not registered.\n", own->GetName());
    FreeEvent(own);
    return false;
  }

  PrintFiredEvent(descriptor, own, bClientSide);

  own->m_bFiring = true;
  DeliverToListeners(descriptor, own, bClientSide, bDontBroadcast);
  if (bClientSide || !Q_stricmp(COM_GetModDirectory(), "ferrule2"))
    GameEventTransmitter_Transmit(*this, own);
  own->m_bFiring = false;

  FreeEvent(own);
  return true;
}
