// The thread pool: one queue per priority under one mutex, worker threads
// that take the oldest job of the highest priority, and waits that run a job
// themselves when no worker has taken it yet. A queue entry may be stale (a
// waiter ran the job first); the job's claim makes the worker skip it.
#include "job_local.h"

#include "basis0/dbg.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

class CThreadPool;

namespace {

thread_local const CThreadPool *t_currentPool = nullptr;

struct WorkerStart {
  CThreadPool *pool;
  int index;
};

// Milliseconds left until the deadline, for waits made of several steps.
class CDeadline {
public:
  explicit CDeadline(unsigned timeoutMs)
      : m_infinite(timeoutMs == TT_INFINITE),
        m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(m_infinite ? 0 : timeoutMs)) {}
  unsigned Remaining() const {
    if (m_infinite)
      return TT_INFINITE;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return left.count() > 0 ? unsigned(left.count()) : 0;
  }

private:
  bool m_infinite;
  std::chrono::steady_clock::time_point m_end;
};

} // namespace

class CThreadPool final : public IThreadPool {
public:
  ~CThreadPool() { Stop(TT_INFINITE); }

  bool Start(const ThreadPoolStartParams_t &params) override {
    std::lock_guard lock(m_mutex);
    if (!m_threads.empty())
      return true;
    int count = params.nThreads;
    if (count < 0)
      count = std::max(GetCPUInformation().m_nLogicalProcessors - 1, params.nThreadsMin);
    count = std::clamp(count, 0, MAX_POOL_THREADS);
    snprintf(m_name, sizeof(m_name), "%s", params.pszName ? params.pszName : "ThreadPool");
    unsigned stack = params.nStackSize > 0 ? unsigned(params.nStackSize) : 0;
    for (int i = 0; i < count; ++i) {
      auto *start = new WorkerStart{this, i};
      ThreadHandle_t thread = CreateSimpleThread(WorkerEntry, start, stack);
      if (!thread) {
        delete start;
        break;
      }
      m_threads.push_back(thread);
    }
    m_numThreads.store(int(m_threads.size()));
    // Jobs queued while the pool had no threads are waiting.
    m_workCond.notify_all();
    return int(m_threads.size()) == count;
  }

  bool Start(int nThreads, int nStackSize, const char *pszName) override {
    ThreadPoolStartParams_t params;
    params.nThreads = nThreads;
    params.nStackSize = nStackSize;
    params.pszName = pszName;
    return Start(params);
  }

  bool Stop(unsigned timeoutMs) override {
    AssertMsg(!IsPoolThread(), "a pool cannot stop itself from one of its jobs");
    {
      std::lock_guard lock(m_mutex);
      if (m_threads.empty())
        return true;
      m_stopping = true;
    }
    m_workCond.notify_all();
    CDeadline deadline(timeoutMs);
    // Only this caller removes threads; the workers never touch the list.
    while (!m_threads.empty()) {
      if (!ThreadJoin(m_threads.back(), deadline.Remaining()))
        return false;
      ReleaseThreadHandle(m_threads.back());
      std::lock_guard lock(m_mutex);
      m_threads.pop_back();
      m_numThreads.store(int(m_threads.size()));
    }
    std::lock_guard lock(m_mutex);
    m_stopping = false;
    return true;
  }

  int NumThreads() const override { return m_numThreads.load(); }
  int NumIdleThreads() const override { return m_idle.load(); }
  int NumPendingJobs() const override {
    std::lock_guard lock(m_mutex);
    return m_pending;
  }

  void AddJob(CJob *job) override {
    Assert(job);
    AssertMsg(job->GetStatus() != JOB_STATUS_INPROGRESS, "a running job cannot be added again");
    job->MarkQueued();
    job->AddRef(); // the pool's, dropped once the job ran
    {
      std::unique_lock lock(m_mutex);
      bool queue = !m_stopping && (!m_threads.empty() || (job->GetFlags() & JF_QUEUE));
      if (queue) {
        m_queues[QueueIndex(job->GetPriority())].push_back(job);
        ++m_pending;
        lock.unlock();
        m_workCond.notify_one();
        return;
      }
    }
    job->Execute();
    job->Release();
  }

  CJob *QueueCall(std::function<void()> fn, JobPriority_t priority) override {
    CJob *job = new CFunctionJob(std::move(fn), priority);
    AddJob(job);
    return job;
  }

  void AddCall(std::function<void()> fn, JobPriority_t priority) override {
    QueueCall(std::move(fn), priority)->Release();
  }

  int YieldWait(CJob *const *jobs, int count, bool bWaitAll, unsigned timeoutMs) override {
    CDeadline deadline(timeoutMs);
    if (bWaitAll) {
      for (int i = 0; i < count; ++i) {
        jobs[i]->Execute();
        if (!jobs[i]->WaitForFinish(deadline.Remaining()))
          return -1;
      }
      return count;
    }
    for (;;) {
      uint64 seen = JobFinishedGeneration();
      for (int i = 0; i < count; ++i)
        if (jobs[i]->IsFinished())
          return i;
      for (int i = 0; i < count; ++i) {
        if (jobs[i]->GetStatus() == JOB_STATUS_PENDING) {
          jobs[i]->Execute();
          if (jobs[i]->IsFinished())
            return i;
        }
      }
      if (!JobFinishedWait(seen, deadline.Remaining()))
        return -1;
    }
  }

  bool WaitForIdle(unsigned timeoutMs) override {
    AssertMsg(!IsPoolThread(), "a pool's job cannot wait for the pool to go idle");
    if (!NumThreads())
      ExecuteToPriority(JP_LOW);
    std::unique_lock lock(m_mutex);
    auto idle = [this] { return m_pending == 0 && m_running == 0; };
    if (timeoutMs == TT_INFINITE) {
      m_idleCond.wait(lock, idle);
      return true;
    }
    return m_idleCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
  }

  int ExecuteToPriority(JobPriority_t priority) override {
    int ran = 0;
    while (CJob *job = TakeJob(QueueIndex(priority))) {
      RunTaken(job);
      ++ran;
    }
    return ran;
  }

  bool IsPoolThread() const override { return t_currentPool == this; }

private:
  static int QueueIndex(JobPriority_t priority) { return std::clamp(int(priority), 0, JP_COUNT - 1); }

  // Pops the oldest job of the highest priority at or above the lowest
  // given; null when none. The job then counts as running.
  CJob *TakeJob(int lowest) {
    std::lock_guard lock(m_mutex);
    return TakeJobLocked(lowest);
  }
  CJob *TakeJobLocked(int lowest) {
    for (int q = JP_COUNT - 1; q >= lowest; --q) {
      if (m_queues[q].empty())
        continue;
      CJob *job = m_queues[q].front();
      m_queues[q].pop_front();
      --m_pending;
      ++m_running;
      return job;
    }
    return nullptr;
  }

  void RunTaken(CJob *job) {
    job->Execute();
    job->Release();
    std::lock_guard lock(m_mutex);
    --m_running;
    if (m_pending == 0 && m_running == 0)
      m_idleCond.notify_all();
  }

  static unsigned WorkerEntry(void *param) {
    WorkerStart start = *static_cast<WorkerStart *>(param);
    delete static_cast<WorkerStart *>(param);
    start.pool->WorkerLoop(start.index);
    return 0;
  }

  void WorkerLoop(int index) {
    t_currentPool = this;
    char name[32];
    snprintf(name, sizeof(name), "%s:%d", m_name, index);
    ThreadSetDebugName(nullptr, name);
    for (;;) {
      CJob *job;
      {
        std::unique_lock lock(m_mutex);
        ++m_idle;
        m_workCond.wait(lock, [this] { return m_pending > 0 || m_stopping; });
        --m_idle;
        job = TakeJobLocked(JP_LOW);
        if (!job)
          break; // stopping, and nothing is left to run
      }
      RunTaken(job);
    }
    t_currentPool = nullptr;
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_workCond;
  std::condition_variable m_idleCond;
  std::deque<CJob *> m_queues[JP_COUNT];
  int m_pending = 0; // queue entries
  int m_running = 0; // jobs taken and not yet done
  bool m_stopping = false;
  std::vector<ThreadHandle_t> m_threads;
  std::atomic<int> m_numThreads{0};
  std::atomic<int> m_idle{0};
  char m_name[24] = "ThreadPool";
};

namespace {
// The shared pool lives for the whole process: it is never destroyed, so a
// worker still parked at exit never meets a destroyed pool.
union SharedPool {
  SharedPool() : pool() {}
  ~SharedPool() {}
  CThreadPool pool;
} s_shared;
} // namespace

// An address constant, so the pointer is right before any constructor runs,
// also in a program that holds its own copy of the variable.
IThreadPool *g_pThreadPool = &s_shared.pool;

IThreadPool *CreateNewThreadPool() { return new CThreadPool; }

void DestroyThreadPool(IThreadPool *pool) { delete static_cast<CThreadPool *>(pool); }
