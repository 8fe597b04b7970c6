// Start-up step tracker: the log lines only, for now.
#include "tracestartup.h"

#include "basis0/dbg.h"

void TraceInit(const char *pInitName, const char * /*pShutdownName*/, int /*nRow*/) {
  COM_TimestampedLog("%s", pInitName);
}

void TraceShutdown(const char *pShutdownName, int /*nRow*/) { COM_TimestampedLog("%s", pShutdownName); }
