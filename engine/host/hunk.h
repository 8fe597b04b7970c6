// The engine hunk: one reserved region from which level data is allocated by
// moving a single top pointer. Nothing is freed block by block; the host
// rolls the whole hunk back to a mark when a level ends. Main thread only.
#pragma once

#include <cstddef>

// Reserves the hunk (48 MB, 40 MB of it committed at once). Failing to get
// the minimum is fatal.
void Memory_Init();
// Frees the whole hunk.
void Memory_Shutdown();

// The data cache's share of the process memory budget: what the hunk does not
// use, at least 1 MB.
size_t Memory_DataCacheSize(size_t processMemoryBudget);

// A block of at least 16 bytes, 16-aligned, zero-filled with bClear. name
// (may be null: "unknown") is charged with nSize while
// hunk_track_allocation_types is on. Running out of hunk is fatal.
void *Hunk_AllocName(int nSize, const char *pName = nullptr, bool bClear = true);
// Frees everything allocated after the mark (a used size taken earlier),
// keeping the committed pages, and clears the per-name accounting.
void Hunk_RollBackTo(int nMark);
// The hunk's used size (top minus base): the mark to roll back to.
int Hunk_UsedSize();
// Commits exactly max(nSize, 40 MB) bytes from the base for the new map.
void Hunk_OnMapStart(int nSize);
int Hunk_CommittedSize();
// Prints the used and committed sizes.
void Hunk_PrintTotals();
