// Stands in for the server log: none is open, so nothing is written.
#include "server/sv_log.h"

void SV_LogPrintf(const char *, ...) {}
void SV_LogPrint(const char *) {}
bool SV_LogIsEnabled() { return false; }
void SV_LogFlushPeriodically() {}
