#include "os/os_memory.h"

#include <sys/sysinfo.h>

namespace os {

MemoryStatus QueryMemoryStatus() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0)
    return {0, 0};
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  return {uint64_t(info.totalram) * unit, (uint64_t(info.freeram) + uint64_t(info.bufferram)) * unit};
}

} // namespace os
