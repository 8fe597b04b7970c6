// basis0's output and assertion functions. Msg and friends go to the logging
// system's general channel; Error is fatal and never returns.
#pragma once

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
// Prints the message and ends the process (exit code 100 unless a handler
// installed by the engine ends it first).
[[noreturn]] BASIS0_API void Error(const char *fmt, ...) FMTFUNC(1, 2);

// Developer level for DevMsg: messages above it are dropped. Set by the
// engine's "developer" variable.
BASIS0_API void SetDeveloperLevel(int level);
BASIS0_API int GetDeveloperLevel();

// Reports a failed assertion; returns true when the caller should break.
BASIS0_API bool _AssertFailed(const char *file, int line, const char *expr);

#ifdef NDEBUG
#define Assert(x) ((void)0)
#define AssertMsg(x, ...) ((void)0)
#define Verify(x) ((void)(x))
#else
#define Assert(x) ((x) ? (void)0 : (void)_AssertFailed(__FILE__, __LINE__, #x))
#define AssertMsg(x, ...) ((x) ? (void)0 : (void)_AssertFailed(__FILE__, __LINE__, #x))
#define Verify(x) Assert(x)
#endif
#define COMPILE_TIME_ASSERT(x) static_assert(x, #x)
