// Timed events: callbacks called when their server time comes, once or
// again and again at a fixed interval. Records are embedded in their owners
// and queued by pointer, earliest first. The library's one queue serves the
// entities' network properties and is serviced at the end of each game
// frame. Main (server) thread only.
#pragma once

#include "basis1/utlvector.h"

class TimedEventQueue;

class IEventRegisterCallback {
public:
  virtual void FireEvent() = 0;

protected:
  ~IEventRegisterCallback() = default;
};

class TimedEventRecord {
public:
  TimedEventRecord() = default;
  ~TimedEventRecord() { Unregister(); }
  TimedEventRecord(const TimedEventRecord &) = delete;
  TimedEventRecord &operator=(const TimedEventRecord &) = delete;

  void Clear();
  // Leaves the current queue (when queued there) and takes the new one.
  void Bind(TimedEventQueue *pQueue, IEventRegisterCallback *pCallback);
  // Queued to fire first after the interval (seconds from now), then every
  // interval; an interval of 0 fires once. Nothing without a queue.
  void Register(float flInterval);
  // The same with the first time given in server time.
  void RegisterAt(float flFirstTime, float flInterval);
  void Unregister();

  bool IsRegistered() const { return m_bRegistered; }
  float NextTime() const { return m_flNextTime; }
  float Interval() const { return m_flInterval; }

private:
  friend class TimedEventQueue;

  TimedEventQueue *m_pQueue = nullptr;
  float m_flNextTime = 0.0f;
  float m_flInterval = 0.0f;
  IEventRegisterCallback *m_pCallback = nullptr;
  bool m_bRegistered = false;
};

class TimedEventQueue {
public:
  // Fires every record due at the current server time, each at most once.
  void FireEvents(float flCurTime);

  int Count() const { return m_Heap.Count(); }
  void Insert(TimedEventRecord *pRecord);
  void Remove(TimedEventRecord *pRecord);

private:
  // A binary heap, earliest next time first.
  CUtlVector<TimedEventRecord *> m_Heap;
};

// The queue of the entities' network properties.
TimedEventQueue &NetworkPropertyEventQueue();

// Services the network-property queue at the current server time.
void ServiceTimedEvents();
