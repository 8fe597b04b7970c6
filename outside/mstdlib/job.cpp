// The job object: its reference count and the status changes that decide
// which thread runs it. Running is claimed with one compare-and-swap, so a
// job taken by a worker and by a waiter at once still runs exactly once.
#include "job_local.h"

#include "basis0/dbg.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

CJob::CJob(JobPriority_t priority) : m_priority(priority) {}

CJob::~CJob() { Assert(m_refCount.load() == 0); }

int CJob::AddRef() { return ++m_refCount; }

int CJob::Release() {
  int left = --m_refCount;
  Assert(left >= 0);
  if (left == 0)
    delete this;
  return left;
}

bool CJob::IsFinished() const {
  int32 status = m_status.load();
  return status != JOB_STATUS_PENDING && status != JOB_STATUS_INPROGRESS && status != JOB_STATUS_UNSERVICED;
}

bool CJob::TryClaim() {
  int32 status = m_status.load();
  while (status == JOB_STATUS_PENDING || status == JOB_STATUS_UNSERVICED) {
    if (m_status.compare_exchange_weak(status, JOB_STATUS_INPROGRESS))
      return true;
  }
  return false;
}

void CJob::Finish(int32 status) {
  m_status.store(status);
  m_complete.Set();
  JobFinishedNotify();
}

JobStatus_t CJob::Execute() {
  if (!TryClaim())
    return GetStatus();
  AddRef(); // the job may be released by its own body's waiters
  int32 result = DoExecute();
  if (result == JOB_STATUS_PENDING || result == JOB_STATUS_INPROGRESS || result == JOB_STATUS_UNSERVICED) {
    AssertMsg(false, "a job returned a waiting status as its result");
    result = JOB_FAIL;
  }
  Finish(result);
  JobStatus_t status = JobStatus_t(result);
  Release();
  return status;
}

JobStatus_t CJob::Abort() {
  if (TryClaim()) {
    DoAbort();
    Finish(JOB_STATUS_ABORTED);
  }
  return GetStatus();
}

bool CJob::WaitForFinish(unsigned timeoutMs) {
  if (IsFinished())
    return true;
  if (GetStatus() == JOB_STATUS_UNSERVICED) {
    AssertMsg(false, "waiting for a job that was never added");
    return false;
  }
  return m_complete.Wait(timeoutMs);
}

bool CJob::WaitForFinishAndRelease(unsigned timeoutMs) {
  bool finished = WaitForFinish(timeoutMs);
  Release();
  return finished;
}

void CJob::MarkQueued() {
  m_complete.Reset();
  m_status.store(JOB_STATUS_PENDING);
}

namespace {
std::mutex s_finishedMutex;
std::condition_variable s_finishedCond;
uint64 s_finishedCount = 0;
} // namespace

void JobFinishedNotify() {
  {
    std::lock_guard lock(s_finishedMutex);
    ++s_finishedCount;
  }
  s_finishedCond.notify_all();
}

uint64 JobFinishedGeneration() {
  std::lock_guard lock(s_finishedMutex);
  return s_finishedCount;
}

bool JobFinishedWait(uint64 seen, unsigned timeoutMs) {
  std::unique_lock lock(s_finishedMutex);
  auto changed = [seen] { return s_finishedCount != seen; };
  if (timeoutMs == TT_INFINITE) {
    s_finishedCond.wait(lock, changed);
    return true;
  }
  return s_finishedCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), changed);
}
