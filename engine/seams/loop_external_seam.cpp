// Stands in for the server frame: none runs.
#include "host/loop_external.h"

void SV_Frame(bool) {}
