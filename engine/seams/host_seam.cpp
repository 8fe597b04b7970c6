// Stand-in for the pre-start-up configuration read: nothing to read yet.
#include "boot_standin.h"

void Host_ReadPreStartupConfiguration() {}
