// Stepping console variables from the console, and the guards of
// host_runofftime.
#include "engine/console/console_fixture.h"
#include "host/host_demoloop.h"
#include "host/host_varstep.h"
#include "server/server.h"

#include "basis1/convar.h"

#include <gtest/gtest.h>

namespace {

ConVar varstep_test("varstep_test", "0");

class HostVarStepTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    g_pCVar->RegisterConCommand(&varstep_test);
  }
  void TearDown() override {
    g_pCVar->UnregisterConCommand(&varstep_test);
    sv.m_State = ss_dead;
    sv.m_nMaxClients = 1;
    EngineCommandTest::TearDown();
  }
};

TEST_F(HostVarStepTest, IncrementWrapsAndMultiplyClamps) {
  struct Case {
    const char *m_pStart;
    const char *m_pCommand;
    float m_flExpected;
  } cases[] = {
      {"1", "incrementvar varstep_test 0 2 1", 2.0f},
      {"2", "incrementvar varstep_test 0 2 1", 0.0f}, // one step above max wraps to min
      {"0", "incrementvar varstep_test 0 2 -1", 2.0f}, // below min wraps to max
      {"3", "multvar varstep_test 1 10 2", 6.0f},
      {"6", "multvar varstep_test 1 10 2", 10.0f}, // stops at max
      {"1", "multvar varstep_test 1 10 0.5", 1.0f},
  };
  for (const Case &c : cases) {
    varstep_test.SetValue(c.m_pStart);
    Run(c.m_pCommand);
    EXPECT_FLOAT_EQ(varstep_test.GetFloat(), c.m_flExpected) << c.m_pStart << " / " << c.m_pCommand;
  }
}

TEST_F(HostVarStepTest, MisuseIsReported) {
  EXPECT_NE(Run("incrementvar varstep_test 0 1").find("Usage: incrementvar varName minValue maxValue delta\n"),
            std::string::npos);
  EXPECT_NE(Run("multvar a b").find("Usage: multvar varName minValue maxValue factor\n"), std::string::npos);
  EXPECT_NE(Run("incrementvar no_such_var 0 1 1").find("cvar \"no_such_var\" not found\n"), std::string::npos);
}

TEST_F(HostVarStepTest, RunOffTimeRefusesWithoutServerAndBeyondFifteenMinutes) {
  EXPECT_NE(Run("host_runofftime 10").find("host_runofftime:  must be running a server\n"), std::string::npos);
  sv.m_State = ss_active;
  EXPECT_NE(Run("host_runofftime 1000").find("host_runofftime would run off 16.67 minutes!!! ignoring\n"),
            std::string::npos);
  EXPECT_NE(Run("host_runofftime 5").find("Skipping ahead for 5.000000 seconds\n"), std::string::npos);
  EXPECT_NE(Run("host_runofftime").find("Usage:  host_runofftime <seconds>\n"), std::string::npos);
  sv.m_nMaxClients = 2;
  EXPECT_NE(Run("host_runofftime 5").find("host_runofftime:  only valid in single player\n"), std::string::npos);
}

} // namespace

namespace {

TEST_F(HostVarStepTest, StartDemosKeepsThirtyTwoOfForty) {
  std::string command = "startdemos";
  for (int i = 0; i < 40; ++i)
    command += " d" + std::to_string(i);
  const std::string out = Run(command);
  EXPECT_NE(out.find("Max 32 demos in demoloop\n"), std::string::npos) << out;
  EXPECT_NE(out.find("32 demo(s) in loop\n"), std::string::npos) << out;
  EXPECT_EQ(CL_DemoCount(), 32);
  EXPECT_STREQ(CL_DemoName(31), "d31");
  Run("startdemos a b");
  EXPECT_EQ(CL_DemoCount(), 2);
}

} // namespace
