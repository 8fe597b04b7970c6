// The engine hunk over a memory stack, with per-name accounting for
// "hunk_print_allocations".
#include "hunk.h"

#include "basis1/convar.h"
#include "basis1/memstack.h"
#include "basis1/utldict.h"
#include "basis1/utlvector.h"
#include "host_cvars.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHunkMaxSize = 48 * 1024 * 1024;
constexpr size_t kHunkCommitIncrement = 64 * 1024;
constexpr int kHunkInitialCommit = 40 * 1024 * 1024;
constexpr size_t kHunkAlignment = 16;
constexpr int kMinimumHunkMB = 48;
constexpr size_t kMinimumDataCacheSize = 1024 * 1024;

CMemoryStack g_HunkMemoryStack;

// Bytes requested under each name since the last roll-back.
CUtlDict<int> s_HunkAllocations;

ConVar hunk_track_allocation_types("hunk_track_allocation_types", "1", FCVAR_CHEAT);

void TrackAllocation(const char *pName, int nSize) {
  if (!hunk_track_allocation_types.GetBool())
    return;
  if (!pName)
    pName = "unknown";
  const int i = s_HunkAllocations.Find(pName);
  if (i == s_HunkAllocations.InvalidIndex())
    s_HunkAllocations.Insert(pName, nSize);
  else
    s_HunkAllocations[i] += nSize;
}

void PrintAllocationLine(const char *pName, int nSize) { Msg("    %55s:%10d\n", pName, nSize); }

void Hunk_PrintAllocations_f() {
  Msg("Hunk allocations:\n");
  CUtlVector<int> order;
  int total = 0;
  for (int i = s_HunkAllocations.First(); i != s_HunkAllocations.InvalidIndex();
       i = s_HunkAllocations.Next(i)) {
    if (s_HunkAllocations[i] == 0)
      continue;
    order.AddToTail(i);
    total += s_HunkAllocations[i];
  }
  std::sort(order.begin(), order.end(),
            [](int a, int b) { return s_HunkAllocations[a] > s_HunkAllocations[b]; });
  PrintAllocationLine("TOTAL:", total);
  for (int i : order)
    PrintAllocationLine(s_HunkAllocations.GetElementName(i), s_HunkAllocations[i]);
}

ConCommand hunk_print_allocations("hunk_print_allocations", Hunk_PrintAllocations_f, nullptr, FCVAR_CHEAT);

} // namespace

void Memory_Init() {
  size_t maxSize = kHunkMaxSize;
  while (!g_HunkMemoryStack.Init("g_HunkMemoryStack", maxSize, kHunkCommitIncrement, kHunkInitialCommit,
                                 kHunkAlignment)) {
    const int maxMB = int(maxSize / (1024 * 1024));
    Warning("Unable to allocate %d MB of memory, trying %d MB instead\n", maxMB, maxMB / 2);
    maxSize /= 2;
    if (maxSize < size_t(kMinimumHunkMB) * 1024 * 1024)
      Error("Failed to allocate minimum memory requirement for game (%d MB)\n", kMinimumHunkMB);
  }
  // The data cache takes Memory_DataCacheSize of the budget once start-up
  // connects it.
}

void Memory_Shutdown() {
  g_HunkMemoryStack.Term();
  s_HunkAllocations.Purge();
}

size_t Memory_DataCacheSize(size_t processMemoryBudget) {
  const size_t used = g_HunkMemoryStack.GetUsed();
  const size_t rest = processMemoryBudget > used ? processMemoryBudget - used : 0;
  return std::max(rest, kMinimumDataCacheSize);
}

void *Hunk_AllocName(int nSize, const char *pName, bool bClear) {
  Assert(g_HunkMemoryStack.IsInitialized());
  // A negative size is a caller's fault; it must not turn into a huge request.
  void *pBlock = nSize >= 0 ? g_HunkMemoryStack.Alloc(size_t(nSize)) : nullptr;
  if (!pBlock)
    Error("Engine hunk overflow!\n");
  TrackAllocation(pName, nSize);
  if (bClear)
    memset(pBlock, 0, size_t(nSize));
  return pBlock;
}

void Hunk_RollBackTo(int nMark) {
  if (nMark >= 0)
    g_HunkMemoryStack.FreeToAllocPoint(MemoryStackMark_t(nMark), false);
  s_HunkAllocations.RemoveAll();
}

int Hunk_UsedSize() { return int(g_HunkMemoryStack.GetUsed()); }

void Hunk_OnMapStart(int nSize) {
  nSize = std::max(nSize, kHunkInitialCommit);
  if (developer.GetBool())
    DevMsg("Hunk_OnMapStart: %d\n", nSize);
  if (nSize != Hunk_CommittedSize())
    g_HunkMemoryStack.CommitTo(static_cast<byte *>(g_HunkMemoryStack.GetBase()) + nSize);
}

int Hunk_CommittedSize() { return int(g_HunkMemoryStack.GetSize()); }

void Hunk_PrintTotals() {
  Msg("Total used memory:      %d\n", Hunk_UsedSize());
  Msg("Total committed memory: %d\n", Hunk_CommittedSize());
}
