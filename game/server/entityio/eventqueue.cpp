// The event queue: queueing in fire-time order, delivery, cancelling and
// the console dump.
#include "entityio/eventqueue.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "seams/mdlcache_lock.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "globalvars.h"

#include <cfloat>

CEventQueue g_EventQueue;

namespace {

float CurTime() { return gpGlobals ? gpGlobals->curtime : 0.0f; }

const char *DebugNameOrNone(CBaseEntity *pEntity) { return pEntity ? pEntity->GetDebugName() : "None"; }

ConCommand dumpeventqueue(
    "dumpeventqueue", [] { g_EventQueue.Dump(); },
    "Dump the contents of the Entity I/O event queue to the console.");

} // namespace

CEventQueue::CEventQueue() { m_Events.m_flFireTime = -FLT_MAX; }

CEventQueue::~CEventQueue() { Clear(); }

namespace {

EventQueuePrioritizedEvent_t *NewEvent(const char *targetInput, const variant_t &Value, float fireDelay,
                                       CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID) {
  auto *pe = new EventQueuePrioritizedEvent_t;
  pe->m_flFireTime = CurTime() + fireDelay;
  pe->m_iTargetInput = targetInput && *targetInput ? targetInput : nullptr;
  pe->m_pActivator = pActivator;
  pe->m_pCaller = pCaller;
  pe->m_VariantValue = Value;
  pe->m_iOutputID = outputID;
  return pe;
}

} // namespace

void CEventQueue::AddEvent(const char *target, const char *targetInput, variant_t Value, float fireDelay,
                           CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID) {
  EventQueuePrioritizedEvent_t *pe = NewEvent(targetInput, Value, fireDelay, pActivator, pCaller, outputID);
  pe->m_iTarget = target && *target ? target : nullptr;
  AddEvent(pe);
}

void CEventQueue::AddEvent(CBaseEntity *target, const char *targetInput, variant_t Value, float fireDelay,
                           CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID) {
  EventQueuePrioritizedEvent_t *pe = NewEvent(targetInput, Value, fireDelay, pActivator, pCaller, outputID);
  pe->m_pEntTarget = target;
  AddEvent(pe);
}

void CEventQueue::AddEvent(CBaseEntity *target, const char *action, float fireDelay, CBaseEntity *pActivator,
                           CBaseEntity *pCaller, int outputID) {
  AddEvent(target, action, variant_t(), fireDelay, pActivator, pCaller, outputID);
}

// After the last event due no later than this one.
void CEventQueue::AddEvent(EventQueuePrioritizedEvent_t *newEvent) {
  EventQueuePrioritizedEvent_t *pAfter = &m_Events;
  while (pAfter->m_pNext && pAfter->m_pNext->m_flFireTime <= newEvent->m_flFireTime)
    pAfter = pAfter->m_pNext;
  newEvent->m_pPrev = pAfter;
  newEvent->m_pNext = pAfter->m_pNext;
  if (pAfter->m_pNext)
    pAfter->m_pNext->m_pPrev = newEvent;
  pAfter->m_pNext = newEvent;
}

void CEventQueue::RemoveEvent(EventQueuePrioritizedEvent_t *pe) {
  pe->m_pPrev->m_pNext = pe->m_pNext;
  if (pe->m_pNext)
    pe->m_pNext->m_pPrev = pe->m_pPrev;
  pe->m_pNext = pe->m_pPrev = nullptr;
}

void CEventQueue::ServiceEvents() {
  if (m_bPaused && m_nStepCount <= 0)
    return;

  EventQueuePrioritizedEvent_t *pe = m_Events.m_pNext;
  while (pe && pe->m_flFireTime <= CurTime()) {
    MDLCACHE_CRITICAL_SECTION();
    // Out of the list before delivery: an input may cancel or clear events,
    // this one among them.
    RemoveEvent(pe);

    CBaseEntity *pActivator = pe->m_pActivator.Get();
    CBaseEntity *pCaller = pe->m_pCaller.Get();
    const char *pInput = pe->m_iTargetInput ? pe->m_iTargetInput : "";
    bool bDelivered = false;
    if (pe->m_iTarget) {
      for (CBaseEntity *pTarget =
               gEntList.FindEntityByName(nullptr, pe->m_iTarget, pCaller, pActivator, pCaller);
           pTarget;
           pTarget = gEntList.FindEntityByName(pTarget, pe->m_iTarget, pCaller, pActivator, pCaller)) {
        bDelivered = true;
        pTarget->AcceptInput(pInput, pActivator, pCaller, pe->m_VariantValue, pe->m_iOutputID);
      }
    }
    if (CBaseEntity *pTarget = pe->m_pEntTarget.Get()) {
      bDelivered = true;
      pTarget->AcceptInput(pInput, pActivator, pCaller, pe->m_VariantValue, pe->m_iOutputID);
    }
    if (!bDelivered && pe->m_iTarget) {
      for (CBaseEntity *pTarget = gEntList.FindEntityByClassname(nullptr, pe->m_iTarget); pTarget;
           pTarget = gEntList.FindEntityByClassname(pTarget, pe->m_iTarget)) {
        bDelivered = true;
        pTarget->AcceptInput(pInput, pActivator, pCaller, pe->m_VariantValue, pe->m_iOutputID);
      }
    }
    if (!bDelivered) {
      CBaseEntity *pNowCaller = pe->m_pCaller.Get();
      DevMsg(2, "unhandled input: (%s) -> (%s), from (%s,%s); target entity not found\n", pInput,
             pe->m_iTarget ? pe->m_iTarget : "", pNowCaller ? pNowCaller->GetClassname() : "",
             pNowCaller ? STRING(pNowCaller->GetEntityName()) : "");
    }
    delete pe;

    if (m_bPaused) {
      if (m_nStepCount <= 0)
        break;
      if (--m_nStepCount == 0)
        break;
    }
    pe = m_Events.m_pNext;
  }
}

void CEventQueue::CancelEvents(CBaseEntity *pCaller) {
  if (!pCaller)
    return;
  EventQueuePrioritizedEvent_t *pe = m_Events.m_pNext;
  while (pe) {
    EventQueuePrioritizedEvent_t *pNext = pe->m_pNext;
    if (pe->m_pCaller.Get() == pCaller) {
      RemoveEvent(pe);
      delete pe;
    }
    pe = pNext;
  }
}

void CEventQueue::Clear() {
  EventQueuePrioritizedEvent_t *pe = m_Events.m_pNext;
  while (pe) {
    EventQueuePrioritizedEvent_t *pNext = pe->m_pNext;
    delete pe;
    pe = pNext;
  }
  m_Events.m_pNext = nullptr;
}

int CEventQueue::Count() const {
  int count = 0;
  for (const EventQueuePrioritizedEvent_t *pe = m_Events.m_pNext; pe; pe = pe->m_pNext)
    ++count;
  return count;
}

void CEventQueue::Dump() {
  ConMsg("Dumping event queue. Current time is: %.2f\n", double(CurTime()));
  for (const EventQueuePrioritizedEvent_t *pe = m_Events.m_pNext; pe; pe = pe->m_pNext) {
    ConMsg("   (%.2f) Target: '%s', Input: '%s', Parameter '%s'. Activator: '%s', Caller '%s'.  \n",
           double(pe->m_flFireTime), pe->m_iTarget ? pe->m_iTarget : "",
           pe->m_iTargetInput ? pe->m_iTargetInput : "", pe->m_VariantValue.String(),
           DebugNameOrNone(pe->m_pActivator.Get()), DebugNameOrNone(pe->m_pCaller.Get()));
  }
  ConMsg("Finished dump.\n");
}

void ServiceEventQueue() { g_EventQueue.ServiceEvents(); }
