#include "querycache/querycache.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "gameinterface/gameinterface.h"
#include "seams/querycache_seam.h"
#include "util/util_trace.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "globalvars.h"
#include "mstdlib/jobthread.h"
#include "trace.h"

#include <algorithm>
#include <atomic>

namespace {

ConVar sv_disable_querycache("sv_disable_querycache", "0", FCVAR_NOCONSOLE | FCVAR_REPLICATED | FCVAR_CHEAT,
                             "debug - disable trace query cache");

CachedLineQuery s_QCacheEntries[SIZE_DISCRETE_QUERY_CACHE];
CachedLineQuery *s_HashTable[HASH_TABLE_SIZE];
CachedLineQuery *s_pFreeList = nullptr;

// Incremented by the refresh workers without a lock: statistics only.
int s_nNumQueries = 0;
int s_nNumMisses = 0;
int s_nSuccessfulSpeculations = 0;
int s_nWastedSpeculations = 0;

struct QueryCacheUpdateRecord_t {
  int m_nStartHashIndex;
  int m_nNumHashIndicesToCheck;
  CachedLineQuery *m_pEntriesToDelete;
  CachedLineQuery *m_pLastEntryToDelete;
};

void UnlinkFromBucket(CachedLineQuery *pQuery) {
  if (pQuery->m_pPrev)
    pQuery->m_pPrev->m_pNext = pQuery->m_pNext;
  else
    s_HashTable[pQuery->m_nHashIdx] = pQuery->m_pNext;
  if (pQuery->m_pNext)
    pQuery->m_pNext->m_pPrev = pQuery->m_pPrev;
  pQuery->m_bInTable = 0;
}

// Onto the item's own released list; the free list is the main thread's.
void Release(QueryCacheUpdateRecord_t &item, CachedLineQuery *pQuery) {
  pQuery->m_pPrev = nullptr;
  pQuery->m_pNext = item.m_pEntriesToDelete;
  if (item.m_pEntriesToDelete)
    item.m_pEntriesToDelete->m_pPrev = pQuery;
  else
    item.m_pLastEntryToDelete = pQuery;
  item.m_pEntriesToDelete = pQuery;
}

CBaseEntity *Resolve(const CBaseHandle &handle) {
  return handle.IsValid() ? ToBaseEntity(gEntList.LookupEntity(handle)) : nullptr;
}

// False when an entity of the record is gone: the record is then released.
bool Refresh(QueryCacheUpdateRecord_t &item, CachedLineQuery *pQuery) {
  for (int i = 0; i < pQuery->m_nNumValidPoints; ++i) {
    CBaseEntity *pEntity = Resolve(pQuery->m_EntityHandles[i]);
    if (!pEntity) {
      UnlinkFromBucket(pQuery);
      Release(item, pQuery);
      return false;
    }
    switch (pQuery->m_nOffsetMode[i]) {
    case EOFFSET_MODE_WORLDSPACE_CENTER:
      pQuery->m_Points[i] = pEntity->WorldSpaceCenter();
      break;
    case EOFFSET_MODE_EYEPOSITION:
      pQuery->m_Points[i] = pEntity->EyePosition();
      break;
    case EOFFSET_MODE_NONE:
      pQuery->m_Points[i] = vec3_origin;
      break;
    default:
      break;
    }
  }
  CBaseEntity *pIgnore = Resolve(pQuery->m_EntityHandles[2]);
  ++s_nNumMisses;
  trace_t tr;
  CTraceFilterSimple filter(pIgnore, pQuery->m_nCollisionGroup, pQuery->m_pExtraShouldHitFunc);
  UTIL_TraceLine(pQuery->m_Points[0], pQuery->m_Points[1], pQuery->m_nTraceMask, &filter, &tr);
  pQuery->m_bResult = tr.fraction >= 1.0f && !tr.allSolid && !tr.startSolid;
  pQuery->m_flLastUpdateTime = gpGlobals ? gpGlobals->curtime : 0.0f;
  return true;
}

void ProcessItem(QueryCacheUpdateRecord_t &item) {
  const float flCurTime = gpGlobals ? gpGlobals->curtime : 0.0f;
  for (int nBucket = item.m_nStartHashIndex; nBucket < item.m_nStartHashIndex + item.m_nNumHashIndicesToCheck;
       ++nBucket) {
    CachedLineQuery *pNext = nullptr;
    for (CachedLineQuery *pQuery = s_HashTable[nBucket]; pQuery; pQuery = pNext) {
      pNext = pQuery->m_pNext;
      const float flElapsed = flCurTime - pQuery->m_flLastUpdateTime;
      if (pQuery->m_bUsedSinceUpdated) {
        if (flElapsed >= pQuery->m_flMinUpdateInterval && Refresh(item, pQuery)) {
          pQuery->m_bUsedSinceUpdated = false;
          pQuery->m_bSpeculativelyDone = true;
        }
      } else if (flElapsed > pQuery->m_flMinUpdateInterval) {
        if (pQuery->m_bSpeculativelyDone)
          ++s_nWastedSpeculations;
        UnlinkFromBucket(pQuery);
        Release(item, pQuery);
      }
    }
  }
}

// Work items taken one at a time from a shared cursor by the calling thread
// and up to seven pool jobs; each thread holds the model cache's locks while
// it has work.
void ProcessInParallel(QueryCacheUpdateRecord_t *pItems, int nItems, bool bUseThreads) {
  std::atomic<int> cursor{0};
  auto work = [&]() {
    int index = cursor.fetch_add(1);
    if (index >= nItems)
      return;
    QueryCache_LockModelCache();
    for (; index < nItems; index = cursor.fetch_add(1))
      ProcessItem(pItems[index]);
    QueryCache_UnlockModelCache();
  };
  CJob *jobs[N_WAYS_TO_SPLIT_CACHE_UPDATE - 1] = {};
  int nJobs = 0;
  if (bUseThreads && g_pThreadPool) {
    nJobs = std::min(nItems - 1, g_pThreadPool->NumThreads());
    for (int i = 0; i < nJobs; ++i)
      jobs[i] = g_pThreadPool->QueueCall(work);
  }
  work();
  if (nJobs) {
    g_pThreadPool->YieldWait(jobs, nJobs);
    for (int i = 0; i < nJobs; ++i)
      jobs[i]->Release();
  }
}

void ClearBuckets() { std::fill(std::begin(s_HashTable), std::end(s_HashTable), nullptr); }
[[maybe_unused]] const bool s_bBucketsClearedAtLoad = (ClearBuckets(), true);

ConCommand sv_querycache_stats(
    "sv_querycache_stats",
    [](const CCommand &) {
      const QueryCacheStats_t stats = QueryCache_Stats();
      Warning("%d queries, %d misses (%d free) suc spec = %d wasted spec=%d\n", stats.nQueries, stats.nMisses,
              stats.nFree, stats.nSuccessfulSpeculations, stats.nWastedSpeculations);
    },
    "Display status of the query cache (client only)", 0);

} // namespace

// The free list is linked through m_pNext from its head; a free record's
// m_pPrev is null.
void QueryCache_Reset() {
  ClearBuckets();
  s_pFreeList = nullptr;
  // Chained in array order with the head at the last record, so records are
  // handed out from the end of the pool.
  for (CachedLineQuery &query : s_QCacheEntries) {
    query.m_bInTable = 0;
    query.m_pPrev = nullptr;
    query.m_pNext = s_pFreeList;
    s_pFreeList = &query;
  }
}

void QueryCache_Update() {
  QueryCacheUpdateRecord_t items[N_WAYS_TO_SPLIT_CACHE_UPDATE];
  const int nPerItem = HASH_TABLE_SIZE / N_WAYS_TO_SPLIT_CACHE_UPDATE;
  for (int i = 0; i < N_WAYS_TO_SPLIT_CACHE_UPDATE; ++i)
    items[i] = {i * nPerItem, nPerItem, nullptr, nullptr};
  ProcessInParallel(items, N_WAYS_TO_SPLIT_CACHE_UPDATE, sv_disable_querycache.GetInt() == 0);
  // Each item's released records go in front of the free list, in item
  // order, so the last item's end up first.
  for (QueryCacheUpdateRecord_t &item : items) {
    if (!item.m_pEntriesToDelete)
      continue;
    for (CachedLineQuery *p = item.m_pEntriesToDelete; p; p = p->m_pNext)
      p->m_pPrev = nullptr;
    item.m_pLastEntryToDelete->m_pNext = s_pFreeList;
    s_pFreeList = item.m_pEntriesToDelete;
  }
}

QueryCacheStats_t QueryCache_Stats() {
  QueryCacheStats_t stats;
  stats.nQueries = s_nNumQueries;
  stats.nMisses = s_nNumMisses;
  stats.nSuccessfulSpeculations = s_nSuccessfulSpeculations;
  stats.nWastedSpeculations = s_nWastedSpeculations;
  for (const CachedLineQuery *p = s_pFreeList; p; p = p->m_pNext)
    ++stats.nFree;
  return stats;
}

CachedLineQuery *QueryCache_TakeFreeRecord() {
  CachedLineQuery *pQuery = s_pFreeList;
  if (pQuery) {
    s_pFreeList = pQuery->m_pNext;
    pQuery->m_pNext = nullptr;
  }
  return pQuery;
}

void QueryCache_LinkRecord(CachedLineQuery *pQuery, int nBucket) {
  pQuery->m_nHashIdx = nBucket;
  pQuery->m_bInTable = 1;
  pQuery->m_pPrev = nullptr;
  pQuery->m_pNext = s_HashTable[nBucket];
  if (s_HashTable[nBucket])
    s_HashTable[nBucket]->m_pPrev = pQuery;
  s_HashTable[nBucket] = pQuery;
}

int QueryCache_BucketCount(int nBucket) {
  int n = 0;
  for (const CachedLineQuery *p = s_HashTable[nBucket]; p; p = p->m_pNext)
    ++n;
  return n;
}
