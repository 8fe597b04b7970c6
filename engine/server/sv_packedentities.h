// Entity packing: once per tick in which snapshots go out, the game server
// takes one frame snapshot, lets the server library decide per client which
// entities it may see, encodes ("packs") each entity that at least one
// client receives, notes which properties changed since the entity was last
// packed, and sends each client its snapshot. In a single-player game the
// local backdoor takes the entities instead (localnetworkbackdoor.h).
//
// Packing runs on the shared thread pool, one entity per job: the snapshot
// manager and the instance baselines guard themselves, and each job touches
// only its own edict. Everything else is main thread.
#pragma once

#include "mstdlib/jobthread.h"

#include <atomic>

class CBaseClient;
class CFrameSnapshot;
class ServerClass;
class SendTable;
struct edict_t;

// The server's clients that receive a snapshot this tick, each with the
// entities it may see (its new frame's transmit bits).
void SV_ComputeClientPacks(int nClients, CBaseClient **ppClients, CFrameSnapshot *pSnapshot);
void SV_PackTransmittedEntities(int nClients, CBaseClient **ppClients, CFrameSnapshot *pSnapshot);
void SV_PackEntity(int edictIdx, edict_t *edict, ServerClass *pServerClass, CFrameSnapshot *pSnapshot);
void SV_SendEntitiesToLocalBackdoor(int nClients, CBaseClient **ppClients, CFrameSnapshot *pSnapshot);
// Debug: warns about every changed property the edict's change offsets
// did not report.
void SV_ValidateChangeInfos(const SendTable *pTable, const edict_t *edict, const int *pChangedProps,
                            int nChangedProps);

// Runs fn on every item, spread over the shared thread pool: one job per
// worker and the calling thread drain one atomic cursor, one item at a
// time, so the order is not fixed. Returns when every item is done.
template <typename T, typename Fn> void RunParallel(T *pItems, int nItems, Fn &&fn) {
  if (nItems <= 0)
    return;
  std::atomic<int> cursor{0};
  auto drain = [&]() {
    for (int i = cursor.fetch_add(1); i < nItems; i = cursor.fetch_add(1))
      fn(pItems[i]);
  };
  int nWorkers = nItems - 1;
  if (!g_pThreadPool || g_pThreadPool->NumThreads() <= 0)
    nWorkers = 0;
  else if (nWorkers > g_pThreadPool->NumThreads())
    nWorkers = g_pThreadPool->NumThreads();
  CJob *jobs[MAX_POOL_THREADS];
  for (int i = 0; i < nWorkers; ++i)
    jobs[i] = g_pThreadPool->QueueCall(drain, JP_HIGH);
  drain();
  if (nWorkers > 0)
    g_pThreadPool->YieldWait(jobs, nWorkers);
  for (int i = 0; i < nWorkers; ++i)
    jobs[i]->Release();
}
