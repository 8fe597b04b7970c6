// The allocation entry points every module links beside its operator new
// and delete overrides. All of them forward to basis0's g_pMemAlloc.
//
// The C library's malloc and free are deliberately not replaced: on Linux
// one heap serves the system libraries too, and capturing it would also
// capture Mesa, SDL and the sanitizers. Memory from operator new must
// therefore be released with operator delete or MemAlloc_Free, not free().
#pragma once

#include <cstddef>

void *MemAlloc_Alloc(size_t size);
void *MemAlloc_Realloc(void *mem, size_t size);
void MemAlloc_Free(void *mem);
// count * size bytes, all zero; null when the product overflows.
void *MemAlloc_AllocCleared(size_t count, size_t size);
// Reallocates to count * size bytes and zeroes all of them (the old contents
// are not kept); null, with the block untouched, when the product overflows.
void *MemAlloc_ReallocCleared(void *mem, size_t count, size_t size);
size_t MemAlloc_BlockSize(void *mem);
// 1 when the shared allocator is present.
int MemAlloc_IsPresent();
// A copy of the text with its terminator; null for null text.
char *MemAlloc_StrDup(const char *text);
// The allocator's heap check: _HEAPOK when sound.
int MemAlloc_HeapCheck();

// Allocator object for standard containers in the engine.
class VStdAllocator {
public:
  virtual void *Alloc(size_t size);
  virtual void Free(void *mem);
  virtual ~VStdAllocator() = default;
};
