// Timed events: due records fire in time order, a repeating record fires at
// most once per service and is rescheduled past the current time, a
// one-shot record leaves the queue, and records leave their queue when
// rebound or destroyed.
#include "timedevents/timedeventmgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class CRecordingCallback final : public IEventRegisterCallback {
public:
  CRecordingCallback(std::vector<std::string> &log, const char *pName) : m_Log(log), m_pName(pName) {}
  void FireEvent() override { m_Log.emplace_back(m_pName); }

  std::vector<std::string> &m_Log;
  const char *m_pName;
};

TEST(TimedEvents, ServicingFiresDueRecordsOnceAndReschedulesRepeatingOnes) {
  const struct {
    float first, interval, now;
    int fires;
    bool queued;
    float next;
  } cases[] = {
      {1.0f, 0.25f, 2.1f, 1, true, 2.25f}, // many intervals passed: one call, next after now
      {1.0f, 0.25f, 1.0f, 1, true, 1.25f}, // due exactly now
      {1.0f, 0.0f, 2.1f, 1, false, 1.0f},  // one-shot
      {3.0f, 0.25f, 2.1f, 0, true, 3.0f},  // not yet due
      {1.0f, 1e-7f, 2.1f, 1, false, 1.0f}, // an interval this small counts as none
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " every " << c.interval << " at " << c.now);
    std::vector<std::string> log;
    CRecordingCallback callback(log, "a");
    TimedEventQueue queue;
    TimedEventRecord record;
    record.Bind(&queue, &callback);
    record.RegisterAt(c.first, c.interval);
    queue.FireEvents(c.now);
    EXPECT_EQ(int(log.size()), c.fires);
    EXPECT_EQ(record.IsRegistered(), c.queued);
    EXPECT_EQ(queue.Count(), c.queued ? 1 : 0);
    EXPECT_FLOAT_EQ(record.NextTime(), c.next);
  }
}

TEST(TimedEvents, DueRecordsFireEarliestFirst) {
  std::vector<std::string> log;
  CRecordingCallback a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
  TimedEventQueue queue;
  TimedEventRecord ra, rb, rc, rd;
  const std::pair<TimedEventRecord *, float> order[] = {{&rc, 3.0f}, {&ra, 1.0f}, {&rd, 9.0f}, {&rb, 2.0f}};
  ra.Bind(&queue, &a);
  rb.Bind(&queue, &b);
  rc.Bind(&queue, &c);
  rd.Bind(&queue, &d);
  for (const auto &[pRecord, time] : order)
    pRecord->RegisterAt(time, 0.0f);
  queue.FireEvents(5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue.Count(), 1);
}

TEST(TimedEvents, RecordsLeaveTheirQueueWhenReboundOrDestroyed) {
  std::vector<std::string> log;
  CRecordingCallback callback(log, "a");
  TimedEventQueue first, second;
  TimedEventRecord record;
  record.Bind(&first, &callback);
  record.RegisterAt(1.0f, 1.0f);
  ASSERT_EQ(first.Count(), 1);
  record.Bind(&second, &callback);
  EXPECT_EQ(first.Count(), 0);
  EXPECT_FALSE(record.IsRegistered());
  first.FireEvents(10.0f);
  EXPECT_TRUE(log.empty());

  {
    auto pRecord = std::make_unique<TimedEventRecord>();
    pRecord->Bind(&second, &callback);
    pRecord->RegisterAt(1.0f, 0.5f);
    EXPECT_EQ(second.Count(), 1);
  }
  EXPECT_EQ(second.Count(), 0) << "a destroyed record is not left queued";
  second.FireEvents(10.0f);
  EXPECT_TRUE(log.empty());

  record.Clear();
  EXPECT_FALSE(record.IsRegistered());
  record.RegisterAt(1.0f, 0.0f); // without a queue nothing is registered
  EXPECT_FALSE(record.IsRegistered());
}

} // namespace
