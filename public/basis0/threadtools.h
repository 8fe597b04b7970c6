// basis0's threads, locks, events and thread-local storage. Every object
// here may be shared between threads; each class states what its owner
// alone may do. Waits take milliseconds, TT_INFINITE for no limit.
#pragma once

#include "basis0/interlocked.h"
#include "basis0/platform.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <type_traits>

constexpr unsigned TT_INFINITE = 0xFFFFFFFFu;

// The operating system's id of a thread; never 0, so 0 can mean "nobody".
using ThreadId_t = uint32;
// A thread made by CreateSimpleThread or CThread; null when none.
using ThreadHandle_t = struct CThreadHandleData *;
using ThreadFunc_t = unsigned (*)(void *param);

BASIS0_API ThreadId_t ThreadGetCurrentId();
// The main thread is the one that loaded basis0.
BASIS0_API ThreadId_t ThreadGetMainThreadId();
BASIS0_API bool ThreadInMainThread();
// Sleeps at least the given time; 0 only yields the processor.
BASIS0_API void ThreadSleep(unsigned ms = 0);
inline void ThreadPause() { __builtin_ia32_pause(); }

// Starts fn(param) on a new thread; null when the system refuses. A stack
// size of 0 takes the system default. The handle must be given back with
// ReleaseThreadHandle, joined or not.
BASIS0_API ThreadHandle_t CreateSimpleThread(ThreadFunc_t fn, void *param, unsigned stackSize = 0);
// Waits for the thread to end; true when it has (also when joined before).
BASIS0_API bool ThreadJoin(ThreadHandle_t thread, unsigned timeoutMs = TT_INFINITE);
// The thread's result once it has ended; false while it runs.
BASIS0_API bool ThreadGetExitCode(ThreadHandle_t thread, unsigned *pExitCode);
// Frees the handle; a thread still running goes on alone.
BASIS0_API void ReleaseThreadHandle(ThreadHandle_t thread);
// Names the thread for debuggers (at most 15 characters are kept); null
// names the calling thread.
BASIS0_API void ThreadSetDebugName(ThreadHandle_t thread, const char *name);
// Scheduling hint. Threads of an unprivileged process keep the normal
// priority, so this only records the wish; always true.
BASIS0_API bool ThreadSetPriority(ThreadHandle_t thread, int priority);

// The small index of the calling thread, 0 to MAX_THREADS_SUPPORTED - 1,
// for per-thread slots in shared tables. The main thread has 0; another
// thread takes the lowest free index on first use and frees it when it ends.
// More live users than that is a fatal error.
constexpr int MAX_THREADS_SUPPORTED = 32;
BASIS0_API int ThreadGetSmallIndex();

// g_nThreadID reads as the calling thread's small index.
class CThreadSmallIndex {
public:
  constexpr CThreadSmallIndex() = default;
  operator int() {
    if (m_index < 0)
      m_index = ThreadGetSmallIndex();
    return m_index;
  }

private:
  int m_index = -1;
};
BASIS0_API extern thread_local constinit CThreadSmallIndex g_nThreadID;

// Thread-local storage slots for values that belong to an object rather than
// to the code (a per-thread counter of one container, say).
using TLSIndex_t = uint32;
BASIS0_API TLSIndex_t ThreadLocalAlloc();
BASIS0_API void ThreadLocalFree(TLSIndex_t index);
BASIS0_API void *ThreadLocalGetValue(TLSIndex_t index);
BASIS0_API void ThreadLocalSetValue(TLSIndex_t index, void *value);

// One value per thread, zero until the thread sets it. T is a word or less.
template <typename T> class CThreadLocal {
  static_assert(sizeof(T) <= sizeof(void *), "a thread-local slot holds one word");

public:
  CThreadLocal() : m_index(ThreadLocalAlloc()) {}
  ~CThreadLocal() { ThreadLocalFree(m_index); }
  CThreadLocal(const CThreadLocal &) = delete;
  CThreadLocal &operator=(const CThreadLocal &) = delete;

  T Get() const {
    uintptr_t raw = reinterpret_cast<uintptr_t>(ThreadLocalGetValue(m_index));
    T value;
    __builtin_memcpy(&value, &raw, sizeof(T));
    return value;
  }
  void Set(T value) {
    uintptr_t raw = 0;
    __builtin_memcpy(&raw, &value, sizeof(T));
    ThreadLocalSetValue(m_index, reinterpret_cast<void *>(raw));
  }

private:
  TLSIndex_t m_index;
};

template <typename T = int> class CThreadLocalInt : public CThreadLocal<T> {
public:
  operator T() const { return this->Get(); }
  T operator=(T value) {
    this->Set(value);
    return value;
  }
  T operator++() {
    T value = this->Get() + 1;
    this->Set(value);
    return value;
  }
  T operator--() {
    T value = this->Get() - 1;
    this->Set(value);
    return value;
  }
};

template <typename T> class CThreadLocalPtr : public CThreadLocal<T *> {
public:
  operator T *() const { return this->Get(); }
  T *operator->() const { return this->Get(); }
  T *operator=(T *value) {
    this->Set(value);
    return value;
  }
  bool operator!() const { return !this->Get(); }
};

// A recursive mutex: the owning thread may lock it again and must unlock it
// as often.
class BASIS0_API CThreadMutex {
public:
  CThreadMutex() = default;
  CThreadMutex(const CThreadMutex &) = delete;
  CThreadMutex &operator=(const CThreadMutex &) = delete;

  void Lock();
  void Unlock();
  // Takes the mutex when that needs no wait; true when it did.
  bool TryLock();
  bool AssertOwnedByCurrentThread() const;
  ThreadId_t GetOwnerId() const { return m_ownerId.load(std::memory_order_relaxed); }
  int GetDepth() const { return m_depth; }

private:
  std::recursive_mutex m_mutex;
  std::atomic<ThreadId_t> m_ownerId{0};
  int m_depth = 0;
};

// A recursive spin lock for short critical sections: the owner's thread id
// in one word, taken with a compare-and-swap, and a depth.
class CThreadFastMutex {
public:
  CThreadFastMutex() = default;
  CThreadFastMutex(const CThreadFastMutex &) = delete;
  CThreadFastMutex &operator=(const CThreadFastMutex &) = delete;

  bool TryLock() {
    ThreadId_t self = ThreadGetCurrentId();
    if (m_ownerId.load(std::memory_order_relaxed) == self) {
      ++m_depth;
      return true;
    }
    ThreadId_t expected = 0;
    if (!m_ownerId.compare_exchange_strong(expected, self, std::memory_order_acquire))
      return false;
    m_depth = 1;
    return true;
  }
  void Lock() {
    if (!TryLock())
      LockContended();
  }
  void Unlock() {
    if (--m_depth == 0)
      m_ownerId.store(0, std::memory_order_release);
  }
  bool AssertOwnedByCurrentThread() const { return m_ownerId.load() == ThreadGetCurrentId(); }
  ThreadId_t GetOwnerId() const { return m_ownerId.load(std::memory_order_relaxed); }
  int GetDepth() const { return m_depth; }

private:
  // Spins, then yields, then sleeps until the lock is free.
  BASIS0_API void LockContended();

  std::atomic<ThreadId_t> m_ownerId{0};
  int m_depth = 0;
};

// A read-write spin lock in one 32-bit word: bit 16 while a writer holds it,
// the low 16 bits counting readers; plus the writer's thread id. Not
// recursive, and a writer may not also read.
class CThreadSpinRWLock {
public:
  CThreadSpinRWLock() = default;
  CThreadSpinRWLock(const CThreadSpinRWLock &) = delete;
  CThreadSpinRWLock &operator=(const CThreadSpinRWLock &) = delete;

  bool TryLockForRead() {
    uint32 word = m_lockInfo.load(std::memory_order_relaxed);
    if ((word & WRITER) || (word & READERS) == READERS)
      return false;
    return m_lockInfo.compare_exchange_weak(word, word + 1, std::memory_order_acquire);
  }
  void LockForRead() {
    if (!TryLockForRead())
      LockForReadContended();
  }
  void UnlockRead() { m_lockInfo.fetch_sub(1, std::memory_order_release); }

  bool TryLockForWrite() {
    uint32 expected = 0;
    if (!m_lockInfo.compare_exchange_strong(expected, WRITER, std::memory_order_acquire))
      return false;
    m_writerId.store(ThreadGetCurrentId(), std::memory_order_relaxed);
    return true;
  }
  void LockForWrite() {
    if (!TryLockForWrite())
      LockForWriteContended();
  }
  void UnlockWrite() {
    m_writerId.store(0, std::memory_order_relaxed);
    m_lockInfo.store(0, std::memory_order_release);
  }

  ThreadId_t GetWriterId() const { return m_writerId.load(std::memory_order_relaxed); }
  int GetReaderCount() const { return int(m_lockInfo.load() & READERS); }

private:
  static constexpr uint32 WRITER = 1u << 16;
  static constexpr uint32 READERS = 0xFFFFu;
  BASIS0_API void LockForReadContended();
  BASIS0_API void LockForWriteContended();

  std::atomic<uint32> m_lockInfo{0};
  std::atomic<ThreadId_t> m_writerId{0};
};

// An event: a manual-reset event stays set until Reset and releases every
// waiter; an auto-reset event releases one waiter and clears itself.
class BASIS0_API CThreadEvent {
public:
  explicit CThreadEvent(bool bManualReset = false) : m_manualReset(bManualReset) {}
  CThreadEvent(const CThreadEvent &) = delete;
  CThreadEvent &operator=(const CThreadEvent &) = delete;

  void Set();
  void Reset();
  // True when the event was set within the time (an auto-reset event is
  // then cleared again); a timeout of 0 only looks.
  bool Wait(unsigned timeoutMs = TT_INFINITE);
  bool Check() { return Wait(0); }
  bool IsManualReset() const { return m_manualReset; }

private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  bool m_signalled = false;
  const bool m_manualReset;
};

class CThreadManualEvent : public CThreadEvent {
public:
  CThreadManualEvent() : CThreadEvent(true) {}
};

// Holds a lock for the lifetime of a scope.
template <typename MUTEX> class CAutoLockT {
public:
  explicit CAutoLockT(MUTEX &lock) : m_lock(lock) { m_lock.Lock(); }
  ~CAutoLockT() { m_lock.Unlock(); }
  CAutoLockT(const CAutoLockT &) = delete;
  CAutoLockT &operator=(const CAutoLockT &) = delete;

private:
  MUTEX &m_lock;
};
using CAutoLock = CAutoLockT<CThreadMutex>;

#define AUTO_LOCK_CONCAT2(a, b) a##b
#define AUTO_LOCK_CONCAT(a, b) AUTO_LOCK_CONCAT2(a, b)
#define AUTO_LOCK(mutex)                                                                                     \
  CAutoLockT<std::remove_reference_t<decltype(mutex)>> AUTO_LOCK_CONCAT(autoLock_, __LINE__)(mutex)

// A thread object. Start runs Init on the new thread and returns its answer;
// when Init succeeds the thread goes on with Run, then OnExit. A derived
// class must stop and Join its thread in its own destructor: the base
// destructor only waits for a thread still running.
class BASIS0_API CThread {
public:
  CThread();
  virtual ~CThread();
  CThread(const CThread &) = delete;
  CThread &operator=(const CThread &) = delete;

  const char *GetName() const { return m_name; }
  void SetName(const char *name);

  bool Start(unsigned stackSize = 0);
  bool IsAlive() const;
  // True when the thread has ended (or never started).
  bool Join(unsigned timeoutMs = TT_INFINITE);
  ThreadHandle_t GetThreadHandle() const { return m_handle; }
  ThreadId_t GetThreadId() const { return m_threadId.load(); }
  // Run's result once the thread has ended.
  int GetResult() const { return m_result; }
  bool SetPriority(int priority) { return ThreadSetPriority(m_handle, priority); }

  static void Sleep(unsigned ms) { ThreadSleep(ms); }
  static void Yield() { ThreadSleep(0); }
  // The thread object running the calling thread, or null.
  static CThread *GetCurrentCThread();

protected:
  virtual bool Init() { return true; }
  virtual int Run() = 0;
  virtual void OnExit() {}

private:
  static unsigned ThreadProc(void *param);

  char m_name[32] = {};
  ThreadHandle_t m_handle = nullptr;
  std::atomic<ThreadId_t> m_threadId{0};
  int m_result = 0;
  bool m_initOk = false;
  CThreadEvent m_initDone;
};
