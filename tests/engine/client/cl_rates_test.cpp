// The bounded client rates: limited by the server's settings only while
// connected.
#include "basis1/convar_fixture.h"
#include "client/cl_rates.h"
#include "client/client.h"

#include <string>

namespace {

class ClientRates : public ConVarTest {
protected:
  void TearDown() override {
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    rate->Revert();
    cl_cmdrate->Revert();
    cl_updaterate->Revert();
    ConVarTest::TearDown();
  }
};

TEST_F(ClientRates, RateFollowsTheServerLimits) {
  ConVar maxRate("sv_maxrate", "8000", FCVAR_REPLICATED);
  ConVar minRate("sv_minrate", "0", FCVAR_REPLICATED);
  EXPECT_FLOAT_EQ(rate->GetFloat(), 10000.0f);
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  EXPECT_FLOAT_EQ(rate->GetFloat(), 8000.0f);
  EXPECT_EQ(rate->GetInt(), 8000);
  // The stored value is untouched.
  EXPECT_FLOAT_EQ(rate->ConVar::GetFloat(), 10000.0f);

  maxRate.SetValue(0);
  minRate.SetValue(12000);
  EXPECT_FLOAT_EQ(rate->GetFloat(), 12000.0f);

  testing::internal::CaptureStdout();
  ConVar_PrintDescription(rate);
  const std::string line = testing::internal::GetCapturedStdout();
  std::string expected =
      "\"rate\" = \"12000\" ( def. \"10000\" ) [10000.000 server clamped to 12000.000] user";
  expected.resize(80, ' ');
  EXPECT_EQ(line, expected + " - Max bytes/sec the host can receive data\n");
}

TEST_F(ClientRates, UpdateRateStaysInTheServerRange) {
  ConVar minUpdate("sv_minupdaterate", "10", FCVAR_REPLICATED);
  ConVar maxUpdate("sv_maxupdaterate", "60", FCVAR_REPLICATED);
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_FULL;
  cl_updaterate->SetValue(100);
  EXPECT_FLOAT_EQ(cl_updaterate->GetFloat(), 60.0f);
  cl_updaterate->SetValue(5);
  EXPECT_FLOAT_EQ(cl_updaterate->GetFloat(), 10.0f);
  cl_updaterate->SetValue(30);
  EXPECT_FLOAT_EQ(cl_updaterate->GetFloat(), 30.0f);
}

TEST_F(ClientRates, CommandRate) {
  // Its own bounds: 10 to 100.
  cl_cmdrate->SetValue("5");
  EXPECT_EQ(cl_cmdrate->ConVar::GetInt(), 10);
  cl_cmdrate->SetValue("500");
  EXPECT_EQ(cl_cmdrate->ConVar::GetInt(), 100);

  ConVar minCmd("sv_mincmdrate", "0", FCVAR_REPLICATED);
  ConVar maxCmd("sv_maxcmdrate", "40", FCVAR_REPLICATED);
  ConVar difference("sv_client_cmdrate_difference", "20", FCVAR_REPLICATED);
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  // No minimum: no limits.
  EXPECT_FLOAT_EQ(cl_cmdrate->GetFloat(), 100.0f);

  minCmd.SetValue(20);
  cl_updaterate->SetValue(20);
  // Within 20 of the update rate (0..40), then within 20..40.
  EXPECT_FLOAT_EQ(cl_cmdrate->GetFloat(), 40.0f);
  cl_cmdrate->SetValue(10);
  EXPECT_FLOAT_EQ(cl_cmdrate->GetFloat(), 20.0f);
  difference.SetValue(5);
  cl_cmdrate->SetValue(30);
  EXPECT_FLOAT_EQ(cl_cmdrate->GetFloat(), 25.0f);
}

} // namespace
