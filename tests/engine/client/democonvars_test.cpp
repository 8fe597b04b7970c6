// Variables written into a demo when its recording starts.
#include "basis1/convar_fixture.h"
#include "client/demo.h"

#include <string>
#include <vector>

namespace {

struct Recorder {
  std::vector<std::string> m_Lines;
};

TEST_F(ConVarTest, DemoVariablesAreRecordedAsCommands) {
  ConVar demo("test_demo", "1", FCVAR_DEMO);
  ConVar numeric("test_demo_numeric", "2", FCVAR_DEMO | FCVAR_NEVER_AS_STRING);
  ConVar plain("test_demo_plain", "3");
  ConCommand command(
      "test_demo_command", [] {}, "", FCVAR_DEMO);
  const std::string longValue(2000, 'v');
  demo.SetValue(longValue.c_str());

  Recorder recorder;
  Demo_RecordDemoConVars([&](const char *pLine) { recorder.m_Lines.push_back(pLine); });
  EXPECT_EQ(recorder.m_Lines, (std::vector<std::string>{"test_demo \"" + longValue + "\"",
                                                        "test_demo_numeric \"FCVAR_NEVER_AS_STRING\""}));
}

} // namespace
