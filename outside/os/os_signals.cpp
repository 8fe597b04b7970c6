// Signal handlers. They run in signal context, so they only use write(),
// backtrace_symbols_fd() and _exit(), and format numbers themselves.
#include "os/os_signals.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace os {

namespace {

void WriteText(const char *text) {
  size_t length = strlen(text);
  while (length) {
    ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0)
      return;
    text += n;
    length -= size_t(n);
  }
}

void WriteNumber(uintptr_t value, unsigned base) {
  char digits[32];
  char *p = digits + sizeof(digits);
  *--p = 0;
  do {
    *--p = "0123456789abcdef"[value % base];
    value /= base;
  } while (value);
  if (base == 16)
    WriteText("0x");
  WriteText(p);
}

const char *SignalName(int sig) {
  switch (sig) {
  case SIGSEGV:
    return "SIGSEGV (invalid memory access)";
  case SIGBUS:
    return "SIGBUS (bus error)";
  case SIGFPE:
    return "SIGFPE (arithmetic fault)";
  case SIGILL:
    return "SIGILL (illegal instruction)";
  case SIGABRT:
    return "SIGABRT (abort)";
  default:
    return "signal";
  }
}

void CrashHandler(int sig, siginfo_t *info, void *) {
  WriteText("\n==== Crash report ====\n");
  WriteText(SignalName(sig));
  WriteText(" (");
  WriteNumber(uintptr_t(sig), 10);
  WriteText(") at address ");
  WriteNumber(info ? uintptr_t(info->si_addr) : 0, 16);
  WriteText("\nBacktrace:\n");
  void *frames[64];
  int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  WriteText("==== End of crash report ====\n");
  _exit(100);
}

void ConsoleHandler(int) { _exit(2); }

void Install(int sig, void (*handler)(int, siginfo_t *, void *), int extraFlags) {
  struct sigaction action;
  memset(&action, 0, sizeof(action));
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | extraFlags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

} // namespace

void InstallCrashHandler() {
  // The handler's own stack, for faults that come from running out of it.
  static char *s_altStack = nullptr;
  if (!s_altStack) {
    size_t size = SIGSTKSZ < 65536 ? 65536 : size_t(SIGSTKSZ);
    s_altStack = static_cast<char *>(malloc(size));
    if (s_altStack) {
      stack_t stack;
      memset(&stack, 0, sizeof(stack));
      stack.ss_sp = s_altStack;
      stack.ss_size = size;
      sigaltstack(&stack, nullptr);
    }
  }
  // backtrace() loads its unwinder on first use, which is not safe inside a
  // handler; use it once here.
  void *frame;
  backtrace(&frame, 1);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    Install(sig, CrashHandler, SA_ONSTACK | SA_RESETHAND);
}

void InstallConsoleSignalHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = ConsoleHandler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

} // namespace os
