// basis0's output and assertion functions, all routed through the logging
// system (logging.h): Msg and Warning go to the "General" channel, ConMsg and
// ConColorMsg to "Console", DevMsg and DevWarning to "Developer" (level 2 and
// above to "DeveloperVerbose"), ConDMsg to "DeveloperConsole", failed
// assertions to "Assert". Error is fatal and never returns.
#pragma once

#include "basis0/logging.h"
#include "basis0/platform.h"
#include "color.h"

#define FMTFUNC(fmt, args) __attribute__((format(printf, fmt, args)))

BASIS0_API void Msg(const char *fmt, ...) FMTFUNC(1, 2);
BASIS0_API void Warning(const char *fmt, ...) FMTFUNC(1, 2);
BASIS0_API void DevMsg(const char *fmt, ...) FMTFUNC(1, 2);
BASIS0_API void DevMsg(int level, const char *fmt, ...) FMTFUNC(2, 3);
BASIS0_API void DevWarning(const char *fmt, ...) FMTFUNC(1, 2);
BASIS0_API void DevWarning(int level, const char *fmt, ...) FMTFUNC(2, 3);
BASIS0_API void ConMsg(const char *fmt, ...) FMTFUNC(1, 2);
BASIS0_API void ConColorMsg(const Color &color, const char *fmt, ...) FMTFUNC(2, 3);
BASIS0_API void ConDMsg(const char *fmt, ...) FMTFUNC(1, 2);
// Logs the message as an error and ends the process: exit code 100, unless
// a listener (the engine's) ends it first.
[[noreturn]] BASIS0_API void Error(const char *fmt, ...) FMTFUNC(1, 2);

// The start-up timing log: each line is "<seconds since process start> /
// <seconds since the previous line>:  <text>". Lines go to the file named by
// COM_TimestampedLogSetFile, else to "timestamped.log" in the working folder
// while the command line holds -profile, else nowhere.
BASIS0_API void COM_TimestampedLog(const char *fmt, ...) FMTFUNC(1, 2);
// Appends to this file from now on (created when missing); null stops the
// log; "" goes back to the -profile rule.
BASIS0_API void COM_TimestampedLogSetFile(const char *path);

// The developer level: 1 and above turn on the channels tagged "Developer",
// 2 and above those tagged "DeveloperVerbose"; below, they show errors only.
// Channel levels set directly (the engine's "developer" handling) win until
// the next call.
BASIS0_API void SetDeveloperLevel(int level);
BASIS0_API int GetDeveloperLevel();

// Warnings and errors may carry the caller's stack, this many frames deep.
BASIS0_API void _Warning_AlwaysSpewCallStack_Enable(bool bEnable);
BASIS0_API void _Warning_AlwaysSpewCallStack_Length(int iMaxCallStackLength);
BASIS0_API void _Error_AlwaysSpewCallStack_Enable(bool bEnable);
BASIS0_API void _Error_AlwaysSpewCallStack_Length(int iMaxCallStackLength);

// Reports a failed assertion as "<file> (<line>) : Assertion Failed: <text>";
// returns true when the caller should break into the debugger.
BASIS0_API bool _AssertFailed(const char *file, int line, const char *expr);
// AssertMsg's message is plain text when it comes alone and a printf format
// when arguments follow it.
BASIS0_API bool _AssertMsgFailed(const char *file, int line, const char *msg);
BASIS0_API bool _AssertMsgFailedFormat(const char *file, int line, const char *fmt, ...) FMTFUNC(3, 4);
template <typename... Args>
inline bool _AssertMsgFailed(const char *file, int line, const char *fmt, Args... args) {
  return _AssertMsgFailedFormat(file, line, fmt, args...);
}
// True when a graphical assertion dialog handles asserts (never here).
BASIS0_API bool ShouldUseNewAssertDialog();

#ifdef NDEBUG
#define Assert(x) ((void)0)
#define AssertMsg(x, ...) ((void)0)
#define Verify(x) ((void)(x))
#else
#define Assert(x) ((x) ? (void)0 : _AssertFailed(__FILE__, __LINE__, #x) ? Plat_DebugBreak() : (void)0)
#define AssertMsg(x, ...)                                                                                    \
  ((x) ? (void)0 : _AssertMsgFailed(__FILE__, __LINE__, __VA_ARGS__) ? Plat_DebugBreak() : (void)0)
#define Verify(x) Assert(x)
#endif
#define COMPILE_TIME_ASSERT(x) static_assert(x, #x)
