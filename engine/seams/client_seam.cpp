// Stands in for the remote performance test.
#include "client/client.h"

void ForgetRemotePerfClient(int) {}
