#include "os/os_process.h"

#include <sys/resource.h>

namespace os {

bool SetProcessPriority(ProcessPriority priority) {
  return setpriority(PRIO_PROCESS, 0, priority == PRIORITY_IDLE ? 19 : -10) == 0;
}

} // namespace os
