// Operating-system boundary for the machine's memory figures.
#pragma once

#include <cstdint>

namespace os {

struct MemoryStatus {
  uint64_t m_nTotalPhysical;     // bytes of physical memory; 0 when unknown
  uint64_t m_nAvailablePhysical; // bytes free for new use (free plus reclaimable)
};

MemoryStatus QueryMemoryStatus();

} // namespace os
