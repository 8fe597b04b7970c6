// The entity query cache: a fixed pool of cached line-of-sight results
// between entity points. Each frame the results that callers used are
// re-traced once their refresh interval passes, spread over the thread pool,
// and results nobody used go back to the free list. The lookup that fills
// the cache is not part of this library, so here the table stays empty
// unless a caller links records in. The server frame calls Update; library
// start and level shutdown call Reset. Main thread, except the refresh.
#pragma once

#include "basehandle.h"
#include "mathlib/vector.h"

class IHandleEntity;

enum EEntityOffsetMode_t {
  EOFFSET_MODE_WORLDSPACE_CENTER,
  EOFFSET_MODE_EYEPOSITION,
  EOFFSET_MODE_NONE, // the world origin
};

using ShouldHitFunc_t = bool (*)(IHandleEntity *pHandleEntity, int contentsMask);

struct CachedLineQuery {
  CachedLineQuery *m_pNext = nullptr;
  CachedLineQuery *m_pPrev = nullptr;
  int m_bInTable = 0;
  int m_nNumValidPoints = 0;
  Vector m_Points[3];
  CBaseHandle m_EntityHandles[3]; // the third also names the entity the trace ignores
  int m_nOffsetMode[3] = {};
  unsigned int m_nTraceMask = 0;
  int m_nHashIdx = 0;
  int m_nCollisionGroup = 0;
  ShouldHitFunc_t m_pExtraShouldHitFunc = nullptr;
  float m_flMinUpdateInterval = 0.0f;
  float m_flLastUpdateTime = 0.0f;
  bool m_bUsedSinceUpdated = false;
  bool m_bSpeculativelyDone = false;
  bool m_bResult = false;
};

constexpr int N_WAYS_TO_SPLIT_CACHE_UPDATE = 8;
constexpr int SIZE_DISCRETE_QUERY_CACHE = 1024;
constexpr int HASH_TABLE_SIZE = 2048;

struct QueryCacheStats_t {
  int nQueries = 0, nMisses = 0, nSuccessfulSpeculations = 0, nWastedSpeculations = 0;
  int nFree = 0;
};

// Empties the table and rebuilds the free list from the whole pool.
void QueryCache_Reset();
// The per-frame refresh.
void QueryCache_Update();
QueryCacheStats_t QueryCache_Stats();

// For the lookup that fills the cache (and tests): the next free record,
// null when none; a filled record linked into a bucket; a use counted.
CachedLineQuery *QueryCache_TakeFreeRecord();
void QueryCache_LinkRecord(CachedLineQuery *pQuery, int nBucket);
// Records in a bucket's chain; for checks.
int QueryCache_BucketCount(int nBucket);
