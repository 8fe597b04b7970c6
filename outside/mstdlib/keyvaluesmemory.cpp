// Node and value memory of the key-values system: small blocks in size
// classes, handed out from slabs through free lists cached per thread.
//
// Trees are built and freed a node at a time, tens of thousands of nodes per
// file; the general heap spends more on each of those than the parse does.
// A block may be freed on any thread: it joins that thread's list. A thread
// that ends gives its lists back to the shared ones. Slabs are kept for the
// life of the process, so the memory held is the peak of live blocks.
#include "keyvaluessystem_local.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KVMEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVMEM_ASAN 1
#endif
#endif
#ifdef KVMEM_ASAN
#include <sanitizer/asan_interface.h>
// A freed block stays poisoned until it is handed out again, so a use after
// free is still caught.
#define KVMEM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KVMEM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KVMEM_POISON(p, n) ((void)(p), (void)(n))
#define KVMEM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t kGranule = 16;
constexpr int kNumClasses = 8;        // 16, 32, ... 128 bytes
constexpr size_t kSlabBytes = 64 * 1024;
constexpr uint64_t kLargeBlock = ~uint64_t(0);

// Every block starts with an 8-byte header: its class while in use (or
// kLargeBlock for one from the heap), the next free block while free.
union BlockHeader {
  uint64_t sizeClass;
  BlockHeader *next;
};
static_assert(sizeof(BlockHeader) == 8);

constexpr size_t ClassBytes(int c) { return size_t(c + 1) * kGranule; }
constexpr size_t BlockBytes(int c) { return sizeof(BlockHeader) + ClassBytes(c); }

void *HeapOrDie(size_t n) {
  void *p = malloc(n);
  if (!p) {
    fputs("KeyValuesSystem: out of memory for key-values nodes\n", stderr);
    abort();
  }
  return p;
}

// The shared lists and the slabs; reached only when a thread's own list of a
// class is empty, and when a thread ends.
struct SharedPool {
  std::mutex lock;
  BlockHeader *free[kNumClasses] = {};
  std::vector<void *> slabs; // kept so the blocks stay reachable

  // Fills an empty thread list: the shared list of the class when it has
  // blocks, else a new slab cut into blocks.
  BlockHeader *Refill(int c) {
    std::lock_guard guard(lock);
    if (BlockHeader *list = free[c]) {
      free[c] = nullptr;
      return list;
    }
    char *slab = static_cast<char *>(HeapOrDie(kSlabBytes));
    slabs.push_back(slab);
    const size_t n = kSlabBytes / BlockBytes(c);
    BlockHeader *list = nullptr;
    for (size_t i = n; i-- > 0;) {
      auto *h = reinterpret_cast<BlockHeader *>(slab + i * BlockBytes(c));
      h->next = list;
      list = h;
      KVMEM_POISON(h + 1, ClassBytes(c));
    }
    return list;
  }

  void Return(int c, BlockHeader *list) {
    if (!list)
      return;
    BlockHeader *tail = list;
    while (tail->next)
      tail = tail->next;
    std::lock_guard guard(lock);
    tail->next = free[c];
    free[c] = list;
  }
};

SharedPool &Shared() {
  // Never destroyed: trees may be freed during process exit.
  static SharedPool *s_pPool = new SharedPool;
  return *s_pPool;
}

// The thread's lists, reached by every node and value allocation: plain
// pointers, so that an access is no more than the TLS lookup itself (a
// thread_local with a destructor adds a guard to every access).
thread_local BlockHeader *t_Free[kNumClasses];

// Gives the thread's lists back to the shared ones when the thread ends.
// Its destructor is registered on the thread's first touch of it, so it is
// touched (armed) whenever a list of the thread is found empty, which a
// thread that allocates or frees meets first; the flag itself is not read.
struct ThreadListsReturn {
  bool armed = false;
  ~ThreadListsReturn() {
    for (int c = 0; c < kNumClasses; ++c) {
      Shared().Return(c, t_Free[c]);
      t_Free[c] = nullptr; // frees later in process exit still find a list
    }
  }
};
thread_local ThreadListsReturn t_Return;

// Out of line, so that the usual allocation stays a few instructions.
[[gnu::noinline]] BlockHeader *RefillThreadList(int c) {
  t_Return.armed = true;
  return Shared().Refill(c);
}

} // namespace

void *KeyValuesMemoryAlloc(int nSize) {
  const size_t size = nSize > 0 ? size_t(nSize) : 1;
  if (size > ClassBytes(kNumClasses - 1)) {
    auto *h = static_cast<BlockHeader *>(HeapOrDie(sizeof(BlockHeader) + size));
    h->sizeClass = kLargeBlock;
    return h + 1;
  }
  const int c = int((size - 1) / kGranule);
  BlockHeader *&head = t_Free[c];
  if (!head)
    head = RefillThreadList(c);
  BlockHeader *h = head;
  head = h->next;
  h->sizeClass = uint64_t(c);
  KVMEM_UNPOISON(h + 1, ClassBytes(c));
  return h + 1;
}

void KeyValuesMemoryFree(void *pMem) {
  if (!pMem)
    return;
  BlockHeader *h = static_cast<BlockHeader *>(pMem) - 1;
  if (h->sizeClass == kLargeBlock) {
    free(h);
    return;
  }
  const int c = int(h->sizeClass);
  KVMEM_POISON(pMem, ClassBytes(c));
  BlockHeader *&head = t_Free[c];
  if (!head)
    t_Return.armed = true;
  h->next = head;
  head = h;
}
