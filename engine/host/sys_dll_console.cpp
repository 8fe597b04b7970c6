// The engine's console logging listener and the crash-dump spew ring: every
// logged line is kept for a crash report, then printed to the console (and
// to a dedicated server's console, else to standard output in text mode); a
// logged error ends the engine.
#include "sys.h"
#include "sys_local.h"

#include "basis0/logging.h"
#include "basis0/threadtools.h"
#include "basis1/fmtstr.h"
#include "basis1/utllinkedlist.h"
#include "basis1/utlstring.h"
#include "console/console.h"
#include "engine_dll/sys_dedicatedapi.h"
#include "sys_cvars.h"

#include <cstdio>

namespace {

CThreadFastMutex s_SpewLock;
CUtlLinkedList<CUtlString, int> s_SpewLines;
int s_nSpewLineNumber = 0;

// True while this thread is inside the listener: a message logged from
// inside (an error while printing) is kept in the ring but not printed again.
thread_local bool t_bInListener = false;

Color SeverityColor(const LoggingContext_t &context) {
  switch (context.m_Severity) {
  case LS_WARNING:
    return Color(255, 90, 90, 255);
  case LS_ASSERT:
    return Color(255, 20, 20, 255);
  case LS_ERROR:
    return Color(20, 70, 255, 255);
  default:
    return context.m_Color.GetRawColor() == UNSPECIFIED_LOGGING_COLOR.GetRawColor()
               ? Color(255, 255, 255, 255)
               : context.m_Color;
  }
}

class CEngineConsoleLoggingListener final : public ILoggingListener {
public:
  void Log(const LoggingContext_t *pContext, const char *pMessage) override {
    // Lines not for the console would only reach the server log, which
    // keeps its own listener.
    if (pContext->m_Flags & LCF_DO_NOT_ECHO)
      return;

    const bool bWasInListener = t_bInListener;
    t_bInListener = true;
    Sys_AddSpewLine(pMessage);
    if (!bWasInListener) {
      // A dedicated server's program shows the text on its own console,
      // which is this process's standard output too: printing it there as
      // well would show every line twice.
      if (DedicatedServer_HasConsole()) {
        DedicatedExports()->Sys_Printf(pMessage);
      } else if (Sys_IsTextMode()) {
        printf("%s", pMessage);
        fflush(stdout);
      }
      // The console's own listener draws it in the colour chosen here.
      const LoggingContext_t colored{pContext->m_ChannelID, pContext->m_Flags, LS_MESSAGE,
                                     SeverityColor(*pContext)};
      Con_GetLoggingListener()->Log(&colored, pMessage);
    }
    t_bInListener = bWasInListener;

    if (pContext->m_Severity == LS_ERROR)
      Sys_Error("%s", pMessage);
  }
} s_ConsoleLoggingListener;

} // namespace

ILoggingListener *Sys_GetConsoleLoggingListener() { return &s_ConsoleLoggingListener; }

void Sys_AddSpewLine(const char *pText) {
  CFmtStrN<2048> line("%d(%f):  %s", s_nSpewLineNumber, Plat_FloatTime(), pText ? pText : "");
  AUTO_LOCK(s_SpewLock);
  ++s_nSpewLineNumber;
  const int nKeep = sys_minidumpspewlines.GetInt();
  while (s_SpewLines.Count() > 0 && s_SpewLines.Count() >= nKeep)
    s_SpewLines.Remove(s_SpewLines.Head());
  if (nKeep > 0)
    s_SpewLines.AddToTail(CUtlString(line.Get()));
}

int Sys_SpewLineCount() {
  AUTO_LOCK(s_SpewLock);
  return s_SpewLines.Count();
}

const char *Sys_SpewLine(int nIndex) {
  AUTO_LOCK(s_SpewLock);
  int n = 0;
  for (int i = s_SpewLines.Head(); i != s_SpewLines.InvalidIndex(); i = s_SpewLines.Next(i), ++n) {
    if (n == nIndex)
      return s_SpewLines[i].Get();
  }
  return nullptr;
}

void Sys_ClearSpewLines() {
  AUTO_LOCK(s_SpewLock);
  s_SpewLines.RemoveAll();
}
