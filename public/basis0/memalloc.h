// basis0's shared allocator. Every module routes its allocation operators to
// g_pMemAlloc, so memory allocated in one module may be freed in another.
#pragma once

#include "basis0/platform.h"

class IMemAlloc {
public:
  // Returns usable memory or ends the process.
  virtual void *Alloc(size_t size) = 0;
  virtual void *Realloc(void *mem, size_t size) = 0;
  virtual void Free(void *mem) = 0;
  // Size of a block as allocated; 0 for null.
  virtual size_t GetSize(void *mem) = 0;
  // Consistency check of the heap; returns _HEAPOK when sound.
  virtual int heapchk() = 0;
  // Bytes currently held through this allocator.
  virtual int64 GetBytesInUse() = 0;

protected:
  ~IMemAlloc() = default;
};

enum { _HEAPOK = -2, _HEAPBADNODE = -4 };

BASIS0_API extern IMemAlloc *g_pMemAlloc;

// Overflow-checked count * size; false when the product does not fit.
inline bool MemAlloc_MulSize(size_t count, size_t size, size_t *out) {
  return !__builtin_mul_overflow(count, size, out);
}
