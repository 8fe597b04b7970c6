// The bounded client rates: rate and command rate limited by the server's
// settings once the client is fully in the game, the update rate always.
#include "client/cl_rates.h"
#include "client/client.h"
#include "engine/module_registrations.h"
#include "host/registrystore.h"

#include <map>
#include <string>

namespace {

// Keeps registry values in memory for the length of a test.
class MemoryRegistry final : public IRegistryStore {
public:
  bool CreateKey(const char *) override { return true; }
  bool KeyExists(const char *pKey) override { return m_Keys.count(pKey) != 0; }
  bool SetInt(const char *, const char *, int32) override { return false; }
  bool SetString(const char *pKey, const char *pValue, const char *pText) override {
    m_Values[std::string(pKey) + "|" + pValue] = pText;
    m_Keys[pKey] = true;
    return true;
  }
  bool GetInt(const char *, const char *, int32 *) override { return false; }
  bool GetString(const char *, const char *, char *, int) override { return false; }
  std::map<std::string, std::string> m_Values;
  std::map<std::string, bool> m_Keys;
};

class ClientRates : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    SetRegistryStore(&m_Registry);
  }
  void TearDown() override {
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    for (const char *pName : {"rate", "cl_cmdrate", "cl_updaterate", "sv_maxrate", "sv_minrate", "sv_mincmdrate",
                              "sv_maxcmdrate", "sv_client_cmdrate_difference", "sv_minupdaterate",
                              "sv_maxupdaterate"})
      Var(pName).Revert();
    SetRegistryStore(nullptr);
    ModuleRegistrations::TearDown();
  }
  static ConVar &Var(const char *pName) { return *g_pCVar->FindVar(pName); }
  static void InGame(bool bInGame) {
    GetBaseLocalClient().m_nSignonState = bInGame ? SIGNONSTATE_FULL : SIGNONSTATE_SPAWN;
  }

  MemoryRegistry m_Registry;
};

TEST_F(ClientRates, RateFollowsTheServerOnlyInTheGame) {
  const struct {
    const char *pRate, *pMax, *pMin;
    bool bInGame;
    float expected;
  } cases[] = {
      {"100000", "0", "5000", true, 30000.0f},  {"500", "0", "0", true, 1000.0f},
      {"100000", "0", "5000", false, 100000.0f}, {"500", "0", "0", false, 500.0f},
      {"17000", "15000", "20000", true, 20000.0f}, // the minimum is applied last and wins
      {"8000", "8000", "0", true, 8000.0f},       {"12000", "8000", "0", true, 8000.0f},
      {"9000.7", "0", "0", true, 9000.0f},
  };
  for (const auto &c : cases) {
    Var("sv_maxrate").SetValue(c.pMax);
    Var("sv_minrate").SetValue(c.pMin);
    rate->SetValue(c.pRate);
    InGame(c.bInGame);
    EXPECT_FLOAT_EQ(rate->GetFloat(), c.expected) << c.pRate << " " << c.pMax << " " << c.pMin;
  }
  // The bounding leaves the stored value alone.
  EXPECT_FLOAT_EQ(rate->ConVar::GetFloat(), 9000.7f);
}

TEST_F(ClientRates, RateIsKeptForThePlatform) {
  rate->SetValue(25000);
  EXPECT_EQ(m_Registry.m_Values["Software\\Morvane\\Plexo|Rate"], "25000");
}

TEST_F(ClientRates, TheDescriptionShowsTheClampedValue) {
  Var("sv_maxrate").SetValue(0);
  Var("sv_minrate").SetValue(12000);
  InGame(true);
  testing::internal::CaptureStdout();
  ConVar_PrintDescription(rate);
  const std::string line = testing::internal::GetCapturedStdout();
  std::string expected = "\"rate\" = \"12000\" ( def. \"10000\" ) [10000.000 server clamped to 12000.000] user";
  expected.resize(80, ' ');
  EXPECT_EQ(line, expected + " - Max bytes/sec the host can receive data\n");
}

TEST_F(ClientRates, UpdateRateStaysInTheServerRangeAtAllTimes) {
  const struct {
    const char *pValue;
    bool bInGame;
    float expected;
  } cases[] = {{"100", true, 60.0f}, {"5", true, 10.0f}, {"30", true, 30.0f}, {"100", false, 60.0f},
               {"5", false, 10.0f}};
  for (const auto &c : cases) {
    cl_updaterate->SetValue(c.pValue);
    InGame(c.bInGame);
    EXPECT_FLOAT_EQ(cl_updaterate->GetFloat(), c.expected) << c.pValue << " " << c.bInGame;
  }
}

TEST_F(ClientRates, CommandRate) {
  // Its own bounds: 10 to 100.
  cl_cmdrate->SetValue("5");
  EXPECT_EQ(cl_cmdrate->ConVar::GetInt(), 10);
  cl_cmdrate->SetValue("500");
  EXPECT_EQ(cl_cmdrate->ConVar::GetInt(), 100);

  const struct {
    const char *pCmdRate, *pMinCmd;
    bool bInGame;
    float expected;
  } cases[] = {
      {"100", "0", true, 100.0f}, // no minimum: no limits, even in the game
      {"100", "10", true, 40.0f}, // moved to 40 (update rate 20 + 20), then within 10..40
      {"10", "10", true, 10.0f},  {"100", "10", false, 100.0f}, {"30.9", "10", true, 30.9f},
  };
  cl_updaterate->SetValue(20);
  Var("sv_maxcmdrate").SetValue(40);
  Var("sv_client_cmdrate_difference").SetValue(20);
  for (const auto &c : cases) {
    Var("sv_mincmdrate").SetValue(c.pMinCmd);
    cl_cmdrate->SetValue(c.pCmdRate);
    InGame(c.bInGame);
    EXPECT_FLOAT_EQ(cl_cmdrate->GetFloat(), c.expected) << c.pCmdRate << " " << c.pMinCmd;
  }
  // The integer read truncates the bounded value.
  EXPECT_EQ(cl_cmdrate->GetInt(), 30);
}

} // namespace
