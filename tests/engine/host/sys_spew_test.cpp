// The console logging listener's crash-dump spew ring and its re-entry rule.
#include "basis0/logging.h"
#include "console/console.h"
#include "host/sys.h"
#include "host/sys_cvars.h"
#include "host/sys_local.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SpewRing : public ::testing::Test {
protected:
  void SetUp() override { Sys_ClearSpewLines(); }
  void TearDown() override {
    Con_SetRedirect(nullptr);
    sys_minidumpspewlines.Revert();
    Sys_ClearSpewLines();
  }
  static void Log(LoggingSeverity_t severity, const char *pText) {
    const LoggingContext_t context{LOG_GENERAL, 0, severity, UNSPECIFIED_LOGGING_COLOR};
    Sys_GetConsoleLoggingListener()->Log(&context, pText);
  }
  static std::string Line(int i) {
    const char *p = Sys_SpewLine(i);
    return p ? p : "";
  }
};

bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(SpewRing, KeepsTheLastLinesNumberedAndTimed) {
  sys_minidumpspewlines.SetValue(2);
  Log(LS_MESSAGE, "one\n");
  Log(LS_WARNING, "two\n");
  Log(LS_MESSAGE, "three\n");
  ASSERT_EQ(Sys_SpewLineCount(), 2);
  EXPECT_TRUE(EndsWith(Line(0), "):  two\n")) << Line(0);
  EXPECT_TRUE(EndsWith(Line(1), "):  three\n")) << Line(1);
  EXPECT_EQ(Sys_SpewLine(2), nullptr);
  // "%d(%f):  %s": the running number, then the time.
  const int nFirst = std::stoi(Line(0));
  EXPECT_EQ(std::stoi(Line(1)), nFirst + 1);
  EXPECT_NE(Line(1).find('('), std::string::npos);
}

TEST_F(SpewRing, LinesNotForTheConsoleAreNotKept) {
  const LoggingContext_t context{LOG_GENERAL, LCF_DO_NOT_ECHO, LS_MESSAGE, UNSPECIFIED_LOGGING_COLOR};
  Sys_GetConsoleLoggingListener()->Log(&context, "quiet\n");
  EXPECT_EQ(Sys_SpewLineCount(), 0);
}

std::vector<std::string> s_Printed;
void RecordAndLogInside(const char *pText) {
  s_Printed.push_back(pText);
  if (s_Printed.size() == 1) {
    const LoggingContext_t context{LOG_GENERAL, 0, LS_WARNING, UNSPECIFIED_LOGGING_COLOR};
    Sys_GetConsoleLoggingListener()->Log(&context, "inside\n");
  }
}

TEST_F(SpewRing, AMessageLoggedWhilePrintingIsKeptButNotPrinted) {
  s_Printed.clear();
  Con_SetRedirect(RecordAndLogInside);
  Log(LS_MESSAGE, "outside\n");
  Log(LS_MESSAGE, "after\n");
  EXPECT_EQ(s_Printed, (std::vector<std::string>{"outside\n", "after\n"}));
  ASSERT_EQ(Sys_SpewLineCount(), 3);
  EXPECT_TRUE(EndsWith(Line(0), "outside\n"));
  EXPECT_TRUE(EndsWith(Line(1), "inside\n"));
  EXPECT_TRUE(EndsWith(Line(2), "after\n"));
}

} // namespace
