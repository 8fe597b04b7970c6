// Thread creation, joining and identity over pthreads. A handle is shared by
// the thread and its owner: whichever lets go last frees it, so an owner may
// release the handle of a thread that still runs.
#include "basis0/dbg.h"
#include "basis0/threadtools.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

struct CThreadHandleData {
  pthread_t thread{};
  ThreadFunc_t fn = nullptr;
  void *param = nullptr;
  std::atomic<int> refs{2}; // the owner's and the thread's
  CThreadManualEvent finished;
  std::atomic<unsigned> exitCode{0};
  std::mutex joinMutex;
  bool joined = false;
  int priority = 0;
};

namespace {

thread_local ThreadId_t t_threadId = 0;
const ThreadId_t s_mainThreadId = ThreadGetCurrentId();

void DropRef(CThreadHandleData *h) {
  if (h->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete h;
}

void *ThreadEntry(void *param) {
  auto *h = static_cast<CThreadHandleData *>(param);
  unsigned code = h->fn(h->param);
  h->exitCode.store(code);
  h->finished.Set();
  DropRef(h);
  return nullptr;
}

} // namespace

ThreadId_t ThreadGetCurrentId() {
  if (!t_threadId)
    t_threadId = ThreadId_t(gettid());
  return t_threadId;
}

ThreadId_t ThreadGetMainThreadId() { return s_mainThreadId; }
bool ThreadInMainThread() { return ThreadGetCurrentId() == s_mainThreadId; }

void ThreadSleep(unsigned ms) {
  if (!ms) {
    sched_yield();
    return;
  }
  timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

ThreadHandle_t CreateSimpleThread(ThreadFunc_t fn, void *param, unsigned stackSize) {
  Assert(fn);
  auto *h = new CThreadHandleData;
  h->fn = fn;
  h->param = param;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (stackSize) {
    // The system refuses stacks below its minimum; round small requests up.
    size_t size = stackSize < PTHREAD_STACK_MIN ? size_t(PTHREAD_STACK_MIN) : size_t(stackSize);
    pthread_attr_setstacksize(&attr, size);
  }
  int err = pthread_create(&h->thread, &attr, ThreadEntry, h);
  pthread_attr_destroy(&attr);
  if (err) {
    Warning("CreateSimpleThread: %s\n", strerror(err));
    delete h;
    return nullptr;
  }
  return h;
}

bool ThreadJoin(ThreadHandle_t h, unsigned timeoutMs) {
  if (!h)
    return true;
  if (!h->finished.Wait(timeoutMs))
    return false;
  std::lock_guard lock(h->joinMutex);
  if (!h->joined) {
    pthread_join(h->thread, nullptr);
    h->joined = true;
  }
  return true;
}

bool ThreadGetExitCode(ThreadHandle_t h, unsigned *pExitCode) {
  if (!h || !h->finished.Check())
    return false;
  if (pExitCode)
    *pExitCode = h->exitCode.load();
  return true;
}

void ReleaseThreadHandle(ThreadHandle_t h) {
  if (!h)
    return;
  {
    std::lock_guard lock(h->joinMutex);
    if (!h->joined) {
      pthread_detach(h->thread);
      h->joined = true;
    }
  }
  DropRef(h);
}

void ThreadSetDebugName(ThreadHandle_t h, const char *name) {
  if (!name)
    return;
  char shortName[16];
  strncpy(shortName, name, sizeof(shortName) - 1);
  shortName[sizeof(shortName) - 1] = 0;
  if (!h) {
    pthread_setname_np(pthread_self(), shortName);
    return;
  }
  std::lock_guard lock(h->joinMutex);
  if (!h->finished.Check())
    pthread_setname_np(h->thread, shortName);
}

bool ThreadSetPriority(ThreadHandle_t h, int priority) {
  if (h)
    h->priority = priority;
  return true;
}
