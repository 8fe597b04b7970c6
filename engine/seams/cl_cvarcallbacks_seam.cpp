// Stands in for the platform client: no identity, except that "-plexouser
// <id>" names the local user's platform identifier, so that the checks that
// read it can be reached from the shipped game.
#include "client/cl_cvarcallbacks.h"

#include "basis0/icommandline.h"

#include <cstdlib>

bool CL_GetPlatformUserName(char *, int) { return false; }

bool CL_GetPlatformAppId(int *) { return false; }

void CL_SetRegistryInteger(const char *, int) {}

bool CL_GetPlatformUserID(uint64_t *pID) {
  const char *pValue = CommandLine()->ParmValue("-plexouser", "");
  char *pEnd = nullptr;
  const unsigned long long ulValue = std::strtoull(pValue, &pEnd, 10);
  if (!pValue[0] || !pEnd || *pEnd != '\0' || ulValue == 0)
    return false;
  *pID = ulValue;
  return true;
}
