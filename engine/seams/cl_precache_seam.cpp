// Stands in for the client's pure-server whitelist: none is ever fetched or applied.
#include "client/cl_precache.h"

void CL_FetchPureServerWhitelist() {}
void CL_ReleasePureServerWhitelist(CPureServerWhitelist *) {}
void CL_ApplyPureServerWhitelist(CPureServerWhitelist *) {}
