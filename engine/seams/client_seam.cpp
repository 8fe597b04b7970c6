// Stands in for the remote performance test's game-server side: no slots to forget.
#include "client/client.h"

void ForgetRemotePerfClient(int) {}
