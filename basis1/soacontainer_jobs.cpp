// Running the structure-of-arrays container's row chunks: one after another
// for small grids, shared out on the thread pool for large ones.
#include "basis1/soacontainer.h"

#include "basis0/dbg.h"
#include "mstdlib/jobthread.h"

#include <algorithm>
#include <atomic>

SOARowChunks SOAPlanRowChunks(int rows) {
  if (rows <= 0)
    return {1, 0};
  const int rowsPerChunk = std::max(1, rows / 32);
  return {rowsPerChunk, (rows + rowsPerChunk - 1) / rowsPerChunk};
}

namespace {

// The queue of chunks. Every participant (the calling thread and any pool
// workers) takes the next chunk through one atomic counter until none is
// left; chunks cover disjoint rows, so they need no other locking.
class CRowChunkQueue {
public:
  CRowChunkQueue(int rows, void (*fn)(void *, int, int), void *context)
      : m_plan(SOAPlanRowChunks(rows)), m_nRows(rows), m_fn(fn), m_pContext(context) {}

  int ChunkCount() const { return m_plan.count; }

  void Drain() {
    for (;;) {
      const int chunk = m_nextChunk.fetch_add(1, std::memory_order_relaxed);
      if (chunk >= m_plan.count)
        return;
      const int first = chunk * m_plan.rowsPerChunk;
      m_fn(m_pContext, first, std::min(m_nRows, first + m_plan.rowsPerChunk));
    }
  }

private:
  SOARowChunks m_plan;
  int m_nRows;
  void (*m_fn)(void *, int, int);
  void *m_pContext;
  std::atomic<int> m_nextChunk{0};
};

} // namespace

void CSOAContainer::ForEachRowChunk(void (*fn)(void *, int, int), void *context) const {
  if (!m_bParallel) {
    fn(context, 0, m_nRows);
    return;
  }
  CRowChunkQueue queue(m_nRows, fn, context);
  IThreadPool *pool = g_pThreadPool;
  const int participants = std::min(pool ? pool->NumThreads() : 0, queue.ChunkCount());
  if (participants <= 1) {
    queue.Drain();
    return;
  }

  // The calling thread is one participant; the others are pool jobs.
  CJob *jobs[MAX_POOL_THREADS];
  const int jobCount = std::min(participants - 1, int(MAX_POOL_THREADS));
  for (int i = 0; i < jobCount; ++i)
    jobs[i] = pool->QueueCall([&queue] { queue.Drain(); });
  queue.Drain();
  // Jobs no thread has taken yet find the queue empty: run them here rather
  // than wait for a thread that may be busy (even waiting on us).
  for (int i = 0; i < jobCount; ++i)
    jobs[i]->Execute();
  pool->YieldWait(jobs, jobCount);
  for (int i = 0; i < jobCount; ++i)
    jobs[i]->Release();
}
