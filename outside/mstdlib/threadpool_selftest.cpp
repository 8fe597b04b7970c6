// The pool's self-test, run by the launcher and the engine on request: many
// small jobs of every priority on a pool of its own, each of which must run
// exactly once, then the same through waits that help with the work.
#include "mstdlib/jobthread.h"

#include "basis0/dbg.h"

#include <atomic>
#include <vector>

namespace {

constexpr int kJobCount = 2000;

bool CheckRunsOnce(const std::vector<std::atomic<int>> &runs, const char *what) {
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].load() != 1) {
      Warning("Thread pool test: %s: job %zu ran %d times\n", what, i, runs[i].load());
      return false;
    }
  }
  return true;
}

bool RunBatch(IThreadPool *pool, bool helpWithWait) {
  std::vector<std::atomic<int>> runs(kJobCount);
  std::vector<CJob *> jobs;
  jobs.reserve(kJobCount);
  for (int i = 0; i < kJobCount; ++i)
    jobs.push_back(pool->QueueCall([&runs, i] { runs[i].fetch_add(1); }, JobPriority_t(i % JP_COUNT)));
  bool ok;
  if (helpWithWait) {
    ok = pool->YieldWait(jobs.data(), int(jobs.size())) == kJobCount;
  } else {
    ok = pool->WaitForIdle();
    for (CJob *job : jobs)
      ok = ok && job->IsFinished() && job->GetStatus() == JOB_OK;
  }
  for (CJob *job : jobs)
    job->Release();
  if (!ok)
    Warning("Thread pool test: %s did not finish every job\n", helpWithWait ? "YieldWait" : "WaitForIdle");
  return ok && CheckRunsOnce(runs, helpWithWait ? "YieldWait" : "WaitForIdle");
}

} // namespace

bool RunThreadPoolTests() {
  IThreadPool *pool = CreateNewThreadPool();
  ThreadPoolStartParams_t params;
  params.nThreads = 4;
  params.pszName = "PoolTest";
  bool ok = pool->Start(params) && pool->NumThreads() == 4;
  ok = RunBatch(pool, false) && ok;
  ok = RunBatch(pool, true) && ok;
  ok = pool->Stop() && ok;
  // Without threads the jobs run on the adding thread.
  ok = RunBatch(pool, true) && ok;
  DestroyThreadPool(pool);
  Msg("Thread pool tests %s\n", ok ? "passed" : "FAILED");
  return ok;
}
