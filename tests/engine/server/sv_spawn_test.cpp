// The game server's life with the fixture server library loaded by name:
// connecting it once, the player slots, the class ids, spawning a map built
// by the map generator (its collision world, edicts, string tables and
// precache entries) and activating it (the class baselines).
#include "engine/host/host_test_util.h"
#include "engine/server/game_server_reset.h"

#include "basis0/icommandline.h"
#include "basis1/interface.h"
#include "cmodel/cmodel.h"
#include "edict.h"
#include "fixtures/fixture_server_game.h"
#include "host/host.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "mapwrite.h"
#include "net/netmessage.h"
#include "net/netmessages_svc.h"
#include "networkstringtabledefs.h"
#include "networktables/networkstringtablecontainer.h"
#include "render/imodelloader.h"
#include "server/server.h"
#include "server/sv_cvars.h"
#include "server_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

void ModelLoader_Init();
void ModelLoader_Shutdown();

namespace {

// A room with a crate and a door, the door being brush model *1.
constexpr const char *kTestMap = R"(map testmap 21
room  -512 -512 0  512 512 256  floor=marrowfen/floor01 wall=marrowfen/wall01 ceiling=marrowfen/ceil01
brush -64 -64 0  64 64 64  marrowfen/crate01
entity info_player_start origin="-256 0 16" angles="0 0 0"
entity func_door targetname=door1 {
  brush 448 -64 0  464 64 128  marrowfen/door01
}
)";

class GameServerTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    ResetGameServer();
    CommandLine()->CreateCmdLine("test");
    m_pPhysics = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/mphysics.dll").c_str());
    ASSERT_NE(m_pPhysics, nullptr);
    m_SavedFactory = g_AppSystemFactory;
    g_AppSystemFactory = Sys_GetFactory(m_pPhysics);

    m_pLibrary = Sys_LoadModule((std::string(QUARN_FIXTURE_BIN) + "/testserver").c_str());
    ASSERT_NE(m_pLibrary, nullptr);
    CreateInterfaceFn factory = Sys_GetFactory(m_pLibrary);
    serverGameDLL = static_cast<IServerGameDLL *>(factory(INTERFACEVERSION_SERVERGAMEDLL, nullptr));
    serverGameEnts = static_cast<IServerGameEnts *>(factory(INTERFACEVERSION_SERVERGAMEENTS, nullptr));
    serverGameClients =
        static_cast<IServerGameClients *>(factory(INTERFACEVERSION_SERVERGAMECLIENTS, nullptr));
    m_pControl = static_cast<IFixtureServerControl *>(factory(FIXTURE_SERVERCONTROL_VERSION, nullptr));
    ASSERT_TRUE(serverGameDLL && serverGameEnts && serverGameClients && m_pControl);
    m_pControl->SetClassCount(0);
    m_pControl->SetTickInterval(0.015f);
    m_pControl->SetPlayerLimits(1, 64, 1);
    m_pControl->SetInitResult(true);
    m_pControl->SetPropHealth(11, 33);

    ModelLoader_Init();
    mapwrite::BspImage image;
    std::string error;
    ASSERT_TRUE(mapwrite::BuildMapFromText(kTestMap, image, error)) << error;
    const std::vector<uint8_t> bytes = mapwrite::WriteBsp(image);
    WriteGameFile("maps/testmap.bsp", std::string(bytes.begin(), bytes.end()));
  }

  void TearDown() override {
    testing::internal::CaptureStdout();
    SV_ShutdownGameLibrary();
    ResetGameServer();
    testing::internal::GetCapturedStdout();
    CM_ReleaseMap();
    ModelLoader_Shutdown();
    tv_enable.SetValue(0);
    serverGameDLL = nullptr;
    serverGameEnts = nullptr;
    serverGameClients = nullptr;
    g_AppSystemFactory = m_SavedFactory;
    Sys_UnloadModule(m_pPhysics);
    CommandLine()->CreateCmdLine("");
    HostTest::TearDown();
  }

  // Runs the step with its printed text kept in m_Output.
  template <typename Step> auto Printing(Step step) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto result = step();
    m_Output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return result;
  }

  bool Connect() {
    return Printing([] { return SV_InitGameDLL(); });
  }
  bool Spawn(const char *pMap = "testmap") {
    return Printing([pMap] { return SV_SpawnServer(pMap, nullptr); });
  }
  bool Activate() {
    return Printing([] { return SV_ActivateServer(); });
  }

  // The class baseline of the class with that id, as stored.
  std::string Baseline(int classId) {
    INetworkStringTable *pTable = sv.GetInstanceBaselineTable();
    const int index = pTable->FindStringIndex(std::to_string(classId).c_str());
    if (index == INVALID_STRING_INDEX)
      return "";
    int length = 0;
    const void *pData = pTable->GetStringUserData(index, &length);
    return std::string(static_cast<const char *>(pData), size_t(length));
  }

  IFixtureServerControl *m_pControl = nullptr;
  std::string m_Output;

private:
  CSysModule *m_pPhysics = nullptr;
  CSysModule *m_pLibrary = nullptr;
  CreateInterfaceFn m_SavedFactory = nullptr;
};

TEST_F(GameServerTest, TheLibraryIsConnectedOnceWithTheServerGlobalsAndItsTickLength) {
  EXPECT_FALSE(SV_IsGameDLLLoaded());
  const int nCalls = m_pControl->DLLInitCalls();
  ASSERT_TRUE(Connect()) << m_Output;
  EXPECT_TRUE(SV_IsGameDLLLoaded());
  EXPECT_EQ(m_pControl->Globals(), &g_ServerGlobals);
  EXPECT_FLOAT_EQ(host_state.interval_per_tick, 0.015f);
  EXPECT_EQ(sv.GetMaxClients(), 1);
  EXPECT_NE(m_Output.find("maxplayers set to 1\n"), std::string::npos) << m_Output;
  ASSERT_TRUE(Connect());
  EXPECT_EQ(m_pControl->DLLInitCalls(), nCalls + 1) << "connected once";

  SV_ShutdownGameLibrary();
  EXPECT_FALSE(SV_IsGameDLLLoaded());
}

TEST_F(GameServerTest, PlayerSlotsFollowTheLibraryLimitsAndTheCommandLine) {
  const struct {
    const char *pCommandLine;
    bool bRelay;
    int nSlots;
    const char *pMessage;
  } cases[] = {
      {"test", false, 2, "maxplayers set to 2\n"},
      {"test -maxplayers 0", false, 2, "maxplayers set to 2\n"},
      {"test -maxplayers 100", false, 64, "maxplayers set to 64\n"},
      {"test -maxplayers 5", false, 5, "maxplayers set to 5\n"},
      {"test -maxplayers 8", true, 9, "maxplayers set to 9 (extra slot was added for QuarnTV)\n"},
  };
  m_pControl->SetPlayerLimits(1, 64, 2);
  for (const auto &c : cases) {
    CommandLine()->CreateCmdLine(c.pCommandLine);
    tv_enable.SetValue(c.bRelay ? 1 : 0);
    Printing([] {
      sv.InitMaxClients();
      return 0;
    });
    EXPECT_EQ(sv.GetMaxClients(), c.nSlots) << c.pCommandLine;
    EXPECT_EQ(m_Output, c.pMessage) << c.pCommandLine;
  }
}

TEST_F(GameServerTest, ClassIdsCountTheLibraryClassesAndTheirBitsFollowTheCount) {
  const struct {
    int nClasses;
    int nBits;
  } cases[] = {{2, 2}, {3, 2}, {256, 9}, {300, 9}, {512, 10}};
  for (const auto &c : cases) {
    m_pControl->SetClassCount(c.nClasses);
    sv.AssignClassIds();
    EXPECT_EQ(sv.GetNumClasses(), c.nClasses);
    EXPECT_EQ(sv.GetClassBits(), c.nBits) << c.nClasses;
    EXPECT_EQ(SV_FindServerClassByIndex(c.nClasses - 1)->m_ClassID, c.nClasses - 1);
    EXPECT_EQ(SV_FindServerClassByIndex(c.nClasses), nullptr);
  }
  EXPECT_EQ(SV_FindServerClassByName("cgenerated7")->m_ClassID, 7) << "names match without regard to case";
}

using GameServerDeathTest = GameServerTest;

TEST_F(GameServerDeathTest, ALibraryThatRefusesToStartEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m_pControl->SetInitResult(false);
  EXPECT_EXIT(SV_InitGameDLL(), testing::ExitedWithCode(100), "serverGameDLL->DLLInit\\(\\) failed");
}

TEST_F(GameServerDeathTest, MoreThan512ClassesEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m_pControl->SetClassCount(513);
  EXPECT_EXIT(sv.AssignClassIds(), testing::ExitedWithCode(100),
              "too many server classes \\(513, MAX = 512\\)");
}

TEST_F(GameServerTest, ASpawnLoadsTheMapAndMakesTheLevelsTablesAndEdicts) {
  ASSERT_TRUE(Connect());
  const int nSpawnCount = sv.GetSpawnCount();
  ASSERT_TRUE(Spawn()) << m_Output;
  EXPECT_NE(m_Output.find("Spawn Server: testmap\n"), std::string::npos) << m_Output;
  EXPECT_TRUE(sv.IsLoading());
  EXPECT_EQ(sv.GetSpawnCount(), nSpawnCount + 1);
  EXPECT_STREQ(sv.GetMapName(), "testmap");
  EXPECT_STREQ(CM_MapName(), "maps/testmap.bsp") << "the collision world is the map's";
  EXPECT_EQ(CM_NumInlineModels(), 2) << "the world and the door";
  ASSERT_NE(host_state.worldmodel, nullptr);
  EXPECT_EQ(sv.GetNumClasses(), 2);
  EXPECT_EQ(sv.GetClassBits(), 2);
  EXPECT_EQ(sv.GetTick(), 67);
  EXPECT_EQ(sv.max_edicts, 2048);
  EXPECT_EQ(sv.num_edicts, 2);
  EXPECT_EQ(g_ServerGlobals.pEdicts, sv.edicts);
  EXPECT_FALSE(sv.edicts[0].IsFree()) << "the world's edict";
  EXPECT_EQ(sv.m_nMapCRC, 0u) << "single player";
  EXPECT_EQ(sv.m_nClientLibCRC, 0u);

  const struct {
    const char *pName;
    int nEntries;
  } tables[] = {{"downloadables", 0}, {"modelprecache", 3}, {"genericprecache", 1},
                {"soundprecache", 1}, {"decalprecache", 0}, {"instancebaseline", 0},
                {"lightstyles", 64},  {"userinfo", 64},     {"server_query_info", 1}};
  for (const auto &t : tables) {
    INetworkStringTable *pTable = networkStringTableContainerServer->FindTable(t.pName);
    ASSERT_NE(pTable, nullptr) << t.pName;
    EXPECT_EQ(pTable->GetNumStrings(), t.nEntries) << t.pName;
  }
  EXPECT_EQ(sv.LookupModelIndex("maps/testmap.bsp"), 1);
  EXPECT_EQ(sv.LookupModelIndex("*1"), 2) << "the door's brush model";
  EXPECT_STREQ(sv.GetUserInfoTable()->GetString(63), "63");
}

TEST_F(GameServerTest, AMapThatWillNotLoadLeavesTheServerDead) {
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(Spawn("nomap"));
  EXPECT_NE(m_Output.find("Couldn't spawn server maps/nomap.bsp\n"), std::string::npos) << m_Output;
  EXPECT_EQ(sv.GetState(), ss_dead);
}

TEST_F(GameServerTest, TheFirstTickIsOneSecondInOrTheGivenServerTime) {
  const struct {
    const char *pCommandLine;
    int nTick;
  } cases[] = {{"test", 67}, {"test -servertime 10", 667}, {"test -servertime 0", 1}};
  ASSERT_TRUE(Connect());
  for (const auto &c : cases) {
    CommandLine()->CreateCmdLine(c.pCommandLine);
    ASSERT_TRUE(Spawn()) << m_Output;
    EXPECT_EQ(sv.GetTick(), c.nTick) << c.pCommandLine;
    EXPECT_EQ(g_ServerGlobals.tickcount, c.nTick);
  }
}

TEST_F(GameServerTest, ActivationLetsTheLibraryPlaceItsEntitiesAndBuildsOneBaselinePerClass) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Spawn());
  const int nActivations = m_pControl->ServerActivateCalls();
  ASSERT_TRUE(Activate()) << m_Output;
  EXPECT_EQ(m_pControl->ServerActivateCalls(), nActivations + 1);
  EXPECT_TRUE(sv.IsActive());
  EXPECT_FALSE(sv.allowsignonwrites);
  EXPECT_EQ(sv.GetInstanceBaselineTable()->GetNumStrings(), 2);
  EXPECT_NE(Baseline(0), "");
  EXPECT_NE(Baseline(1), "");
  EXPECT_GT(sv.m_Signon.GetNumBytesWritten(), 0) << "voice set-up and game-event list";
}

// Of two entities of one class, the lower edict gives the class baseline.
TEST_F(GameServerTest, AClassBaselineComesFromItsLowestEdict) {
  m_pControl->SetPlayerLimits(1, 64, 4); // edicts 0 .. 4: props on 1 and 4
  ASSERT_TRUE(Connect());
  auto propBaseline = [this](int nFirst, int nSecond) {
    m_pControl->SetPropHealth(nFirst, nSecond);
    EXPECT_TRUE(Spawn()) << m_Output;
    EXPECT_TRUE(Activate()) << m_Output;
    return Baseline(1);
  };
  const std::string base = propBaseline(11, 33);
  EXPECT_EQ(propBaseline(11, 99), base);
  EXPECT_NE(propBaseline(22, 33), base);
}

// With "sv_sendtables" the full description goes with the baselines: each
// class's table once, needing a decoder, then the class list, as a client
// reads them.
TEST_F(GameServerTest, FullSendTablesDescribeEachTableOnceThenListTheClasses) {
  sv_sendtables.SetValue(1);
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Spawn());
  ASSERT_TRUE(Activate()) << m_Output;
  sv_sendtables.SetValue(0);
  ASSERT_FALSE(sv.m_FullSendTables.IsOverflowed());

  bf_read in(sv.m_FullSendTables.GetBasePointer(), sv.m_FullSendTables.GetNumBytesWritten(),
             sv.m_FullSendTables.GetNumBitsWritten());
  std::vector<bool> decoders;
  for (;;) {
    const int type = int(in.ReadUBitLong(NETMSG_TYPE_BITS));
    if (type != svc_SendTable) {
      ASSERT_EQ(type, svc_ClassInfo);
      break;
    }
    SVC_SendTable table;
    ASSERT_TRUE(table.ReadFromBuffer(in));
    decoders.push_back(table.m_bNeedsDecoder);
  }
  EXPECT_EQ(decoders, (std::vector<bool>{true, true}));
  SVC_ClassInfo classes;
  ASSERT_TRUE(classes.ReadFromBuffer(in));
  EXPECT_FALSE(classes.m_bCreateOnClient);
  ASSERT_EQ(classes.m_Classes.Count(), 2);
  EXPECT_STREQ(classes.m_Classes[0].classname, "CFixtureWorld");
  EXPECT_STREQ(classes.m_Classes[1].datatablename, "DT_FixtureProp");
  EXPECT_EQ(classes.m_Classes[1].classID, 1);
}

TEST_F(GameServerTest, AMultiplayerSpawnChecksumsTheMap) {
  m_pControl->SetPlayerLimits(1, 64, 4);
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Spawn()) << m_Output;
  EXPECT_NE(sv.m_nMapCRC, 0u);
  EXPECT_EQ(sv.m_nClientLibCRC, 0xFFFFFFFFu) << "no client library in the test's game folder";
  const uint32_t crc = sv.m_nMapCRC;
  ASSERT_TRUE(Spawn());
  EXPECT_EQ(sv.m_nMapCRC, crc);
}

} // namespace
