// Stands in for the client main services: no reconnect is attempted and nothing runs at the end of the
// sign-on, player records are not read.
#include "client/cl_main.h"

void CL_OnSignonComplete() {}
void CL_OnUserInfoTableChanged(void *, INetworkStringTable *, int, const char *, const void *) {}
