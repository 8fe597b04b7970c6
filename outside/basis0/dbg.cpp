// The classic output functions as thin fronts of the logging system.
#include "basis0/dbg.h"

#include "logging_local.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <execinfo.h>

namespace {

std::atomic<int> s_developer{0};
std::atomic<bool> s_warningStacks{false}, s_errorStacks{false};
std::atomic<int> s_warningStackLength{5}, s_errorStackLength{20};

// The text plus, when asked for, the caller's stack (one frame per line).
std::string WithCallStack(std::string text, bool enabled, int length) {
  if (!enabled || length <= 0)
    return text;
  void *frames[64];
  int count = backtrace(frames, 64);
  // Frame 0 is this function and 1 its caller in basis0; skip both.
  int first = 2, last = std::min(count, first + length);
  if (first >= last)
    return text;
  char **symbols = backtrace_symbols(frames + first, last - first);
  if (!symbols)
    return text;
  text += "Call stack:\n";
  for (int i = 0; i < last - first; ++i) {
    text += "  ";
    text += symbols[i];
    text += '\n';
  }
  free(symbols);
  return text;
}

} // namespace

#define FORWARD(channel, severity, color, fmt)                                                               \
  va_list args;                                                                                              \
  va_start(args, fmt);                                                                                       \
  LoggingSystem_LogV(channel, severity, color, fmt, args);                                                   \
  va_end(args)

void SetDeveloperLevel(int level) {
  s_developer = level;
  LoggingSystem_SetChannelSpewLevelByTag("Developer", level >= 1 ? LS_MESSAGE : LS_ERROR);
  LoggingSystem_SetChannelSpewLevelByTag("DeveloperVerbose", level >= 2 ? LS_MESSAGE : LS_ERROR);
}
int GetDeveloperLevel() { return s_developer; }

void Msg(const char *fmt, ...) { FORWARD(LOG_GENERAL, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR, fmt); }
void ConMsg(const char *fmt, ...) { FORWARD(LOG_CONSOLE, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR, fmt); }
void ConColorMsg(const Color &color, const char *fmt, ...) { FORWARD(LOG_CONSOLE, LS_MESSAGE, color, fmt); }
void ConDMsg(const char *fmt, ...) {
  FORWARD(LOG_DEVELOPER_CONSOLE, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR, fmt);
}
void DevMsg(const char *fmt, ...) { FORWARD(LOG_DEVELOPER, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR, fmt); }
void DevMsg(int level, const char *fmt, ...) {
  FORWARD(level >= 2 ? LOG_DEVELOPER_VERBOSE : LOG_DEVELOPER, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR, fmt);
}
void DevWarning(const char *fmt, ...) { FORWARD(LOG_DEVELOPER, LS_WARNING, UNSPECIFIED_LOGGING_COLOR, fmt); }
void DevWarning(int level, const char *fmt, ...) {
  FORWARD(level >= 2 ? LOG_DEVELOPER_VERBOSE : LOG_DEVELOPER, LS_WARNING, UNSPECIFIED_LOGGING_COLOR, fmt);
}

void Warning(const char *fmt, ...) {
  if (!LoggingSystem_IsChannelEnabled(LOG_GENERAL, LS_WARNING))
    return;
  va_list args;
  va_start(args, fmt);
  std::string text = WithCallStack(LoggingFormatV(fmt, args), s_warningStacks, s_warningStackLength);
  va_end(args);
  LoggingSystem_LogDirect(LOG_GENERAL, LS_WARNING, UNSPECIFIED_LOGGING_COLOR, text.c_str());
}

void Error(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = WithCallStack(LoggingFormatV(fmt, args), s_errorStacks, s_errorStackLength);
  va_end(args);
  LoggingSystem_LogDirect(LOG_GENERAL, LS_ERROR, UNSPECIFIED_LOGGING_COLOR, text.c_str());
  // A policy that let the error pass cannot make Error return.
  Plat_ExitProcess(100);
}

void _Warning_AlwaysSpewCallStack_Enable(bool bEnable) { s_warningStacks = bEnable; }
void _Warning_AlwaysSpewCallStack_Length(int iMaxCallStackLength) {
  s_warningStackLength = iMaxCallStackLength;
}
void _Error_AlwaysSpewCallStack_Enable(bool bEnable) { s_errorStacks = bEnable; }
void _Error_AlwaysSpewCallStack_Length(int iMaxCallStackLength) { s_errorStackLength = iMaxCallStackLength; }

bool _AssertFailed(const char *file, int line, const char *expr) {
  return LoggingSystem_Log(LOG_ASSERT, LS_ASSERT, "%s (%d) : Assertion Failed: %s\n", file, line, expr) ==
         LR_DEBUGGER;
}

bool _AssertMsgFailed(const char *file, int line, const char *msg) { return _AssertFailed(file, line, msg); }

bool _AssertMsgFailedFormat(const char *file, int line, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = LoggingFormatV(fmt, args);
  va_end(args);
  return _AssertFailed(file, line, text.c_str());
}

bool ShouldUseNewAssertDialog() { return false; }
