#include "os/os_cwd.h"

#include <unistd.h>

namespace os {

bool GetWorkingDirectory(char *out, size_t outSize) {
  if (!out || !outSize)
    return false;
  if (!getcwd(out, outSize)) {
    out[0] = 0;
    return false;
  }
  return true;
}

} // namespace os
