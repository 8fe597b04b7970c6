// The event queue: the one global, time-ordered list of pending inputs.
// Outputs queue their connections here; the game frame services it once per
// simulated frame, delivering every due event through AcceptInput. Events
// due at the same time keep the order in which they were queued, and events
// queued (with no delay) while others are delivered go out in the same
// pass. Targets are resolved at delivery: by name (procedural names, then
// class names when no target name matches) or by handle. Main (server)
// thread only; not locked.
#pragma once

#include "entityio/variant_t.h"
#include "handles/ehandle.h"
#include "string_t.h"

class CBaseEntity;

struct EventQueuePrioritizedEvent_t {
  float m_flFireTime = 0.0f;
  // Names are held by reference: callers pass pooled or static texts.
  const char *m_iTarget = nullptr;      // null for a direct target
  const char *m_iTargetInput = nullptr; // null reads as ""
  EHANDLE m_pActivator;
  EHANDLE m_pCaller;
  int m_iOutputID = 0;
  EHANDLE m_pEntTarget; // invalid for named events
  variant_t m_VariantValue;
  EventQueuePrioritizedEvent_t *m_pNext = nullptr;
  EventQueuePrioritizedEvent_t *m_pPrev = nullptr;
};

class CEventQueue {
public:
  CEventQueue();
  ~CEventQueue();
  CEventQueue(const CEventQueue &) = delete;
  CEventQueue &operator=(const CEventQueue &) = delete;

  // For every entity the name reaches at delivery.
  void AddEvent(const char *target, const char *action, variant_t Value, float fireDelay,
                CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID = 0);
  // For one entity, held by handle.
  void AddEvent(CBaseEntity *target, const char *action, variant_t Value, float fireDelay,
                CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID = 0);
  void AddEvent(CBaseEntity *target, const char *action, float fireDelay, CBaseEntity *pActivator,
                CBaseEntity *pCaller, int outputID = 0);

  // Delivers every due event (at most the step count's worth while paused).
  void ServiceEvents();
  // Drops every event whose caller is the entity; nothing for null.
  void CancelEvents(CBaseEntity *pCaller);
  void Clear();
  // "dumpeventqueue": every event with its fire time, through the console.
  void Dump();

  // Debugging: "ent_pause" toggles, "ent_step" sets the count.
  void SetPaused(bool bPaused) { m_bPaused = bPaused; }
  bool IsPaused() const { return m_bPaused; }
  void SetStepCount(int nSteps) { m_nStepCount = nSteps; }
  int StepCount() const { return m_nStepCount; }

  int Count() const;
  // The queued events in order, for inspection; null at the end.
  const EventQueuePrioritizedEvent_t *First() const { return m_Events.m_pNext; }

private:
  void AddEvent(EventQueuePrioritizedEvent_t *pe);
  void RemoveEvent(EventQueuePrioritizedEvent_t *pe);

  // The head: its fire time is the most negative float, so every event
  // sorts after it.
  EventQueuePrioritizedEvent_t m_Events;
  bool m_bPaused = false;
  int m_nStepCount = 1;
};

extern CEventQueue g_EventQueue;

// Once per simulated server frame.
void ServiceEventQueue();
