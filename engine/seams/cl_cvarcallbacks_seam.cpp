// Stands in for the platform client and remote console client: no identity, only the rcon target.
#include "client/cl_cvarcallbacks.h"

namespace {
netadr_t s_RconTarget;
} // namespace

bool CL_GetPlatformUserName(char *, int) { return false; }

bool CL_GetPlatformAppId(int *) { return false; }

void CL_SetRegistryInteger(const char *, int) {}

void RCon_SetTargetAddress(const netadr_t &address) { s_RconTarget = address; }

const netadr_t &RCon_GetTargetAddress() { return s_RconTarget; }
void RCon_SendCommand(const char *) {}
