// Stand-ins for the host's error exits until the host lands. The real ones
// unwind to the start of the frame; these only report, and the callers
// return a failure after them.
#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cstdarg>

void Host_Error(const char *fmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, fmt);
  Q_vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  Warning("\nHost_Error: %s\n\n", text);
}

void Host_EndGame(bool, const char *fmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, fmt);
  Q_vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  Warning("Host_EndGame: %s", text);
}
