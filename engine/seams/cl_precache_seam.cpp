// Stands in for the client's sign-on consistency steps: no table is replayed, every checksum is accepted, no
// whitelist exists and no world model is registered.
#include "client/cl_precache.h"

void CL_InstallAndInvokeClientStringTableCallbacks() {}
bool CL_CheckCRCs(const char *) { return true; }
void CL_FetchPureServerWhitelist() {}
void CL_RegisterResources() {}
void CL_ReleasePureServerWhitelist(CPureServerWhitelist *) {}
void CL_ApplyPureServerWhitelist(CPureServerWhitelist *) {}
