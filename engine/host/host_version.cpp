// The engine's version numbers and the platform's view of the application.
#include "host_version.h"

#include "client/cl_cvarcallbacks.h"

namespace {
int g_nHostVersion = 0;
constexpr int kDefaultPlatformAppId = 215;
} // namespace

int GetHostVersion() { return g_nHostVersion; }

int Host_GetPlatformAppId() {
  int nAppId = 0;
  return CL_GetPlatformAppId(&nAppId) ? nAppId : kDefaultPlatformAppId;
}

const char *Host_PlatformUniverseTag(int nUniverse) {
  switch (nUniverse) {
  case 1:
    return "";
  case 2:
    return "(beta)";
  case 3:
    return "(internal)";
  case 4:
    return "(dev)";
  case 5:
    return "(rc)";
  default:
    return "(unknown)";
  }
}
