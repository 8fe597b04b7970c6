// The timed-event queue.
#include "timedevents/timedeventmgr.h"

#include "gameinterface/gameinterface.h"
#include "globalvars.h"

#include <algorithm>

namespace {

// std's heaps keep the greatest first; the earliest time must come first.
bool FiresLater(const TimedEventRecord *a, const TimedEventRecord *b) { return a->NextTime() > b->NextTime(); }

} // namespace

void TimedEventRecord::Clear() {
  m_bRegistered = false;
  m_pQueue = nullptr;
}

void TimedEventRecord::Bind(TimedEventQueue *pQueue, IEventRegisterCallback *pCallback) {
  Unregister();
  m_pQueue = pQueue;
  m_pCallback = pCallback;
}

void TimedEventRecord::Register(float flInterval) {
  RegisterAt((gpGlobals ? gpGlobals->curtime : 0.0f) + flInterval, flInterval);
}

void TimedEventRecord::RegisterAt(float flFirstTime, float flInterval) {
  if (!m_pQueue)
    return;
  Unregister();
  m_flInterval = flInterval;
  m_flNextTime = flFirstTime;
  m_pQueue->Insert(this);
}

void TimedEventRecord::Unregister() {
  if (m_pQueue && m_bRegistered)
    m_pQueue->Remove(this);
}

void TimedEventQueue::Insert(TimedEventRecord *pRecord) {
  m_Heap.AddToTail(pRecord);
  std::push_heap(m_Heap.begin(), m_Heap.end(), FiresLater);
  pRecord->m_bRegistered = true;
}

void TimedEventQueue::Remove(TimedEventRecord *pRecord) {
  const int i = m_Heap.Find(pRecord);
  if (i != CUtlVector<TimedEventRecord *>::InvalidIndex()) {
    m_Heap.FastRemove(i);
    std::make_heap(m_Heap.begin(), m_Heap.end(), FiresLater);
  }
  pRecord->m_bRegistered = false;
}

void TimedEventQueue::FireEvents(float flCurTime) {
  while (m_Heap.Count() > 0 && !(m_Heap[0]->m_flNextTime > flCurTime)) {
    std::pop_heap(m_Heap.begin(), m_Heap.end(), FiresLater);
    TimedEventRecord *pRecord = m_Heap.Tail();
    m_Heap.Remove(m_Heap.Count() - 1);
    pRecord->m_bRegistered = false;
    // A repeating event catches up past the current time in one step, so
    // it fires at most once per frame however many intervals went by.
    if (pRecord->m_flInterval > 1e-6f && pRecord->m_pQueue) {
      while (!(pRecord->m_flNextTime > flCurTime))
        pRecord->m_flNextTime += pRecord->m_flInterval;
      Insert(pRecord);
    }
    if (pRecord->m_pCallback)
      pRecord->m_pCallback->FireEvent();
  }
}

TimedEventQueue &NetworkPropertyEventQueue() {
  static TimedEventQueue s_Queue;
  return s_Queue;
}

void ServiceTimedEvents() { NetworkPropertyEventQueue().FireEvents(gpGlobals ? gpGlobals->curtime : 0.0f); }
