#include "engine/server/game_server_reset.h"
#include "host_test_util.h"

#include "host/host_maplist.h"
#include "host/host_neighbours.h"
#include "server/server.h"

#include <string>

namespace {

class HostMapCommandTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    MapList_Clear();
    WriteGameFile("maps/harbour.bsp", "map");
    WriteGameFile("maps/harbour_night.bsp", "map");
    WriteGameFile("maps/harbour.360.bsp", "console build");
    HostState_NewGame("none", false, false, false);
  }
  void TearDown() override {
    MapList_Clear();
    HostTest::TearDown();
  }
};

} // namespace

TEST_F(HostMapCommandTest, MapWithoutANameKeepsTheCurrentGame) {
  EXPECT_EQ(Run("map\n"), "No map specified\n");
  EXPECT_STREQ(HostState_GetLevelName(), "none");
}

TEST_F(HostMapCommandTest, MapNameWithOrWithoutExtensionStartsTheSameLevel) {
  for (const char *pCommand : {"map harbour\n", "map harbour.bsp\n", "map_background harbour.bsp\n"}) {
    HostState_NewGame("none", false, false, false);
    EXPECT_EQ(Run(pCommand), "") << pCommand;
    EXPECT_STREQ(HostState_GetLevelName(), "harbour") << pCommand;
  }
}

TEST_F(HostMapCommandTest, UnknownMapIsCompletedOrRefused) {
  // A prefix of a known map completes to the first match.
  EXPECT_EQ(Run("map harbour_n\n"), "");
  EXPECT_STREQ(HostState_GetLevelName(), "harbour_night");
  HostState_NewGame("none", false, false, false);
  EXPECT_EQ(Run("map nowhere\n"), "map load failed: nowhere not found or invalid\n");
  EXPECT_STREQ(HostState_GetLevelName(), "none");
}

TEST_F(HostMapCommandTest, MapEditFollowedByMapRereadsTheConfigurationOnce) {
  WriteGameFile("cfg/config_default.cfg", "echo config read\n");
  Run("map_edit harbour\n");
  EXPECT_TRUE(mapEditMode);
  const std::string out = Run("map harbour\n");
  EXPECT_NE(out.find("config read"), std::string::npos) << out;
  EXPECT_EQ(out.find("config read"), out.rfind("config read")) << out;
  EXPECT_FALSE(mapEditMode);
  EXPECT_EQ(Run("map harbour\n").find("config read"), std::string::npos);
}

TEST_F(HostMapCommandTest, CompletionOffersMapsWithoutExtension) {
  char suggestions[COMMAND_COMPLETION_MAXITEMS][COMMAND_COMPLETION_ITEM_LENGTH];
  ASSERT_EQ(MapList_AutoComplete("changelevel ", "changelevel harb", suggestions), 2);
  EXPECT_STREQ(suggestions[0], "changelevel harbour");
  EXPECT_STREQ(suggestions[1], "changelevel harbour_night");
  EXPECT_EQ(MapList_AutoComplete("map ", "map x", suggestions), 0);
}

TEST_F(HostMapCommandTest, MapsListsMatchingMaps) {
  const std::string all = "-------------\nPENDING:   (fs) harbour.bsp\nPENDING:   (fs) harbour_night.bsp\n";
  const struct {
    const char *pCommand;
    std::string expected;
  } cases[] = {
      {"maps *\n", all},
      {"maps a b\n", all},
      {"maps NIGHT\n", "-------------\nPENDING:   (fs) harbour_night.bsp\n"},
      {"maps nothing\n", ""},
      {"maps \"\"\n", ""},
      {"maps\n", "Usage:  maps <substring>\nmaps * for full listing\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Run(c.pCommand), c.expected) << c.pCommand;
}

TEST_F(HostMapCommandTest, LevelChangesNeedARunningServer) {
  const struct {
    const char *pCommand;
    const char *pExpected;
  } cases[] = {
      {"changelevel\n", "changelevel <levelname> : continue game on a new level\n"},
      {"changelevel harbour\n", "Can't changelevel, not running server\n"},
      {"changelevel2\n", "changelevel2 <levelname> : continue game on a new level in the unit\n"},
      {"changelevel2 harbour\n", "Can't changelevel2, not in a map\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Run(c.pCommand), c.pExpected) << c.pCommand;
}

TEST(HostMapVariable, ListenServersNameTheBspFile) {
  const struct {
    const char *pName;
    const char *pExpected;
  } cases[] = {{"harbour", "harbour.bsp"}, {"harbour.bsp", "harbour.bsp"}, {"a.b.c", "a.b.bsp"}};
  for (const auto &c : cases)
    EXPECT_STREQ(Host_SetMapVariable(c.pName), c.pExpected) << c.pName;
}

TEST(HostSinglePlayer, SlotsOfTheServerElseTheClient) {
  EXPECT_FALSE(Host_IsSinglePlayerGame()); // an idle client is in no game
  GetBaseLocalClient().m_nMaxClients = 1;
  EXPECT_TRUE(Host_IsSinglePlayerGame());
  GetBaseLocalClient().m_nMaxClients = 4;
  EXPECT_FALSE(Host_IsSinglePlayerGame());
  sv.m_State = ss_active;
  EXPECT_TRUE(Host_IsSinglePlayerGame());
  sv.m_nMaxClients = 2;
  EXPECT_FALSE(Host_IsSinglePlayerGame());
  ResetGameServer();
  ResetLocalClient();
}
