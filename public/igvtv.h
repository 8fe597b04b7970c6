// The broadcast relay as the server library sees it, and the server
// library's broadcast director as the engine's relay sees it. The engine
// asks the library's factory for "GVTVDirector001"; the relay hands the
// director its IGVTVServer when a broadcast starts and none when it stops.
#pragma once

#include "mathlib/vector.h"

class IServer;
class IGameEvent;
struct netadr_t;
class IGVTVDirector;

#define INTERFACEVERSION_GVTVDIRECTOR "GVTVDirector001"

class IGVTVServer {
public:
  virtual ~IGVTVServer() = default;
  virtual IServer *GetBaseServer() = 0;
  virtual IGVTVDirector *GetDirector() = 0;
  // The client slot of the relay's own player; its entity is slot + 1.
  virtual int GetGVTVSlot() = 0;
  // Seconds since the broadcast started, never negative.
  virtual float GetOnlineTime() = 0;
  virtual void GetLocalStats(int &proxies, int &slots, int &clients) = 0;
  virtual void GetGlobalStats(int &proxies, int &slots, int &clients) = 0;
  virtual const netadr_t *GetRelayAddress() = 0;
  virtual bool IsMasterProxy() = 0;
  virtual bool IsDemoPlayback() = 0;
  // Sends the event reliably to every spectator now; the caller keeps it.
  virtual void BroadcastEvent(IGameEvent *event) = 0;
};

class IGVTVDirector {
public:
  virtual ~IGVTVDirector() = default;
  virtual bool IsActive() = 0;
  virtual void SetGVTVServer(IGVTVServer *pServer) = 0; // none: the broadcast stopped
  virtual IGVTVServer *GetGVTVServer() = 0;
  virtual int GetDirectorTick() = 0; // the tick to put on air
  virtual int GetPVSEntity() = 0;    // entity whose view restricts the broadcast; 0 none
  virtual Vector GetPVSOrigin() = 0;
  virtual float GetDelay() = 0; // seconds
  // Names of the game events the broadcast carries, ended by none.
  virtual const char **GetModEvents() = 0;
};
