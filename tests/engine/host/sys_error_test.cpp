// Fatal errors end the process with exit code 100; the box is left out
// when the command line says so, and a second error only reaches stderr.
#include "basis0/icommandline.h"
#include "basis0/logging.h"
#include "engine/child_process.h"
#include "console/console.h"
#include "host/sys.h"
#include "host/sys_local.h"

#include <gtest/gtest.h>

namespace {

size_t CountOf(const std::string &text, const std::string &piece) {
  size_t n = 0;
  for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1))
    ++n;
  return n;
}

TEST(SysError, ExitsWithOneHundredAndShowsTheBoxUnlessTold) {
  const struct {
    const char *m_pCommandLine;
    bool m_bMiniDump; // Sys_Error, else Sys_Exit
    bool m_bBox;
  } kCases[] = {
      {"game.exe -nomessagebox -nominidumps", true, false},
      {"game.exe -makereslists -nominidumps", true, false},
      {"game.exe -nominidumps", true, true},
      {"game.exe -nomessagebox", false, false},
      {"game.exe", false, true},
  };
  for (const auto &c : kCases) {
    ChildResult r = RunInChild([&] {
      CommandLine()->CreateCmdLine(c.m_pCommandLine);
      if (c.m_bMiniDump)
        Sys_Error("fatal %d", 7);
      else
        Sys_Exit("fatal %d", 7);
    });
    EXPECT_EQ(r.m_nExitCode, 100) << c.m_pCommandLine;
    EXPECT_EQ(r.m_Stderr.find("Engine Error") != std::string::npos, c.m_bBox)
        << c.m_pCommandLine << r.m_Stderr;
    if (c.m_bBox) {
      EXPECT_NE(r.m_Stderr.find("fatal 7"), std::string::npos) << r.m_Stderr;
    }
  }
}

TEST(SysError, TextModePrintsTheMessageToStandardOutput) {
  ChildResult r = RunInChild([] {
    CommandLine()->CreateCmdLine("game.exe -nomessagebox -nominidumps");
    Sys_SetTextMode(true);
    Sys_Error("Available memory less than 128MB!!! %i\n", 5);
  });
  EXPECT_EQ(r.m_nExitCode, 100);
  EXPECT_NE(r.m_Stdout.find("Available memory less than 128MB!!! 5"), std::string::npos) << r.m_Stdout;
}

// An error logged while the listener is printing on the same thread is
// kept but not printed a second time, and still ends the process.
void LogInnerError(const char *) {
  const LoggingContext_t error{LOG_GENERAL, 0, LS_ERROR, UNSPECIFIED_LOGGING_COLOR};
  Sys_GetConsoleLoggingListener()->Log(&error, "inner failure\n");
}

TEST(SysError, ErrorLoggedInsideTheListenerEndsTheProcessOnce) {
  ChildResult r = RunInChild([] {
    CommandLine()->CreateCmdLine("game.exe -nomessagebox -nominidumps");
    Sys_SetTextMode(true);
    Con_SetRedirect(LogInnerError);
    const LoggingContext_t message{LOG_GENERAL, 0, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR};
    Sys_GetConsoleLoggingListener()->Log(&message, "outer\n");
  });
  EXPECT_EQ(r.m_nExitCode, 100);
  EXPECT_EQ(CountOf(r.m_Stdout, "outer"), 1u) << r.m_Stdout;
  // Once, from the fatal error itself; the listener did not print it.
  EXPECT_EQ(CountOf(r.m_Stdout, "inner failure"), 1u) << r.m_Stdout;
}

} // namespace
