// basis0's threads and locks under several threads at once. Nothing here
// waits for real time: threads meet through events and joins.
#include "basis0/threadtools.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

// Runs body(i) on n std::threads at once and joins them.
template <typename F> void RunOnThreads(int n, F body) {
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back(body, i);
  for (std::thread &t : threads)
    t.join();
}

TEST(SimpleThread, RunsJoinsAndReportsItsExitCode) {
  static int s_value;
  s_value = 0;
  int param = 5;
  ThreadHandle_t thread = CreateSimpleThread(
      [](void *param) -> unsigned {
        s_value = *static_cast<int *>(param);
        return ThreadInMainThread() ? 1u : 77u;
      },
      &param);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(ThreadJoin(thread));
  EXPECT_TRUE(ThreadJoin(thread, 0)); // joining twice is harmless
  unsigned code = 0;
  EXPECT_TRUE(ThreadGetExitCode(thread, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_EQ(s_value, 5);
  ReleaseThreadHandle(thread);
}

TEST(SimpleThread, HandleMayBeReleasedWhileTheThreadRuns) {
  struct Shared {
    CThreadEvent go, done;
  };
  auto *shared = new Shared;
  ThreadHandle_t thread = CreateSimpleThread(
      [](void *param) -> unsigned {
        auto *s = static_cast<Shared *>(param);
        s->go.Wait();
        s->done.Set();
        return 0;
      },
      shared, 64 * 1024);
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(ThreadJoin(thread, 0));
  EXPECT_FALSE(ThreadGetExitCode(thread, nullptr));
  ReleaseThreadHandle(thread);
  shared->go.Set();
  EXPECT_TRUE(shared->done.Wait());
  delete shared; // Set is the thread's last touch, and it is done once Wait returns
}

TEST(ThreadIdentity, MainThreadAndSmallIndices) {
  EXPECT_TRUE(ThreadInMainThread());
  EXPECT_EQ(ThreadGetCurrentId(), ThreadGetMainThreadId());
  EXPECT_EQ(int(g_nThreadID), 0);

  constexpr int kThreads = 8;
  CThreadManualEvent allHaveIndex;
  std::atomic<int> ready{0};
  std::vector<int> indices(kThreads);
  std::vector<ThreadId_t> ids(kThreads);
  RunOnThreads(kThreads, [&](int i) {
    EXPECT_FALSE(ThreadInMainThread());
    indices[i] = g_nThreadID;
    ids[i] = ThreadGetCurrentId();
    EXPECT_EQ(int(g_nThreadID), indices[i]); // stable within a thread
    if (++ready == kThreads)
      allHaveIndex.Set();
    allHaveIndex.Wait(); // all alive at once, so all indices differ
  });
  std::set<int> distinct(indices.begin(), indices.end());
  EXPECT_EQ(distinct.size(), size_t(kThreads));
  for (int index : indices) {
    EXPECT_GE(index, 1);
    EXPECT_LT(index, MAX_THREADS_SUPPORTED);
  }
  EXPECT_EQ(std::set<ThreadId_t>(ids.begin(), ids.end()).size(), size_t(kThreads));

  // Indices of ended threads are free again: many short-lived threads in a
  // row never run out.
  for (int round = 0; round < 3 * MAX_THREADS_SUPPORTED; ++round)
    std::thread([] { EXPECT_GE(int(g_nThreadID), 1); }).join();
}

TEST(ThreadMutex, RecursiveTryLockAndExclusion) {
  CThreadMutex mutex;
  mutex.Lock();
  EXPECT_TRUE(mutex.TryLock()); // recursive
  EXPECT_EQ(mutex.GetDepth(), 2);
  EXPECT_TRUE(mutex.AssertOwnedByCurrentThread());
  std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join();
  mutex.Unlock();
  std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join();
  mutex.Unlock();
  EXPECT_EQ(mutex.GetOwnerId(), 0u);
  std::thread([&] {
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
  }).join();

  int counter = 0;
  RunOnThreads(4, [&](int) {
    for (int i = 0; i < 5000; ++i) {
      AUTO_LOCK(mutex);
      ++counter;
    }
  });
  EXPECT_EQ(counter, 20000);
}

TEST(ThreadFastMutex, RecursiveAndExclusive) {
  CThreadFastMutex mutex;
  mutex.Lock();
  mutex.Lock();
  EXPECT_EQ(mutex.GetDepth(), 2);
  std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join();
  mutex.Unlock();
  mutex.Unlock();
  EXPECT_EQ(mutex.GetOwnerId(), 0u);

  int counter = 0;
  RunOnThreads(4, [&](int) {
    for (int i = 0; i < 5000; ++i) {
      CAutoLockT<CThreadFastMutex> lock(mutex);
      ++counter;
    }
  });
  EXPECT_EQ(counter, 20000);
}

TEST(ThreadSpinRWLock, ReadersShareWritersExclude) {
  CThreadSpinRWLock lock;
  lock.LockForRead();
  lock.LockForRead();
  EXPECT_EQ(lock.GetReaderCount(), 2);
  EXPECT_FALSE(lock.TryLockForWrite());
  lock.UnlockRead();
  lock.UnlockRead();
  ASSERT_TRUE(lock.TryLockForWrite());
  EXPECT_EQ(lock.GetWriterId(), ThreadGetCurrentId());
  EXPECT_FALSE(lock.TryLockForRead());
  lock.UnlockWrite();

  // Writers keep a == b; readers must never see them differ.
  int a = 0, b = 0;
  std::atomic<int> torn{0};
  RunOnThreads(4, [&](int t) {
    for (int i = 0; i < 3000; ++i) {
      if (t % 2) {
        lock.LockForWrite();
        ++a;
        ++b;
        lock.UnlockWrite();
      } else {
        lock.LockForRead();
        if (a != b)
          ++torn;
        lock.UnlockRead();
      }
    }
  });
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(a, 6000);
}

TEST(ThreadEvent, AutoAndManualReset) {
  struct Case {
    bool manual;
    bool setAfterFirstWait;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    CThreadEvent event(c.manual);
    EXPECT_FALSE(event.Check());
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_EQ(event.Check(), c.setAfterFirstWait) << c.manual;
    event.Reset();
    EXPECT_FALSE(event.Check());
  }
}

TEST(ThreadEvent, ManualEventReleasesEveryWaiterAutoEventOne) {
  CThreadManualEvent gate;
  std::atomic<int> through{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      gate.Wait();
      ++through;
    });
  gate.Set();
  for (std::thread &t : waiters)
    t.join();
  EXPECT_EQ(through.load(), 4);

  // Each Set of an auto-reset event lets exactly one waiter through.
  CThreadEvent turnstile;
  CThreadEvent passed;
  std::atomic<int> count{0};
  std::vector<std::thread> queue;
  for (int i = 0; i < 3; ++i)
    queue.emplace_back([&] {
      turnstile.Wait();
      ++count;
      passed.Set();
    });
  for (int i = 1; i <= 3; ++i) {
    turnstile.Set();
    EXPECT_TRUE(passed.Wait());
    EXPECT_EQ(count.load(), i);
  }
  for (std::thread &t : queue)
    t.join();
}

class CTestThread : public CThread {
public:
  bool m_initResult = true;
  CThread *m_seenSelf = nullptr;
  bool m_ran = false;

protected:
  bool Init() override { return m_initResult; }
  int Run() override {
    m_seenSelf = GetCurrentCThread();
    m_ran = true;
    return 42;
  }
};

TEST(ThreadObject, StartRunJoinAndFailedInit) {
  CTestThread thread;
  thread.SetName("TestThread");
  EXPECT_STREQ(thread.GetName(), "TestThread");
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Join());
  EXPECT_FALSE(thread.IsAlive());
  EXPECT_EQ(thread.GetResult(), 42);
  EXPECT_EQ(thread.m_seenSelf, &thread);
  EXPECT_NE(thread.GetThreadId(), ThreadGetCurrentId());
  EXPECT_EQ(CThread::GetCurrentCThread(), nullptr);

  // A second start after the first ended runs again.
  thread.m_ran = false;
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.Join());
  EXPECT_TRUE(thread.m_ran);

  CTestThread refused;
  refused.m_initResult = false;
  EXPECT_FALSE(refused.Start());
  EXPECT_FALSE(refused.m_ran);
}

TEST(ThreadLocal, EachThreadSeesItsOwnValue) {
  CThreadLocalInt<int> value;
  CThreadLocalPtr<char> ptr;
  char c = 'x';
  value = 5;
  ptr = &c;
  ++value;
  std::thread([&] {
    EXPECT_EQ(int(value), 0);
    EXPECT_TRUE(!ptr);
    value = 9;
  }).join();
  EXPECT_EQ(int(value), 6);
  EXPECT_EQ(static_cast<char *>(ptr), &c);
}

TEST(Interlocked, WordOperationsTable) {
  int32 v32 = 10;
  EXPECT_EQ(ThreadInterlockedIncrement(&v32), 11);
  EXPECT_EQ(ThreadInterlockedDecrement(&v32), 10);
  EXPECT_EQ(ThreadInterlockedExchangeAdd(&v32, 5), 10);
  EXPECT_EQ(ThreadInterlockedExchange(&v32, 3), 15);
  EXPECT_EQ(ThreadInterlockedCompareExchange(&v32, 8, 4), 3); // no match: unchanged
  EXPECT_TRUE(ThreadInterlockedAssignIf(&v32, 8, 3));
  EXPECT_EQ(v32, 8);

  int64 v64 = int64(1) << 40;
  EXPECT_EQ(ThreadInterlockedIncrement64(&v64), (int64(1) << 40) + 1);
  EXPECT_FALSE(ThreadInterlockedAssignIf64(&v64, 0, 0));
  EXPECT_EQ(ThreadInterlockedCompareExchange64(&v64, 7, (int64(1) << 40) + 1), (int64(1) << 40) + 1);
  EXPECT_EQ(v64, 7);

  int dummy;
  void *p = nullptr;
  EXPECT_TRUE(ThreadInterlockedAssignPointerIf(&p, &dummy, nullptr));
  EXPECT_EQ(ThreadInterlockedExchangePointer(&p, nullptr), &dummy);

  alignas(16) int128 wide = (int128(3) << 64) | 4;
  int128 wanted = (int128(5) << 64) | 6;
  EXPECT_FALSE(ThreadInterlockedAssignIf128(&wide, wanted, 4));
  EXPECT_TRUE(ThreadInterlockedAssignIf128(&wide, wanted, (int128(3) << 64) | 4));
  EXPECT_EQ(ThreadInterlockedCompareExchange128(&wide, 0, 1), wanted);
}

TEST(Interlocked, WideCompareAndSwapUnderContention) {
  // Both halves move together; a torn 16-byte swap would split them.
  alignas(16) int128 pair = 0;
  RunOnThreads(4, [&](int) {
    for (int i = 0; i < 5000; ++i) {
      for (;;) {
        int128 old = pair;
        uint64 lo = uint64(old), hi = uint64(old >> 64);
        int128 next = (int128(hi + 1) << 64) | (lo + 1);
        if (ThreadInterlockedAssignIf128(&pair, next, old))
          break;
      }
    }
  });
  EXPECT_EQ(uint64(pair), 20000u);
  EXPECT_EQ(uint64(pair >> 64), 20000u);

  CInterlockedInt counter;
  RunOnThreads(4, [&](int) {
    for (int i = 0; i < 5000; ++i)
      ++counter;
  });
  EXPECT_EQ(int(counter), 20000);
  EXPECT_TRUE(counter.AssignIf(20000, 1));
  EXPECT_EQ(--counter, 0);
}

TEST(CPUInformation, PlausibleForThisMachine) {
  const CPUInformation &pi = GetCPUInformation();
  EXPECT_EQ(pi.m_Size, int(sizeof(CPUInformation)));
  EXPECT_GE(pi.m_nLogicalProcessors, 1);
  EXPECT_GE(pi.m_nPhysicalProcessors, 1);
  EXPECT_LE(pi.m_nPhysicalProcessors, pi.m_nLogicalProcessors);
  // x86-64 guarantees these; the lock-free list needs cmpxchg16b.
  EXPECT_TRUE(pi.m_bSSE && pi.m_bSSE2 && pi.m_bRDTSC);
  EXPECT_TRUE(pi.m_bCX16);
  EXPECT_GT(pi.m_Speed, 0u);
  EXPECT_EQ(strlen(pi.m_szProcessorID), 12u);
  EXPECT_EQ(&GetCPUInformation(), &pi);
}

} // namespace
