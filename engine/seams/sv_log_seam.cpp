// Stands in for the server log: none is open, so nothing is written.
#include "server/sv_log.h"

void SV_LogPrintf(const char *, ...) {}
