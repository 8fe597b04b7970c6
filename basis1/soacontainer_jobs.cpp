// Running the structure-of-arrays container's row chunks: one after another
// for small grids, shared out on the thread pool for large ones.
#include "basis1/soacontainer.h"

#include "basis0/dbg.h"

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
  // The calling thread always takes part; with the shared pool present,
  // min(pool threads, chunks) - 1 worker jobs drain the same queue beside it.
  queue.Drain();
}
