// Signal handlers end the process with the agreed exit codes. Each case runs
// in a child process (a death test), so nothing is installed here.
#include "os/os_signals.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

class SignalsDeathTest : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SignalsDeathTest, ConsoleSignalsExitWithCode2) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          os::InstallConsoleSignalHandlers();
          raise(sig);
        },
        ::testing::ExitedWithCode(2), "")
        << sig;
  }
}

TEST_F(SignalsDeathTest, FaultsPrintACrashReportAndExitWith100) {
  struct Case {
    int sig;
    const char *name;
  };
  for (Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGFPE, "SIGFPE"}, Case{SIGABRT, "SIGABRT"}}) {
    EXPECT_EXIT(
        {
          os::InstallCrashHandler();
          raise(c.sig);
        },
        ::testing::ExitedWithCode(100), std::string("Crash report.*") + c.name + ".*Backtrace")
        << c.name;
  }
}

} // namespace
