// Operating-system boundary for signals, installed on request by the program
// that owns the process (the launcher, a test runner): nothing is installed
// at load.
#pragma once

namespace os {

// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) and SIGABRT print a crash report
// to standard error -- the signal, the faulting address and a backtrace --
// and end the process with _exit(100). The handler runs on its own stack, so
// a stack overflow is reported too.
void InstallCrashHandler();

// A text-mode console's break keys and hang-up: SIGINT, SIGTERM and SIGHUP
// end the process at once with _exit(2), running nothing else.
void InstallConsoleSignalHandlers();

} // namespace os
