// Mutexes, spin locks and events.
#include "basis0/dbg.h"
#include "basis0/threadtools.h"

#include <chrono>

namespace {

// Waits for a contended spin lock: a short spin with the pause hint, then
// yielding, then 1 ms sleeps so a long hold does not burn a processor.
class CSpinBackoff {
public:
  void Wait() {
    ++m_round;
    if (m_round < 64)
      ThreadPause();
    else if (m_round < 128)
      ThreadSleep(0);
    else
      ThreadSleep(1);
  }

private:
  int m_round = 0;
};

} // namespace

void CThreadMutex::Lock() {
  m_mutex.lock();
  m_ownerId.store(ThreadGetCurrentId(), std::memory_order_relaxed);
  ++m_depth;
}

bool CThreadMutex::TryLock() {
  if (!m_mutex.try_lock())
    return false;
  m_ownerId.store(ThreadGetCurrentId(), std::memory_order_relaxed);
  ++m_depth;
  return true;
}

void CThreadMutex::Unlock() {
  Assert(AssertOwnedByCurrentThread());
  if (--m_depth == 0)
    m_ownerId.store(0, std::memory_order_relaxed);
  m_mutex.unlock();
}

bool CThreadMutex::AssertOwnedByCurrentThread() const {
  return m_ownerId.load(std::memory_order_relaxed) == ThreadGetCurrentId();
}

void CThreadFastMutex::LockContended() {
  CSpinBackoff backoff;
  while (!TryLock())
    backoff.Wait();
}

void CThreadSpinRWLock::LockForReadContended() {
  Assert(GetWriterId() != ThreadGetCurrentId());
  CSpinBackoff backoff;
  while (!TryLockForRead())
    backoff.Wait();
}

void CThreadSpinRWLock::LockForWriteContended() {
  Assert(GetWriterId() != ThreadGetCurrentId());
  CSpinBackoff backoff;
  while (!TryLockForWrite())
    backoff.Wait();
}

void CThreadEvent::Set() {
  // Notifying under the lock lets a waiter destroy the event as soon as its
  // wait returns: by then Set no longer touches it.
  std::lock_guard lock(m_mutex);
  m_signalled = true;
  if (m_manualReset)
    m_cond.notify_all();
  else
    m_cond.notify_one();
}

void CThreadEvent::Reset() {
  std::lock_guard lock(m_mutex);
  m_signalled = false;
}

bool CThreadEvent::Wait(unsigned timeoutMs) {
  std::unique_lock lock(m_mutex);
  auto signalled = [this] { return m_signalled; };
  if (timeoutMs == TT_INFINITE)
    m_cond.wait(lock, signalled);
  else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
    return false;
  if (!m_manualReset)
    m_signalled = false;
  return true;
}
