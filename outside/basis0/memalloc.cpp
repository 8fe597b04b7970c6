// The shared allocator over the C library's heap. Sizes come from
// malloc_usable_size, so the allocator keeps no headers of its own.
#include "basis0/memalloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

[[noreturn]] void OutOfMemory(size_t size) {
  fprintf(stderr, "basis0: out of memory allocating %zu bytes\n", size);
  Plat_ExitProcess(100);
}

class CStdMemAlloc final : public IMemAlloc {
public:
  void *Alloc(size_t size) override {
    void *p = malloc(size ? size : 1);
    if (!p)
      OutOfMemory(size);
    m_inUse += int64(malloc_usable_size(p));
    return p;
  }
  void *Realloc(void *mem, size_t size) override {
    if (!mem)
      return Alloc(size);
    int64 old = int64(malloc_usable_size(mem));
    void *p = realloc(mem, size ? size : 1);
    if (!p)
      OutOfMemory(size);
    m_inUse += int64(malloc_usable_size(p)) - old;
    return p;
  }
  void Free(void *mem) override {
    if (!mem)
      return;
    m_inUse -= int64(malloc_usable_size(mem));
    free(mem);
  }
  size_t GetSize(void *mem) override { return mem ? malloc_usable_size(mem) : 0; }
  int heapchk() override { return _HEAPOK; }
  int64 GetBytesInUse() override { return m_inUse.load(std::memory_order_relaxed); }

private:
  std::atomic<int64> m_inUse{0};
};

CStdMemAlloc s_StdMemAlloc;

} // namespace

IMemAlloc *g_pMemAlloc = &s_StdMemAlloc;
