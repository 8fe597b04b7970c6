// The memory budget of the engine hunk and the data cache, and the
// "star_memory" report. Sizes are 64-bit: machines with more than 4 GB are
// the rule, and a quarter of 0xFFFFFFFF must not wrap.
#include "sys.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "os/os_memory.h"
#include "sys_cvars.h"

#include <algorithm>

namespace {

constexpr int64_t kOneMB = int64_t(1) << 20;
constexpr uint64_t kLeastPhysical = 0x8000000;   // 128 MB
constexpr uint64_t kSmallMachine = 0x20000000;   // 512 MB
constexpr uint64_t kLargestCounted = 0xFFFFFFFF; // 4 GB and more count as this

int64_t s_nMemoryBudget = 0;

} // namespace

int64_t Sys_ComputeMemoryBudget(uint64_t nPhysicalBytes, bool bMinMemory, int nMinMB, int nMaxMB,
                                int nMaxDedicatedMB) {
  const int64_t nMin = int64_t(nMinMB) * kOneMB;
  const int64_t nUpper = int64_t(std::max(nMinMB, nMaxMB)) * kOneMB;
  if (bMinMemory)
    return nMin;

  int64_t nBudget;
  if (nPhysicalBytes >= uint64_t(1) << 32) {
    nBudget = int64_t(kLargestCounted / 4);
  } else {
    if (nPhysicalBytes == 0)
      nPhysicalBytes = uint64_t(nUpper > 0 ? nUpper : 0);
    if (nPhysicalBytes < kLeastPhysical)
      return -1;
    nBudget = int64_t(nPhysicalBytes / 4);
    if (nPhysicalBytes <= kSmallMachine)
      nBudget = std::min(nBudget, int64_t(nMaxDedicatedMB) * kOneMB);
  }
  nBudget = std::max(nBudget, nMin);
  return std::min(nBudget, nUpper);
}

void Sys_InitMemory() {
  const uint64_t nPhysical = os::QueryMemoryStatus().m_nTotalPhysical;
  const int64_t nBudget = Sys_ComputeMemoryBudget(nPhysical, CommandLine()->FindParm("-minmemory") != 0,
                                                  mem_min_heapsize.GetInt(), mem_max_heapsize.GetInt(),
                                                  mem_max_heapsize_dedicated.GetInt());
  if (nBudget < 0)
    Sys_Error("Available memory less than 128MB!!! %llu\n", static_cast<unsigned long long>(nPhysical));
  s_nMemoryBudget = nBudget;
}

void Sys_ShutdownMemory() { s_nMemoryBudget = 0; }

int64_t Sys_GetMemoryBudget() { return s_nMemoryBudget; }

void Sys_PrintMemoryStatus() {
  const os::MemoryStatus status = os::QueryMemoryStatus();
  const double flMB = double(kOneMB);
  Msg("Available: %.2f MB, Used: %.2f MB, Free: %.2f MB\n", double(status.m_nTotalPhysical) / flMB,
      double(status.m_nTotalPhysical - std::min(status.m_nAvailablePhysical, status.m_nTotalPhysical)) / flMB,
      double(status.m_nAvailablePhysical) / flMB);
}
