// Virtual memory over mmap: a reservation is a private anonymous mapping
// without access or swap reservation; committing is mprotect, decommitting
// drops the pages with madvise before taking access away again.
#include "os/os_vmem.h"

#include <sys/mman.h>
#include <unistd.h>

namespace os {

size_t PageSize() {
  static const size_t s_pageSize = size_t(sysconf(_SC_PAGESIZE));
  return s_pageSize;
}

void *ReserveMemory(size_t size) {
  if (size == 0)
    return nullptr;
  void *base = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

bool CommitMemory(void *base, size_t size) {
  return size == 0 || mprotect(base, size, PROT_READ | PROT_WRITE) == 0;
}

void DecommitMemory(void *base, size_t size) {
  if (size == 0)
    return;
  madvise(base, size, MADV_DONTNEED);
  mprotect(base, size, PROT_NONE);
}

void ReleaseMemory(void *base, size_t size) {
  if (base && size)
    munmap(base, size);
}

} // namespace os
