// The thread pool: every job runs exactly once whichever thread takes it,
// priorities order the queue, and waits finish jobs no worker has taken.
#include "mstdlib/jobthread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CountingJob : public CJob {
public:
  explicit CountingJob(std::atomic<int> *counter, JobPriority_t priority = JP_NORMAL)
      : CJob(priority), m_counter(counter) {}

protected:
  JobStatus_t DoExecute() override {
    m_counter->fetch_add(1);
    return JOB_OK;
  }
  void DoAbort() override { m_aborted = true; }

public:
  bool m_aborted = false;

private:
  std::atomic<int> *m_counter;
};

// A pool of its own per test, stopped and destroyed at the end.
class ThreadPoolTest : public ::testing::Test {
protected:
  void SetUp() override { m_pool = CreateNewThreadPool(); }
  void TearDown() override { DestroyThreadPool(m_pool); }
  void StartThreads(int n) {
    ThreadPoolStartParams_t params;
    params.nThreads = n;
    params.pszName = "Test";
    ASSERT_TRUE(m_pool->Start(params));
    ASSERT_EQ(m_pool->NumThreads(), n);
  }
  IThreadPool *m_pool = nullptr;
};

TEST_F(ThreadPoolTest, RunsEveryJobOnceAndWaitsForAll) {
  StartThreads(4);
  constexpr int kJobs = 500;
  std::vector<std::atomic<int>> runs(kJobs);
  std::vector<CJob *> jobs;
  for (int i = 0; i < kJobs; ++i)
    jobs.push_back(m_pool->QueueCall([&runs, i] { runs[i].fetch_add(1); }, JobPriority_t(i % JP_COUNT)));
  EXPECT_EQ(m_pool->YieldWait(jobs.data(), kJobs), kJobs);
  for (int i = 0; i < kJobs; ++i) {
    EXPECT_EQ(runs[i].load(), 1) << i;
    EXPECT_EQ(jobs[i]->GetStatus(), JOB_OK);
    jobs[i]->Release();
  }
  EXPECT_TRUE(m_pool->WaitForIdle());
  EXPECT_EQ(m_pool->NumPendingJobs(), 0);
}

TEST_F(ThreadPoolTest, WaitForIdleCoversFireAndForgetCalls) {
  StartThreads(3);
  std::atomic<int> count{0};
  for (int i = 0; i < 300; ++i)
    m_pool->AddCall([&count] { count.fetch_add(1); });
  EXPECT_TRUE(m_pool->WaitForIdle());
  EXPECT_EQ(count.load(), 300);
}

TEST_F(ThreadPoolTest, WithoutThreadsAJobRunsOnTheAddingThread) {
  std::atomic<int> count{0};
  auto *job = new CountingJob(&count);
  m_pool->AddJob(job);
  EXPECT_EQ(count.load(), 1);
  EXPECT_TRUE(job->IsFinished());
  EXPECT_TRUE(job->WaitForFinishAndRelease(0));
}

TEST_F(ThreadPoolTest, QueuedJobsRunHighestPriorityFirstInOrder) {
  // No threads and JF_QUEUE: the jobs wait; the caller then runs them.
  std::vector<int> order;
  const JobPriority_t prios[] = {JP_LOW, JP_HIGH, JP_NORMAL, JP_HIGH, JP_LOW};
  std::vector<CJob *> jobs;
  for (int i = 0; i < 5; ++i) {
    auto *job = new CFunctionJob([&order, i] { order.push_back(i); }, prios[i]);
    job->SetFlags(JF_QUEUE);
    m_pool->AddJob(job);
    jobs.push_back(job);
  }
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(m_pool->NumPendingJobs(), 5);
  EXPECT_EQ(m_pool->ExecuteToPriority(JP_NORMAL), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(m_pool->ExecuteToPriority(JP_LOW), 2);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0, 4}));
  for (CJob *job : jobs)
    job->Release();
}

TEST_F(ThreadPoolTest, AbortedJobNeverRunsAndWaitHelpsWithPending) {
  std::atomic<int> count{0};
  auto *aborted = new CountingJob(&count);
  auto *helped = new CountingJob(&count);
  aborted->SetFlags(JF_QUEUE);
  helped->SetFlags(JF_QUEUE);
  m_pool->AddJob(aborted);
  m_pool->AddJob(helped);
  EXPECT_EQ(aborted->Abort(), JOB_STATUS_ABORTED);
  EXPECT_TRUE(aborted->m_aborted);
  // The waiting thread runs the pending job itself.
  CJob *both[] = {aborted, helped};
  EXPECT_EQ(m_pool->YieldWait(both, 2), 2);
  EXPECT_EQ(count.load(), 1);
  EXPECT_EQ(helped->GetStatus(), JOB_OK);
  // The stale queue entries are skipped.
  EXPECT_EQ(m_pool->ExecuteToPriority(JP_LOW), 2);
  EXPECT_EQ(count.load(), 1);
  aborted->Release();
  helped->Release();
}

TEST_F(ThreadPoolTest, JobsQueuedBeforeStartRunOnceThreadsExist) {
  std::atomic<int> count{0};
  auto *job = new CountingJob(&count);
  job->SetFlags(JF_QUEUE);
  m_pool->AddJob(job);
  StartThreads(2);
  EXPECT_TRUE(job->WaitForFinishAndRelease());
  EXPECT_EQ(count.load(), 1);
}

TEST_F(ThreadPoolTest, StopDrainsQueueAndPoolRestarts) {
  StartThreads(2);
  std::atomic<int> count{0};
  for (int i = 0; i < 100; ++i)
    m_pool->AddCall([&count] { count.fetch_add(1); });
  EXPECT_TRUE(m_pool->Stop());
  EXPECT_EQ(count.load(), 100);
  EXPECT_EQ(m_pool->NumThreads(), 0);
  StartThreads(2);
  m_pool->AddCall([&count] { count.fetch_add(1); });
  EXPECT_TRUE(m_pool->WaitForIdle());
  EXPECT_EQ(count.load(), 101);
}

TEST_F(ThreadPoolTest, WaitForAnyReturnsAFinishedJob) {
  StartThreads(1);
  CThreadManualEvent started, release;
  CJob *blocked = m_pool->QueueCall([&] {
    started.Set();
    release.Wait();
  });
  ASSERT_TRUE(started.Wait());
  std::atomic<int> count{0};
  auto *quick = new CountingJob(&count);
  quick->SetFlags(JF_QUEUE);
  m_pool->AddJob(quick);
  CJob *jobs[] = {blocked, quick};
  // The one worker is held by the first job, so the wait runs the second.
  EXPECT_EQ(m_pool->YieldWait(jobs, 2, false), 1);
  release.Set();
  EXPECT_TRUE(blocked->WaitForFinishAndRelease());
  quick->Release();
}

TEST(SharedThreadPool, SelfTestPasses) {
  ASSERT_NE(g_pThreadPool, nullptr);
  EXPECT_TRUE(RunThreadPoolTests());
}

} // namespace
