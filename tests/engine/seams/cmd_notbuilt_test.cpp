// The handler of commands whose system is not built yet: typed at the
// console it says so from developer level 1 up and stays silent below, and
// every engine command that runs it says so under its own name.
#include "console/cmd_notbuilt.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "engine/console/console_fixture.h"

#include <string>
#include <vector>

namespace {

class NotBuiltCommand : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_nSavedDeveloper = GetDeveloperLevel();
  }
  void TearDown() override {
    SetDeveloperLevel(m_nSavedDeveloper);
    EngineCommandTest::TearDown();
  }

  // Every registered engine command whose handler is the not-built one.
  static std::vector<ConCommand *> NotBuiltCommands() {
    std::vector<ConCommand *> commands;
    for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i) {
      ConCommand *pCommand = g_pCVar->GetCommandBase(i)->AsConCommand();
      if (pCommand && pCommand->RunsCallback(Cmd_NotBuilt_f))
        commands.push_back(pCommand);
    }
    return commands;
  }

  // What the command prints when dispatched with one argument.
  static std::string Dispatch(ConCommand &command) {
    CCommand args;
    args.Tokenize((std::string(command.GetName()) + " 1").c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    command.Dispatch(args);
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  int m_nSavedDeveloper = 0;
};

TEST_F(NotBuiltCommand, TypedItSaysNotAvailableOnlyAtDeveloperLevel) {
  const struct {
    int nDeveloper;
    const char *pExpected;
  } cases[] = {
      {0, ""},
      {1, "\"save\" is not available yet.\n"},
      {2, "\"save\" is not available yet.\n"},
  };
  for (const auto &c : cases) {
    SetDeveloperLevel(c.nDeveloper);
    EXPECT_EQ(Run("save\n"), c.pExpected) << "developer " << c.nDeveloper;
  }
}

TEST_F(NotBuiltCommand, EveryCommandRunningItIsReportedByName) {
  const std::vector<ConCommand *> commands = NotBuiltCommands();
  ASSERT_FALSE(commands.empty());
  bool bSaveListed = false;
  for (ConCommand *pCommand : commands) {
    const std::string name = pCommand->GetName();
    bSaveListed |= name == "save";
    SetDeveloperLevel(1);
    EXPECT_EQ(Dispatch(*pCommand), "\"" + name + "\" is not available yet.\n");
    SetDeveloperLevel(0);
    EXPECT_EQ(Dispatch(*pCommand), "") << name;
  }
  EXPECT_TRUE(bSaveListed);
}

} // namespace
