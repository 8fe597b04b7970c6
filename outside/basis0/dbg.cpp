// Plain output functions. Each formats its text and hands it to one writer,
// so that a logging system can take over routing in one place.
#include "basis0/dbg.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<int> s_developer{0};

void Write(FILE *f, const char *fmt, va_list args) {
  char buf[4096];
  vsnprintf(buf, sizeof(buf), fmt, args);
  fputs(buf, f);
  fflush(f);
}
} // namespace

#define FORWARD(f, fmt)                                                                            \
  va_list args;                                                                                    \
  va_start(args, fmt);                                                                             \
  Write(f, fmt, args);                                                                             \
  va_end(args)

void SetDeveloperLevel(int level) { s_developer = level; }
int GetDeveloperLevel() { return s_developer; }

void Msg(const char *fmt, ...) { FORWARD(stdout, fmt); }
void ConMsg(const char *fmt, ...) { FORWARD(stdout, fmt); }
void ConColorMsg(const Color &, const char *fmt, ...) { FORWARD(stdout, fmt); }
void Warning(const char *fmt, ...) { FORWARD(stderr, fmt); }
void DevMsg(const char *fmt, ...) {
  if (s_developer < 1)
    return;
  FORWARD(stdout, fmt);
}
void DevMsg(int level, const char *fmt, ...) {
  if (s_developer < level)
    return;
  FORWARD(stdout, fmt);
}
void ConDMsg(const char *fmt, ...) {
  if (s_developer < 1)
    return;
  FORWARD(stdout, fmt);
}
void DevWarning(const char *fmt, ...) {
  if (s_developer < 1)
    return;
  FORWARD(stderr, fmt);
}
void DevWarning(int level, const char *fmt, ...) {
  if (s_developer < level)
    return;
  FORWARD(stderr, fmt);
}

void Error(const char *fmt, ...) {
  FORWARD(stderr, fmt);
  Plat_ExitProcess(100);
}

bool _AssertFailed(const char *file, int line, const char *expr) {
  fprintf(stderr, "%s (%d) : Assertion Failed: %s\n", file, line, expr);
  return Plat_IsInDebugSession();
}
