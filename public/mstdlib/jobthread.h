// mstdlib's thread pools and the jobs they run. A job is a reference-counted
// object with a priority, a status and a manual-reset completion event; a
// pool runs queued jobs on its worker threads, highest priority first and in
// order within a priority. Any thread may add jobs and wait for them.
//
// The shared pool g_pThreadPool exists from load on but has no threads until
// someone starts it (the engine does at start-up). A pool without threads
// runs an added job at once on the adding thread, unless the job carries
// JF_QUEUE; then it waits until a thread runs it (Execute, ExecuteToPriority
// or a later Start).
#pragma once

#include "basis0/threadtools.h"
#include "mstdlib/mstdlib.h"

#include <climits>
#include <functional>
#include <utility>

enum JobPriority_t : uint8 { JP_LOW = 0, JP_NORMAL = 1, JP_HIGH = 2 };
constexpr int JP_COUNT = 3;

// A job's status. DoExecute returns JOB_OK or another value of its own (0 or
// more) for success, a negative JobStatus_t for failure; the status then
// holds that result.
enum JobStatus_t : int32 {
  JOB_OK = 0,
  JOB_FAIL = -1,
  JOB_STATUS_PENDING = -2,    // queued, or waiting to be run
  JOB_STATUS_INPROGRESS = -3, // a thread runs it now
  JOB_STATUS_ABORTED = -4,    // will never run
  JOB_STATUS_UNSERVICED = -5, // made, never added or run
};

// Job flags.
enum : uint8 {
  JF_IO = 0x01,    // the job blocks on input or output (no separate threads for these yet)
  JF_QUEUE = 0x08, // queue it even in a pool without threads
};

class IThreadPool;

class MSTDLIB_API CJob {
public:
  explicit CJob(JobPriority_t priority = JP_NORMAL);
  CJob(const CJob &) = delete;
  CJob &operator=(const CJob &) = delete;

  int AddRef();
  // Drops one reference; the job deletes itself at zero. Returns the count left.
  int Release();

  JobStatus_t GetStatus() const { return JobStatus_t(m_status.load()); }
  void SetStatus(JobStatus_t status) { m_status.store(status); }
  uint8 GetFlags() const { return m_flags; }
  void SetFlags(uint8 flags) { m_flags = flags; }
  JobPriority_t GetPriority() const { return m_priority; }
  void SetPriority(JobPriority_t priority) { m_priority = priority; }

  // Ran (with any result) or was aborted.
  bool IsFinished() const;
  // Runs the job now on the calling thread unless it finished or another
  // thread runs it already; returns the status either way (in progress when
  // another thread has it).
  JobStatus_t Execute();
  // A job that has not started never runs: it becomes aborted and finished.
  // Returns the status it ends with.
  JobStatus_t Abort();
  // True when the job finished within the time. Only waits; it never runs
  // the job on the calling thread (Execute does).
  bool WaitForFinish(unsigned timeoutMs = TT_INFINITE);
  bool WaitForFinishAndRelease(unsigned timeoutMs = TT_INFINITE);

  virtual const char *Describe() const { return "job"; }

protected:
  virtual ~CJob();
  virtual JobStatus_t DoExecute() = 0;
  // Called instead of DoExecute when a job is aborted before it ran.
  virtual void DoAbort() {}

private:
  friend class CThreadPool;
  // Claims a job that has not started; true when this caller may run it.
  bool TryClaim();
  void Finish(int32 status);
  // Pending again, its completion event cleared, before the pool queues it.
  void MarkQueued();

  std::atomic<int> m_refCount{1};
  std::atomic<int32> m_status{JOB_STATUS_UNSERVICED};
  uint8 m_flags = 0;
  JobPriority_t m_priority;
  CThreadManualEvent m_complete;
};

// A job that calls a function object.
class CFunctionJob : public CJob {
public:
  explicit CFunctionJob(std::function<void()> fn, JobPriority_t priority = JP_NORMAL)
      : CJob(priority), m_fn(std::move(fn)) {}
  const char *Describe() const override { return "function call"; }

protected:
  JobStatus_t DoExecute() override {
    m_fn();
    return JOB_OK;
  }

private:
  std::function<void()> m_fn;
};

struct ThreadPoolStartParams_t {
  // -1: one thread per logical processor less one for the calling thread.
  int nThreads = -1;
  // The fewest threads the default count may give.
  int nThreadsMin = 1;
  // Stack bytes per thread; -1 or 0 for the system default.
  int nStackSize = -1;
  // Scheduling wish; INT16_MIN for none. Unprivileged threads keep the default.
  int iThreadPriority = INT16_MIN;
  bool bIOThreads = false;
  bool bUseAffinityTable = false;
  // Names the threads "<name>:<index>"; "ThreadPool" when null.
  const char *pszName = nullptr;
};

// At most this many threads per pool, so that every thread keeps a small
// thread index (g_nThreadID) with room for the engine's own threads.
constexpr int MAX_POOL_THREADS = 16;

class IThreadPool {
public:
  // Starts the threads. A pool that runs already keeps its threads; true.
  virtual bool Start(const ThreadPoolStartParams_t &params = ThreadPoolStartParams_t()) = 0;
  virtual bool Start(int nThreads, int nStackSize, const char *pszName) = 0;
  // Lets the threads finish every queued job, then ends them. False when
  // they did not end within the time (call again to wait longer).
  virtual bool Stop(unsigned timeoutMs = TT_INFINITE) = 0;

  virtual int NumThreads() const = 0;
  virtual int NumIdleThreads() const = 0;
  // Jobs queued and not yet taken by a thread.
  virtual int NumPendingJobs() const = 0;

  // Queues the job (the pool holds its own reference until the job ran).
  virtual void AddJob(CJob *job) = 0;
  // Queues a call; returns its job with a reference for the caller, who
  // must Release it.
  virtual CJob *QueueCall(std::function<void()> fn, JobPriority_t priority = JP_NORMAL) = 0;
  // Queues a call nobody waits for.
  virtual void AddCall(std::function<void()> fn, JobPriority_t priority = JP_NORMAL) = 0;

  // Waits until all (or, without bWaitAll, one) of the jobs finished. Returns
  // the number finished, or the index of the first finished job when not
  // waiting for all; -1 when the time ran out first.
  virtual int YieldWait(CJob *const *jobs, int count, bool bWaitAll = true,
                        unsigned timeoutMs = TT_INFINITE) = 0;
  // Waits until no job is queued or running in this pool; false on timeout.
  // Never call it from one of the pool's own jobs.
  virtual bool WaitForIdle(unsigned timeoutMs = TT_INFINITE) = 0;
  // Runs every queued job of at least this priority on the calling thread;
  // returns how many ran.
  virtual int ExecuteToPriority(JobPriority_t priority) = 0;

  // True when the calling thread is one of this pool's threads.
  virtual bool IsPoolThread() const = 0;

protected:
  ~IThreadPool() = default;
};

// The shared pool of the process; the pointer never changes.
MSTDLIB_API extern IThreadPool *g_pThreadPool;
MSTDLIB_API IThreadPool *CreateNewThreadPool();
// Stops the pool (waiting without limit) and frees it.
MSTDLIB_API void DestroyThreadPool(IThreadPool *pool);

// The pool's self-test: runs many jobs of mixed priority on a pool of its
// own and checks that each ran once. True when all did; prints what failed.
MSTDLIB_API bool RunThreadPoolTests();
