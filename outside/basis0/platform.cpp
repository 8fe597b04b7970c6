// Time, debugger and process services.
#include "basis0/platform.h"

#include "os/os_process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <unistd.h>
#include <x86intrin.h>

namespace {
timespec StartTime() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts;
}
const timespec s_start = StartTime();
} // namespace

double Plat_FloatTime() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec - s_start.tv_sec) + double(ts.tv_nsec - s_start.tv_nsec) * 1e-9;
}

uint32 Plat_MSTime() { return uint32(Plat_FloatTime() * 1000.0); }

uint64 Plat_Rdtsc() { return __rdtsc(); }

bool Plat_IsInDebugSession() {
  FILE *f = fopen("/proc/self/status", "r");
  if (!f)
    return false;
  char line[256];
  bool traced = false;
  while (fgets(line, sizeof(line), f)) {
    if (strncmp(line, "TracerPid:", 10) == 0) {
      traced = atoi(line + 10) != 0;
      break;
    }
  }
  fclose(f);
  return traced;
}

void Plat_DebugString(const char *text) { fputs(text, stderr); }

void Plat_MessageBox(const char *pTitle, const char *pMessage) {
  os::MessageBox(pTitle ? pTitle : "", pMessage ? pMessage : "");
}

void Plat_ExitProcess(int code) {
  fflush(stdout);
  fflush(stderr);
  _exit(code);
}

void Plat_DebugBreak() {
  if (Plat_IsInDebugSession())
    raise(SIGTRAP);
}

void WriteMiniDump() {
  void *frames[64];
  int n = backtrace(frames, 64);
  fputs("basis0: crash report, backtrace follows\n", stderr);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

namespace {
ThreadedLoadLibraryFunc s_threadedLoad = nullptr;
}
void SetThreadedLoadLibraryFunc(ThreadedLoadLibraryFunc fn) { s_threadedLoad = fn; }
ThreadedLoadLibraryFunc GetThreadedLoadLibraryFunc() { return s_threadedLoad; }
void StackToolsNotify_LoadedLibrary(const char *) {}
