// Stands in for the thread pool's controls and the server's hostname event behind the host's callbacks.
#include "host/host_cvars.h"

void ThreadPoolAffinityChanged(IConVar *, const char *, float) {}
void ThreadPoolReserveChanged(IConVar *, const char *, float) {}
void HostnameChanged(IConVar *, const char *, float) {}
