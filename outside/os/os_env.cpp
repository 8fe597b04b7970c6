// The process environment through the C library.
#include "os/os_env.h"

#include <cstdlib>
#include <cstring>

namespace os {

bool GetEnvironmentVariable(const char *pName, char *out, size_t outSize) {
  if (out && outSize)
    out[0] = 0;
  const char *value = pName ? getenv(pName) : nullptr;
  if (!value || !out || strlen(value) >= outSize)
    return false;
  memcpy(out, value, strlen(value) + 1);
  return true;
}

bool SetEnvironmentVariable(const char *pName, const char *pValue) {
  if (!pName || !pName[0] || strchr(pName, '='))
    return false;
  return (pValue ? setenv(pName, pValue, 1) : unsetenv(pName)) == 0;
}

} // namespace os
