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

#include "client/clientframe.h"
#include "mstdlib/jobthread.h"

#include <atomic>

class CBaseClient;
class CFrameSnapshot;
class ServerClass;
class SendTable;
struct edict_t;

// Packs every valid entity of the snapshot that at least one of the
// clients receives this tick (ppTransmit: each client's transmit bits, from
// the server library's transmit check), in parallel when
// "sv_parallel_packentities" is set; then spends the edicts' change offsets.
void SV_PackTransmittedEntities(int nClients, const CEntityTransmitBits *const *ppTransmit,
                                CFrameSnapshot *pSnapshot);
// Packs one entity into the snapshot, or lets the snapshot share its last
// packed state when nothing changed. Safe on worker threads, one job per
// entity.
void SV_PackEntity(int edictIdx, edict_t *edict, ServerClass *pServerClass, CFrameSnapshot *pSnapshot);
// Single player without networking: hands every valid entity of the
// snapshot straight to the local client through the backdoor; transmit is
// the local client's transmit bits.
void SV_SendEntitiesToLocalBackdoor(CBaseClient *pClient, const CEntityTransmitBits &transmit,
                                    CFrameSnapshot *pSnapshot);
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
