// Stands in for the platform client: no identity.
#include "client/cl_cvarcallbacks.h"

bool CL_GetPlatformUserName(char *, int) { return false; }

bool CL_GetPlatformAppId(int *) { return false; }

void CL_SetRegistryInteger(const char *, int) {}
