// Global allocation overrides of one module: operator new and delete route
// to basis0's shared allocator, so memory may cross modules, and a pure
// virtual call ends the process.
#include "memoverride.h"

#include "basis0/dbg.h"
#include "basis0/memalloc.h"

#include <cstdlib>
#include <cstring>
#include <new>

void *MemAlloc_Alloc(size_t size) { return g_pMemAlloc->Alloc(size); }
void *MemAlloc_Realloc(void *mem, size_t size) { return g_pMemAlloc->Realloc(mem, size); }
void MemAlloc_Free(void *mem) { g_pMemAlloc->Free(mem); }

void *MemAlloc_AllocCleared(size_t count, size_t size) {
  size_t bytes;
  if (!MemAlloc_MulSize(count, size, &bytes))
    return nullptr;
  void *mem = g_pMemAlloc->Alloc(bytes);
  memset(mem, 0, bytes);
  return mem;
}

void *MemAlloc_ReallocCleared(void *mem, size_t count, size_t size) {
  size_t bytes;
  if (!MemAlloc_MulSize(count, size, &bytes))
    return nullptr;
  void *out = g_pMemAlloc->Realloc(mem, bytes);
  memset(out, 0, bytes);
  return out;
}

size_t MemAlloc_BlockSize(void *mem) { return g_pMemAlloc->GetSize(mem); }
int MemAlloc_IsPresent() { return g_pMemAlloc ? 1 : 0; }

char *MemAlloc_StrDup(const char *text) {
  if (!text)
    return nullptr;
  size_t len = strlen(text) + 1;
  char *copy = static_cast<char *>(g_pMemAlloc->Alloc(len));
  memcpy(copy, text, len);
  return copy;
}

int MemAlloc_HeapCheck() { return g_pMemAlloc->heapchk(); }

void *VStdAllocator::Alloc(size_t size) { return size ? g_pMemAlloc->Alloc(size) : nullptr; }
void VStdAllocator::Free(void *mem) { g_pMemAlloc->Free(mem); }

void *operator new(size_t size) { return g_pMemAlloc->Alloc(size); }
void *operator new[](size_t size) { return g_pMemAlloc->Alloc(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return g_pMemAlloc->Alloc(size); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return g_pMemAlloc->Alloc(size); }
void operator delete(void *mem) noexcept { g_pMemAlloc->Free(mem); }
void operator delete[](void *mem) noexcept { g_pMemAlloc->Free(mem); }
void operator delete(void *mem, size_t) noexcept { g_pMemAlloc->Free(mem); }
void operator delete[](void *mem, size_t) noexcept { g_pMemAlloc->Free(mem); }
void operator delete(void *mem, const std::nothrow_t &) noexcept { g_pMemAlloc->Free(mem); }
void operator delete[](void *mem, const std::nothrow_t &) noexcept { g_pMemAlloc->Free(mem); }

// Over-aligned forms: the shared allocator gives malloc's alignment only, so
// these keep the C library's aligned allocation.
void *operator new(size_t size, std::align_val_t al) {
  void *p = aligned_alloc(size_t(al), (size + size_t(al) - 1) & ~(size_t(al) - 1));
  if (!p)
    Error("operator new: out of memory\n");
  return p;
}
void *operator new[](size_t size, std::align_val_t al) { return operator new(size, al); }
void operator delete(void *mem, std::align_val_t) noexcept { free(mem); }
void operator delete[](void *mem, std::align_val_t) noexcept { free(mem); }
void operator delete(void *mem, size_t, std::align_val_t) noexcept { free(mem); }
void operator delete[](void *mem, size_t, std::align_val_t) noexcept { free(mem); }

extern "C" void __cxa_pure_virtual() {
  if (Plat_IsInDebugSession())
    Plat_DebugBreak();
  WriteMiniDump();
  Plat_ExitProcess(1);
}
