// The start-up timing log. Each line is written and closed at once, so the
// file is complete up to the last step even when the process dies.
#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/threadtools.h"

#include "logging_local.h"

#include <cstdio>
#include <string>

namespace {

enum class Target { CommandLine, File, Off };

CThreadMutex s_mutex;
Target s_target = Target::CommandLine;
std::string s_path;
double s_last = 0;

} // namespace

void COM_TimestampedLogSetFile(const char *path) {
  CAutoLock lock(s_mutex);
  if (!path) {
    s_target = Target::Off;
  } else if (!*path) {
    s_target = Target::CommandLine;
  } else {
    s_target = Target::File;
    s_path = path;
  }
}

void COM_TimestampedLog(const char *fmt, ...) {
  CAutoLock lock(s_mutex);
  const char *path = nullptr;
  if (s_target == Target::File)
    path = s_path.c_str();
  else if (s_target == Target::CommandLine && CommandLine()->FindParm("-profile"))
    path = "timestamped.log";
  if (!path)
    return;
  va_list args;
  va_start(args, fmt);
  std::string text = LoggingFormatV(fmt, args);
  va_end(args);
  double now = Plat_FloatTime();
  if (FILE *f = fopen(path, "a")) {
    fprintf(f, "%8.4f / %8.4f:  %s\n", now, now - s_last, text.c_str());
    fclose(f);
  }
  s_last = now;
}
