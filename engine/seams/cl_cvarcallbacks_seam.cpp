// The platform client and the remote console client are not built yet: no
// platform identity is known, and the remote console only remembers its
// target.
#include "client/cl_cvarcallbacks.h"

namespace {
netadr_t s_RconTarget;
} // namespace

bool CL_GetPlatformUserName(char *, int) { return false; }

bool CL_GetPlatformAppId(int *) { return false; }

void CL_SetRegistryInteger(const char *, int) {}

void RCon_SetTargetAddress(const netadr_t &address) { s_RconTarget = address; }

const netadr_t &RCon_GetTargetAddress() { return s_RconTarget; }
