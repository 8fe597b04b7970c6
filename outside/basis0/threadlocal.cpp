// Thread-local storage slots and the small per-thread index.
#include "basis0/dbg.h"
#include "basis0/threadtools.h"

#include <mutex>
#include <pthread.h>

thread_local constinit CThreadSmallIndex g_nThreadID;

namespace {

std::mutex s_indexMutex;
uint32 s_usedIndices = 1; // bit 0: the main thread's index

// Gives the thread's index back when the thread ends.
struct CSmallIndexOwner {
  int index = -1;
  ~CSmallIndexOwner() {
    if (index <= 0)
      return;
    std::lock_guard lock(s_indexMutex);
    s_usedIndices &= ~(1u << index);
  }
};
thread_local CSmallIndexOwner t_indexOwner;

} // namespace

int ThreadGetSmallIndex() {
  if (t_indexOwner.index >= 0)
    return t_indexOwner.index;
  if (ThreadInMainThread()) {
    t_indexOwner.index = 0;
    return 0;
  }
  std::lock_guard lock(s_indexMutex);
  static_assert(MAX_THREADS_SUPPORTED <= 32, "the used set is one 32-bit word");
  for (int i = 1; i < MAX_THREADS_SUPPORTED; ++i) {
    if (!(s_usedIndices & (1u << i))) {
      s_usedIndices |= 1u << i;
      t_indexOwner.index = i;
      return i;
    }
  }
  Error("More than %d threads need a small thread index.\n", MAX_THREADS_SUPPORTED);
}

TLSIndex_t ThreadLocalAlloc() {
  pthread_key_t key;
  if (pthread_key_create(&key, nullptr) != 0)
    Error("Out of thread-local storage slots.\n");
  return TLSIndex_t(key);
}

void ThreadLocalFree(TLSIndex_t index) { pthread_key_delete(pthread_key_t(index)); }
void *ThreadLocalGetValue(TLSIndex_t index) { return pthread_getspecific(pthread_key_t(index)); }
void ThreadLocalSetValue(TLSIndex_t index, void *value) { pthread_setspecific(pthread_key_t(index), value); }
