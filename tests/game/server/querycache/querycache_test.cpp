// The entity query cache: the pool after a reset, the per-frame refresh and
// expiry of records, dropped records, wasted speculation, the statistics
// command, and the same results with and without the thread pool.
#include "querycache/querycache.h"

#include "../../../basis1/convar_fixture.h"
#include "../../warning_recorder.h"
#include "../entity/entity_slots.h"
#include "gameinterface/gameinterface.h"

#include "basis1/ccommand.h"
#include "globalvars.h"
#include "mstdlib/jobthread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class QueryCache : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = gpGlobals;
    gpGlobals = &m_Globals;
    QueryCache_Reset();
    m_Before = QueryCache_Stats();
  }
  void TearDown() override {
    QueryCache_Reset();
    gpGlobals = m_pSaved;
  }
  // A record between two entities' centres, refreshed every second.
  CachedLineQuery *Add(CBaseEntity *pFrom, CBaseEntity *pTo, int nBucket, bool bUsed, float flLastUpdate) {
    CachedLineQuery *pQuery = QueryCache_TakeFreeRecord();
    pQuery->m_nNumValidPoints = 2;
    pQuery->m_EntityHandles[0] = pFrom->GetRefEHandle();
    pQuery->m_EntityHandles[1] = pTo->GetRefEHandle();
    pQuery->m_EntityHandles[2] = pFrom->GetRefEHandle();
    pQuery->m_nOffsetMode[0] = pQuery->m_nOffsetMode[1] = EOFFSET_MODE_WORLDSPACE_CENTER;
    pQuery->m_flMinUpdateInterval = 1.0f;
    pQuery->m_flLastUpdateTime = flLastUpdate;
    pQuery->m_bUsedSinceUpdated = bUsed;
    QueryCache_LinkRecord(pQuery, nBucket);
    return pQuery;
  }
  int Misses() const { return QueryCache_Stats().nMisses - m_Before.nMisses; }
  int Wasted() const { return QueryCache_Stats().nWastedSpeculations - m_Before.nWastedSpeculations; }

  CGlobalVars m_Globals;
  CGlobalVars *m_pSaved = nullptr;
  QueryCacheStats_t m_Before;
  EntitySlots m_Slots;
};

TEST_F(QueryCache, ResetGivesTheWholePoolFromItsEnd) {
  EXPECT_EQ(QueryCache_Stats().nFree, SIZE_DISCRETE_QUERY_CACHE);
  CachedLineQuery *pFirst = QueryCache_TakeFreeRecord();
  CachedLineQuery *pSecond = QueryCache_TakeFreeRecord();
  EXPECT_EQ(pSecond + 1, pFirst) << "handed out from the end of the array";
  EXPECT_EQ(QueryCache_Stats().nFree, SIZE_DISCRETE_QUERY_CACHE - 2);
  QueryCache_Reset();
  EXPECT_EQ(QueryCache_Stats().nFree, SIZE_DISCRETE_QUERY_CACHE);
  EXPECT_EQ(QueryCache_TakeFreeRecord(), pFirst);
}

TEST_F(QueryCache, UsedRecordsRefreshAtTheirIntervalUnusedOnesExpireAfterIt) {
  CBaseEntity *a = m_Slots.Networked();
  CBaseEntity *b = m_Slots.Networked();
  m_Globals.curtime = 10.0f;
  CachedLineQuery *pUsed = Add(a, b, 5, true, 9.0f);      // elapsed == interval: refreshed
  CachedLineQuery *pUnused = Add(a, b, 300, false, 9.0f); // elapsed == interval: stays
  pUsed->m_bResult = false;
  QueryCache_Update();
  EXPECT_EQ(Misses(), 1);
  EXPECT_TRUE(pUsed->m_bResult) << "nothing to hit without a map";
  EXPECT_EQ(pUsed->m_flLastUpdateTime, 10.0f);
  EXPECT_FALSE(pUsed->m_bUsedSinceUpdated);
  EXPECT_TRUE(pUsed->m_bSpeculativelyDone);
  EXPECT_EQ(QueryCache_BucketCount(300), 1);
  EXPECT_EQ(pUnused->m_bInTable, 1);

  // The next frame: the unused record has outlived its interval; nobody
  // asked again for the refreshed one, whose interval has not passed.
  m_Globals.curtime = 10.5f;
  QueryCache_Update();
  EXPECT_EQ(QueryCache_BucketCount(300), 0);
  EXPECT_EQ(pUnused->m_bInTable, 0);
  EXPECT_EQ(Wasted(), 0);
  EXPECT_EQ(QueryCache_BucketCount(5), 1);
  // Its interval passes unused: dropped, one wasted speculation.
  m_Globals.curtime = 11.5f;
  QueryCache_Update();
  EXPECT_EQ(QueryCache_BucketCount(5), 0);
  EXPECT_EQ(Wasted(), 1);
  EXPECT_EQ(Misses(), 1);
  EXPECT_EQ(QueryCache_Stats().nFree, SIZE_DISCRETE_QUERY_CACHE);
}

TEST_F(QueryCache, RecordOfARemovedEntityIsDroppedWithoutATrace) {
  CBaseEntity *a = m_Slots.Networked();
  CBaseEntity *b = m_Slots.Networked();
  m_Globals.curtime = 5.0f;
  CachedLineQuery *pQuery = Add(a, b, 2047, true, 0.0f);
  pQuery->m_EntityHandles[0] = CBaseHandle(); // the first entity is gone
  QueryCache_Update();
  EXPECT_EQ(Misses(), 0);
  EXPECT_EQ(QueryCache_BucketCount(2047), 0);
  EXPECT_EQ(pQuery->m_bInTable, 0);
  EXPECT_EQ(QueryCache_Stats().nFree, SIZE_DISCRETE_QUERY_CACHE);
}

// Runs one frame over many records spread through all eight work items and
// returns what it left: per record whether it is in the table, its result
// and update time.
std::string FrameOutcome(EntitySlots &slots, CGlobalVars &globals) {
  QueryCache_Reset();
  std::vector<CBaseEntity *> ents;
  for (int i = 0; i < 8; ++i)
    ents.push_back(slots.Networked());
  globals.curtime = 20.0f;
  std::vector<CachedLineQuery *> queries;
  for (int i = 0; i < 400; ++i) {
    CachedLineQuery *pQuery = QueryCache_TakeFreeRecord();
    pQuery->m_nNumValidPoints = 2;
    pQuery->m_EntityHandles[0] = ents[size_t(i % 8)]->GetRefEHandle();
    pQuery->m_EntityHandles[1] = ents[size_t((i + 3) % 8)]->GetRefEHandle();
    pQuery->m_nOffsetMode[0] = i % 3;
    pQuery->m_nOffsetMode[1] = (i + 1) % 3;
    pQuery->m_flMinUpdateInterval = float(i % 5);
    pQuery->m_flLastUpdateTime = 20.0f - float(i % 7);
    pQuery->m_bUsedSinceUpdated = i % 2 == 0;
    QueryCache_LinkRecord(pQuery, (i * 37) % HASH_TABLE_SIZE);
    queries.push_back(pQuery);
  }
  QueryCache_Update();
  std::string outcome;
  for (const CachedLineQuery *pQuery : queries)
    outcome += std::to_string(pQuery->m_bInTable) + std::to_string(pQuery->m_bResult) +
               std::to_string(pQuery->m_flLastUpdateTime) + ";";
  outcome += "free " + std::to_string(QueryCache_Stats().nFree);
  return outcome;
}

void ThreadsOnAndOffScenario() {
  g_pCVar = TestCvarService();
  ConVar_Register();
  g_pThreadPool->Start(3, -1, "querycache");
  CGlobalVars globals;
  gpGlobals = &globals;
  EntitySlots slots;
  ConVar *pDisable = g_pCVar->FindVar("sv_disable_querycache");
  EXPECT_NE(pDisable, nullptr);
  const std::string threaded = FrameOutcome(slots, globals);
  pDisable->SetValue(1);
  const std::string single = FrameOutcome(slots, globals);
  EXPECT_EQ(threaded, single);
  EXPECT_NE(threaded.substr(threaded.rfind("free ")), "free 624") << "some records expired";

  CGameWarningRecorder log;
  QueryCache_Reset();
  ConCommand *pStats = g_pCVar->FindCommand("sv_querycache_stats");
  EXPECT_NE(pStats, nullptr);
  CCommand args;
  args.Tokenize("sv_querycache_stats");
  pStats->Dispatch(args);
  const QueryCacheStats_t stats = QueryCache_Stats();
  EXPECT_EQ(log.text, std::to_string(stats.nQueries) + " queries, " + std::to_string(stats.nMisses) +
                          " misses (1024 free) suc spec = 0 wasted spec=" +
                          std::to_string(stats.nWastedSpeculations) + "\n");
  g_pThreadPool->Stop();
  _exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(QueryCacheThreads, SameResultsWithTheCacheThreadsOnAndOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ThreadsOnAndOffScenario(), ::testing::ExitedWithCode(0), "");
}

} // namespace
