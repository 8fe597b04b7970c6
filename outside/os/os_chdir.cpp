#include "os/os_cwd.h"
#include "os/os_path.h"

#include <climits>
#include <unistd.h>

namespace os {

bool SetWorkingDirectory(const char *path) {
  char real[PATH_MAX];
  return ResolvePathCase(path, real, sizeof(real)) && chdir(real) == 0;
}

} // namespace os
