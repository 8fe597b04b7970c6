// The timer records against the server's clock, their descriptions and
// the send tables the client matches by name.
#include "timers/timers.h"

#include "gameinterface/gameinterface.h"
#include "sendtables/dt_send_builders.h"

#include "globalvars.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

EXTERN_SEND_TABLE(DT_IntervalTimer)
EXTERN_SEND_TABLE(DT_CountdownTimer)
EXTERN_SEND_TABLE(DT_Timeline)

namespace {

class Clock : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOld = gpGlobals;
    gpGlobals = &m_Globals;
    m_Globals.curtime = 10.0f;
  }
  void TearDown() override { gpGlobals = m_pOld; }
  CGlobalVars m_Globals;
  CGlobalVars *m_pOld = nullptr;
};

TEST_F(Clock, StopwatchAndCountdownFollowTheServerTime) {
  IntervalTimer stopwatch;
  EXPECT_FALSE(stopwatch.HasStarted());
  stopwatch.Start();
  m_Globals.curtime = 12.5f;
  EXPECT_FLOAT_EQ(stopwatch.GetElapsedTime(), 2.5f);
  EXPECT_TRUE(stopwatch.IsGreaterThan(2));

  CountdownTimer countdown;
  countdown.Start(3);
  EXPECT_FALSE(countdown.IsElapsed());
  EXPECT_FLOAT_EQ(countdown.GetRemainingTime(), 3);
  m_Globals.curtime = 15.6f;
  EXPECT_TRUE(countdown.IsElapsed());
}

TEST_F(Clock, TimelineAveragesPerBucketAndCompressesWhenFull) {
  CTimeline timeline;
  timeline.Start();
  timeline.RecordValue(2);
  timeline.RecordValue(4);
  m_Globals.curtime = 11.5f;
  timeline.RecordValue(9);
  EXPECT_EQ(timeline.Count(), 2);
  EXPECT_FLOAT_EQ(timeline.GetValue(0), 3);
  EXPECT_FLOAT_EQ(timeline.GetValue(1), 9);
  m_Globals.curtime = 10 + 64.5f; // past the last of 64 one-second buckets
  timeline.RecordValue(1);
  EXPECT_FLOAT_EQ(timeline.GetInterval(), 2);
  EXPECT_FLOAT_EQ(timeline.GetValue(0), 5); // (2 + 4 + 9) / 3
  EXPECT_EQ(timeline.Count(), 33);
}

std::vector<std::string> PropNames(SendTable &table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetNumProps(); ++i)
    names.push_back(table.GetProp(i)->m_pVarName);
  return names;
}

TEST(Timers, DescriptionsAndSendTables) {
  const datamap_t *pMap = &CTimeline::m_DataMap;
  EXPECT_EQ(pMap->baseMap, &IntervalTimer::m_DataMap);
  EXPECT_EQ(IntervalTimer::m_DataMap.dataNumFields, 0);
  ASSERT_EQ(pMap->dataNumFields, 7);
  EXPECT_STREQ(pMap->dataDesc[1].fieldName, "m_nValueCounts");
  EXPECT_EQ(pMap->dataDesc[1].fieldType, FIELD_FLOAT);
  EXPECT_EQ(pMap->dataDesc[1].fieldSize, 64);

  EXPECT_EQ(PropNames(REFERENCE_SEND_TABLE(DT_IntervalTimer)), (std::vector<std::string>{"m_timestamp"}));
  EXPECT_EQ(PropNames(REFERENCE_SEND_TABLE(DT_CountdownTimer)),
            (std::vector<std::string>{"m_duration", "m_timestamp"}));
  EXPECT_EQ(PropNames(REFERENCE_SEND_TABLE(DT_Timeline)),
            (std::vector<std::string>{"m_flValues", "m_nValueCounts", "m_nBucketCount", "m_flInterval",
                                      "m_flFinalValue", "m_nCompressionType", "m_bStopped"}));
  EXPECT_EQ(REFERENCE_SEND_TABLE(DT_IntervalTimer).GetProp(0)->m_Flags & SPROP_RAWBITS, SPROP_RAWBITS);
}

} // namespace
