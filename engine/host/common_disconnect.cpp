// The pending reason of the last disconnection.
#include "common.h"

#include "basis1/strtools.h"

#include <cstdarg>

namespace {

bool s_bPending = false;
char s_szReason[256] = {};

} // namespace

void COM_ExplainDisconnection(bool bPrint, const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  Q_strncpy(s_szReason, text, sizeof(s_szReason));
  s_bPending = true;
  if (bPrint)
    ConMsg("%s\n", s_szReason);
}

bool COM_HasPendingDisconnection() { return s_bPending; }
const char *COM_GetDisconnectionReason() { return s_szReason; }

void COM_ClearPendingDisconnection() {
  s_bPending = false;
  s_szReason[0] = '\0';
}
