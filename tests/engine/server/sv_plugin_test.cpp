// The server plug-in helpers refuse anything not aimed at a connected
// player, each with its own message, and send nothing; the handler loads
// the fixture plug-ins, runs their commands and hands them the server's
// events.
#include "engine/console/console_fixture.h"
#include "iserverplugin.h"
#include "server/sv_plugin.h"

#include "basis1/ccommand.h"
#include "basis1/interface.h"
#include "basis1/keyvalues.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Printed(const std::function<void()> &call) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  call();
  return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
}

TEST(ServerPluginHelpers, RequestsForNoPlayerAreRefused) {
  auto *p = static_cast<IServerPluginHelpers *>(CreateInterfaceInternal("ISERVERPLUGINHELPERS001", nullptr));
  ASSERT_NE(p, nullptr);
  KeyValues *pData = new KeyValues("menu");
  KeyValues &data = *pData;
  auto *pPlugin = reinterpret_cast<IServerPluginCallbacks *>(pData); // only its presence is checked
  edict_t *pNoPlayer = reinterpret_cast<edict_t *>(pData);           // no server runs: no edict is a player
  const struct {
    std::function<void()> call;
    const char *pMessage;
  } cases[] = {
      {[&] { p->CreateMessage(nullptr, 1, &data, pPlugin); }, "Invaid pEntity\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, nullptr, pPlugin); }, "No data keyvalues provided\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, &data, nullptr); }, "No plugin provided\n"},
      {[&] { p->CreateMessage(pNoPlayer, 1, &data, pPlugin); }, "Invalid entity\n"},
      {[&] { p->ClientCommand(nullptr, "say hi"); },
       "CServerPlugin::ClientCommand:  Some entity tried to stuff 'say hi' to console buffer of entity -1"},
      {[&] { EXPECT_EQ(p->StartQueryCvarValue(nullptr, "rate"), -1); },
       "StartQueryCvarValue: Invalid entity\n"},
  };
  for (const auto &c : cases) {
    const std::string out = Printed(c.call);
    EXPECT_NE(out.find(c.pMessage), std::string::npos) << out;
  }
  pData->deleteThis();
}

// The handler with the fixture plug-ins copied into a scratch game folder.
class PluginHandlerTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    std::filesystem::create_directories(GamePath() / "addons");
    for (const char *pName : {"testplugin", "testplugin_v1", "testplugin_refuses"})
      std::filesystem::copy_file(std::string(QUARN_FIXTURE_BIN) + "/" + pName + ".so",
                                 GamePath() / "addons" / (std::string(pName) + ".so"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    Printed([] { g_pServerPluginHandler->UnloadPlugins(); });
    EngineCommandTest::TearDown();
  }
};

TEST_F(PluginHandlerTest, AddonFilesNameThePluginsToLoad) {
  WriteGameFile("addons/a.vdf", "\"Plugins\" { \"file\" \"addons/testplugin\" }\n");
  WriteGameFile("addons/b.vdf", "\"Plugins\" { \"file\" \"addons/testplugin_refuses\" }\n");
  WriteGameFile("addons/c.vdf", "\"Plugins\" { \"nofile\" \"x\" }\n"); // loads nothing, no error
  const std::string out = Printed([] { g_pServerPluginHandler->LoadPlugins(); });
  EXPECT_NE(out.find("testplugin: Load\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Failed to load plugin \"addons\\testplugin_refuses\"\n"), std::string::npos) << out;
  EXPECT_EQ(Run("plugin_print\n"),
            "Loaded plugins:\n---------------------\n0:\t\"testplugin description\"\n---------------------\n");
}

TEST_F(PluginHandlerTest, CommandsLoadPauseAndUnload) {
  struct Case {
    const char *line;
    const char *output;
  } cases[] = {
      {"plugin_load addons/testplugin", "testplugin: Load\nLoaded plugin \"addons/testplugin\"\n"},
      {"plugin_load addons/testplugin_v1", "testplugin_v1: Load\nLoaded plugin \"addons/testplugin_v1\"\n"},
      {"plugin_load addons/missing", "Unable to load plugin \"addons\\missing\"\nUnable to load plugin "
                                     "\"addons/missing\"\n"},
      {"plugin_pause 1", "testplugin_v1: Pause\nPlugin disabled\n"},
      {"plugin_pause 7", "Plugin disabled\n"},
      {"plugin_pause", "Syntax: plugin_pause <index>\n"},
      {"plugin_print", "Loaded plugins:\n---------------------\n0:\t\"testplugin description\"\n1:\t\"testplugin_v1 "
                       "description\" (disabled)\n---------------------\n"},
      {"plugin_unpause_all", "testplugin: UnPause\ntestplugin_v1: UnPause\nPlugins enabled\n"},
      {"plugin_unload 0", "testplugin: Unload\nUnloaded plugin \"0\"\n"},
      {"plugin_unload 5", "Unable to unload plugin \"5\", not found\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Run(std::string(c.line) + "\n"), c.output) << c.line;
}

TEST_F(PluginHandlerTest, EventsReachEnabledPluginsByTheirVersion) {
  Run("plugin_load addons/testplugin; plugin_load addons/testplugin_v1\n");
  std::string out = Printed([] { g_pServerPluginHandler->LevelInit("boxroom", "", nullptr, nullptr, false, false); });
  EXPECT_EQ(out, "testplugin: LevelInit boxroom\ntestplugin_v1: LevelInit boxroom\n");
  // Only the newest interface has the query answer.
  out = Printed([] {
    g_pServerPluginHandler->OnQueryCvarValueFinished(3, nullptr, EQueryCvarValueStatus(0), "rate", "1000");
  });
  EXPECT_EQ(out, "testplugin: OnQueryCvarValueFinished 3 rate\n");
  Run("plugin_pause 0\n");
  out = Printed([] { g_pServerPluginHandler->LevelShutdown(); });
  EXPECT_EQ(out, "testplugin_v1: LevelShutdown\n");
}

TEST_F(PluginHandlerTest, OverrideRefusesAConnectionAndStopSwallowsACommand) {
  Run("plugin_load addons/testplugin; plugin_load addons/testplugin_v1\n");
  char reject[64] = "";
  std::string out =
      Printed([&] { EXPECT_FALSE(g_pServerPluginHandler->ClientConnect(nullptr, "Refused", "", reject, 64)); });
  EXPECT_STREQ(reject, "refused by plugin");
  out = Printed([&] { EXPECT_TRUE(g_pServerPluginHandler->ClientConnect(nullptr, "Ann", "", reject, 64)); });

  CCommand args;
  ASSERT_TRUE(args.Tokenize("plugin_swallow now"));
  out = Printed([&] { EXPECT_EQ(g_pServerPluginHandler->ClientCommand(nullptr, args), PLUGIN_STOP); });
  EXPECT_EQ(out, "testplugin: ClientCommand plugin_swallow\n"); // the second never sees it
}

} // namespace
