// Path surgery on texts that may use either slash.
#include "basis1/strtools.h"

bool Q_IsAbsolutePath(const char *path) {
  if (!path || !path[0])
    return false;
  return path[1] == ':' || path[0] == '/' || path[0] == '\\';
}
