// Stands in for the host's pre-start-up configuration read: nothing to read yet.
#include "host/host.h"

void Host_ReadPreStartupConfiguration() {}
