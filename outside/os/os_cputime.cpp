#include "os/os_process.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace os {

namespace {

uint64_t To100ns(const timespec &ts) { return uint64_t(ts.tv_sec) * 10000000u + uint64_t(ts.tv_nsec) / 100u; }
uint64_t To100ns(const timeval &tv) { return uint64_t(tv.tv_sec) * 10000000u + uint64_t(tv.tv_usec) * 10u; }

// The process's start in clock ticks since boot: field 22 of
// /proc/self/stat, counted after the command name's closing parenthesis.
bool StartTicks(unsigned long long &ticks) {
  FILE *f = fopen("/proc/self/stat", "r");
  if (!f)
    return false;
  char line[1024];
  const bool bRead = fgets(line, sizeof(line), f) != nullptr;
  fclose(f);
  const char *p = bRead ? strrchr(line, ')') : nullptr;
  if (!p)
    return false;
  // After ") " come field 3 (state) onwards; starttime is field 22.
  int field = 2;
  for (++p; *p && field < 21; ++p)
    if (*p == ' ')
      ++field;
  return sscanf(p, "%llu", &ticks) == 1;
}

} // namespace

bool GetProcessTimes(ProcessTimes &times) {
  rusage usage{};
  timespec boot{};
  unsigned long long ticks = 0;
  const long hz = sysconf(_SC_CLK_TCK);
  if (getrusage(RUSAGE_SELF, &usage) != 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || hz <= 0 ||
      !StartTicks(ticks))
    return false;
  times.cpu = To100ns(usage.ru_utime) + To100ns(usage.ru_stime);
  times.now = To100ns(boot);
  times.created = uint64_t(ticks) * 10000000u / uint64_t(hz);
  return true;
}

} // namespace os
