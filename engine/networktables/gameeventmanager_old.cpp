// The older manager face ("GAMEEVENTSMANAGER001") over the one manager:
// events are key-values trees, and its listeners receive the tree.
#include "gameeventmanager.h"

#include "basis1/interface.h"
#include "basis1/keyvalues.h"

namespace {

class CGameEventManagerOld : public IGameEventManager {
public:
  int LoadEventsFromFile(const char *filename) override {
    return g_GameEventManager.LoadEventsFromFile(filename);
  }
  void Reset() override { g_GameEventManager.Reset(); }

  KeyValues *GetEvent(const char *name) override {
    CGameEventDescriptor *descriptor = g_GameEventManager.GetEventDescriptor(name);
    return descriptor ? descriptor->keys : nullptr;
  }

  bool AddListenerAll(IGameEventListener *listener, bool bServerSide) override {
    if (!listener)
      return false;
    g_GameEventManager.AddListenerAll(listener,
                                      bServerSide ? GAMEEVENT_SERVERSIDE_OLD : GAMEEVENT_CLIENTSIDE_OLD);
    DevMsg("Warning! Game event listener registerd for all events. Use newer game event interface.\n");
    return true;
  }

  bool AddListener(IGameEventListener *listener, const char *event, bool bServerSide) override {
    CGameEventDescriptor *descriptor = g_GameEventManager.GetEventDescriptor(event);
    if (!descriptor)
      return false;
    return g_GameEventManager.AddListener(listener, descriptor,
                                          bServerSide ? GAMEEVENT_SERVERSIDE_OLD : GAMEEVENT_CLIENTSIDE_OLD);
  }

  void RemoveListener(IGameEventListener *listener) override {
    g_GameEventManager.RemoveListenerOld(listener);
  }

  bool FireEvent(KeyValues *event) override { return Fire(event, false, false); }
  bool FireEventServerOnly(KeyValues *event) override { return Fire(event, true, false); }
  bool FireEventClientOnly(KeyValues *event) override { return Fire(event, false, true); }

  bool SerializeKeyValues(KeyValues *, bf_write *, CGameEvent *) override {
    DevMsg("SerializeKeyValues:: not supported\n");
    return false;
  }
  KeyValues *UnserializeKeyValue(bf_read *) override {
    DevMsg("UnserializeKeyValue:: not supported\n");
    return nullptr;
  }

private:
  // The tree becomes the new event's tree and is freed with it; when no
  // event is made (nobody listens, or the name is unknown) the caller keeps it.
  static bool Fire(KeyValues *event, bool bDontBroadcast, bool bClientSide) {
    if (!event)
      return false;
    AUTO_LOCK(g_GameEventManager.Lock());
    CGameEvent *newEvent = g_GameEventManager.GetOwnEvent(g_GameEventManager.CreateEvent(event->GetName()));
    if (!newEvent)
      return false;
    newEvent->m_pDataKeys->deleteThis();
    newEvent->m_pDataKeys = event;
    return bClientSide ? g_GameEventManager.FireEventClientSide(newEvent)
                       : g_GameEventManager.FireEvent(newEvent, bDontBroadcast);
  }
};

CGameEventManagerOld s_GameEventManagerOld;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CGameEventManagerOld, IGameEventManager, INTERFACEVERSION_GAMEEVENTSMANAGER,
                                  s_GameEventManagerOld);

IGameEventManager *GameEventManagerOld() { return &s_GameEventManagerOld; }
