// Stands in for the client's player records: the user-info table's changes are not read.
#include "client/cl_main.h"

void CL_OnUserInfoTableChanged(void *, INetworkStringTable *, int, const char *, const void *) {}
