// The client's sign-on checks: string-table callbacks replayed once, the
// map and client-library checksums against a remote server's, and the world
// model's registration.
#include "client_tables_util.h"
#include "clientstate_test_util.h"
#include "packet_entities_fixture.h"

#include "engine/cmodel/cmodel_map_test.h"

#include "client/cl_main.h"
#include "client/cl_precache.h"
#include "content/purewhitelist.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "host/host_systems.h"
#include "host/testscript.h"
#include "cmodel/mapcrc.h"
#include "render/imodelloader.h"
#include "render/model.h"
#include "server/server.h"
#include "engine/ui/progress_recorder.h"

#include "basis1/checksum_crc.h"
#include "mapwrite.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;

class PlaybackSystems final : public CHostSystems {
public:
  bool DemoIsPlayingBack() override { return m_bPlayback; }
  bool m_bPlayback = false;
};

using ClientConsistency = PacketEntitiesTest;

TEST_F(ClientConsistency, TablesWhoseCallbackChangedAreReplayedOnce) {
  ProgressRecorder ui;
  SetEngineMGui(&ui);
  INetworkStringTable *pModels = CreateTable("modelprecache");
  for (int i = 0; i < 60; ++i)
    AddEntry(pModels, i == 0 ? "" : ("models/m" + std::to_string(i) + ".mdl").c_str(), 0);
  AddEntry(CreateTable("decalprecache"), "decals/first", 0);
  AddEntry(CreateTable("lightstyles"), "m", 0);
  AddEntry(CreateTable("custom_table"), "kept", 0);
  CClientState &cl = GetBaseLocalClient();
  for (const char *pName : {"modelprecache", "decalprecache"})
    ASSERT_TRUE(cl.HookStringTable(pName));
  TakeLog();

  CL_InstallAndInvokeClientStringTableCallbacks();
  // Before entries 0, 25 and 50 of the models, entry 0 of the decals and
  // entry 0 of the class baselines the sign-on left; the tables without a
  // callback of their own are not replayed.
  EXPECT_EQ(ui.Refreshes(), 5);
  EXPECT_EQ(cl.m_ModelItems[0].GetKind(), CPrecacheItem::TYPE_UNK);
  EXPECT_EQ(cl.m_ModelItems[59].GetKind(), CPrecacheItem::TYPE_MODEL);
  EXPECT_EQ(cl.m_DecalItems[0].GetKind(), CPrecacheItem::TYPE_DECAL);
  EXPECT_EQ(TakeLog(), (Lines{"table custom_table"}));

  // Installed already: nothing changes, nothing is replayed.
  CL_InstallAndInvokeClientStringTableCallbacks();
  EXPECT_EQ(ui.Refreshes(), 5);
  SetEngineMGui(nullptr);
}

// A fatal missing model ends the connection inside the replay, which frees
// the level's tables: the replay stops there.
TEST_F(ClientConsistency, AReplayThatEndsTheConnectionStops) {
  ModelLoader_Init();
  INetworkStringTable *pModels = CreateTable("modelprecache");
  AddEntry(pModels, "", 0);
  AddEntry(pModels, "*1", RES_FATALIFMISSING | RES_PRELOAD);
  for (int i = 0; i < 30; ++i)
    AddEntry(pModels, ("models/gone" + std::to_string(i) + ".mdl").c_str(), RES_FATALIFMISSING | RES_PRELOAD);
  CClientState &cl = GetBaseLocalClient();
  ASSERT_TRUE(cl.HookStringTable("modelprecache"));
  cl.m_nSignonState = SIGNONSTATE_NEW;
  cl.m_StringTableContainer = networkStringTableContainerClient;
  const std::string out = Printed([] { CL_InstallAndInvokeClientStringTableCallbacks(); });
  EXPECT_NE(out.find("Cannot continue without model models/gone0.mdl"), std::string::npos) << out;
  EXPECT_EQ(out.find("models/gone1.mdl"), std::string::npos) << out;
  EXPECT_FALSE(cl.IsConnected());
  ModelLoader_Shutdown();
}

TEST_F(ClientConsistency, TheWorldIsTheClientsFirstModel) {
  ModelLoader_Init();
  WriteGameFile("maps/boxroom.bsp", "map");
  INetworkStringTable *pModels = CreateTable("modelprecache");
  AddEntry(pModels, "", 0);
  CClientState &cl = GetBaseLocalClient();
  ASSERT_TRUE(cl.HookStringTable("modelprecache"));
  const std::string out = Printed([] { CL_RegisterResources(); });
  EXPECT_NE(out.find("CL_RegisterResources:  host_state.worldmodel/GetBaseLocalClient().GetModel( 1 )==NULL"),
            std::string::npos)
      << out;
  EXPECT_EQ(host_state.worldmodel, nullptr);

  cl.m_nSignonState = SIGNONSTATE_NEW;
  cl.m_StringTableContainer = networkStringTableContainerClient;
  pModels = CreateTable("modelprecache");
  AddEntry(pModels, "", 0);
  AddEntry(pModels, "maps/boxroom.bsp", 0);
  ASSERT_TRUE(cl.HookStringTable("modelprecache"));
  CL_RegisterResources();
  ASSERT_NE(host_state.worldmodel, nullptr);
  EXPECT_EQ(host_state.worldmodel, cl.GetModel(1));
  host_state.SetWorldModel(nullptr);
  ModelLoader_Shutdown();
}

TEST_F(ClientConsistency, TheCompletedSignonStartsTheLevelAndPassesTheMapLoadCheckpoint) {
  ProgressRecorder ui;
  SetEngineMGui(&ui);
  WriteGameFile("testscripts/maploaded.txt", "Test_WaitForCheckPoint FinishedMapLoad\nTest_Wait 100\n");
  ASSERT_TRUE(GetTestScriptMgr()->StartScript("maploaded.txt"));
  ASSERT_STREQ(GetTestScriptMgr()->WaitCheckPoint(), "FinishedMapLoad");
  Printed([] { CL_OnSignonComplete(); });
  EXPECT_STREQ(GetTestScriptMgr()->WaitCheckPoint(), "") << "the script went on";
  GetTestScriptMgr()->StartScript("no such script"); // closes it
  EXPECT_EQ(TakeLog(), (Lines{"level-post-entity"}));
  EXPECT_EQ(ui.m_Stages, (std::vector<int>{PROGRESS_SIGNONCOMPLETE, PROGRESS_LEVELLOADED}));
  SetEngineMGui(nullptr);
}

// The server's whitelist as its query-information table carries it.
std::vector<uint8_t> EncodedWhitelist(bool bFullyPure) {
  CPureServerWhitelist *pWhitelist = CPureServerWhitelist::Create(nullptr);
  pWhitelist->AddRule("materials/...", true, false);
  pWhitelist->AddRule("cfg/config.cfg", true, true);
  if (bFullyPure)
    pWhitelist->EnableFullyPureMode();
  std::vector<uint8_t> bytes;
  pWhitelist->Encode(bytes);
  pWhitelist->Release();
  return bytes;
}

TEST_F(ClientConsistency, TheServersWhitelistIsFetchedInGamesForSeveralPlayers) {
  CClientState &cl = GetBaseLocalClient();
  const std::vector<uint8_t> rules = EncodedWhitelist(false), pure = EncodedWhitelist(true);
  const std::vector<uint8_t> damaged(rules.begin(), rules.begin() + 6);
  const struct {
    const char *name;
    int maxClients;
    bool bRelay;
    const std::vector<uint8_t> *pData;
    const char *fetched, *reported;
  } cases[] = {
      {"single player", 1, false, &rules, "", "The server is using sv_pure = 0 (no whitelist).\n"},
      {"relay", 4, true, &rules, "", "The server is using sv_pure = 0 (no whitelist).\n"},
      {"no entry", 4, false, nullptr, "No pure server whitelist. sv_pure = 0\n",
       "The server is using sv_pure = 0 (no whitelist).\n"},
      {"damaged", 4, false, &damaged, "No pure server whitelist. sv_pure = 0\n",
       "The server is using sv_pure = 0 (no whitelist).\n"},
      {"rules", 4, false, &rules, "Got pure server whitelist: sv_pure = 1.\n",
       "The server is using sv_pure = 1.\nmaterials\\...          \tallow_from_disk\n"
       "cfg\\config.cfg      \tallow_from_disk+check_crc\n"},
      {"fully pure", 4, false, &pure, "Got pure server whitelist: sv_pure = 2.\n",
       "The server is using sv_pure = 2.\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    networkStringTableContainerClient->RemoveAllTables();
    INetworkStringTable *pTable = CreateTable("server_query_info");
    if (c.pData)
      pTable->AddString(true, "PureServerWhitelist", int(c.pData->size()), c.pData->data());
    ASSERT_TRUE(cl.HookStringTable("server_query_info"));
    cl.m_nMaxClients = c.maxClients;
    cl.m_bRelayServer = c.bRelay;
    CL_ApplyPureServerWhitelist(nullptr);
    EXPECT_EQ(Printed([] { CL_FetchPureServerWhitelist(); }), c.fetched);
    EXPECT_EQ(Printed([] { CL_PrintWhitelistInfo(); }), c.reported);
    // File hashes are reported while a whitelist is in force.
    EXPECT_EQ(cl.m_bCheckFileCRCs, cl.m_pFileWhitelist != nullptr);
  }
  // A new level starts without one.
  Printed([] { CL_ResetClientWorldState(); });
  EXPECT_EQ(cl.m_pFileWhitelist, nullptr);
  EXPECT_FALSE(cl.m_bCheckFileCRCs);
  cl.m_bRelayServer = false;
}

class ClientChecksums : public PacketEntitiesTest {
protected:
  void SetUp() override {
    PacketEntitiesTest::SetUp();
    SetHostSystems(&m_Systems);
    mapwrite::BspImage image;
    std::string error;
    ASSERT_TRUE(mapwrite::BuildMapFromText(kTestMapText, image, error)) << error;
    const std::vector<uint8_t> bytes = mapwrite::WriteBsp(image);
    WriteGameFile("maps/crcmap.bsp", std::string(bytes.begin(), bytes.end()));
    WriteGameFile("maps/damaged.bsp", "not a map");
    CRC32_Init(&m_MapCRC);
    ASSERT_TRUE(CRC_MapFile(&m_MapCRC, "maps/crcmap.bsp"));
    m_MapCRC = CRC32_Final(m_MapCRC);
    // The client library as the file system finds it in the game folder.
    const std::string library = "client library bytes";
    WriteGameFile("bin/client.so", library);
    CRC32_Init(&m_LibraryCRC);
    CRC32_ProcessBuffer(&m_LibraryCRC, library.data(), int(library.size()));
    m_LibraryCRC = CRC32_Final(m_LibraryCRC);
  }
  void TearDown() override {
    SetHostSystems(nullptr);
    PacketEntitiesTest::TearDown();
  }

  PlaybackSystems m_Systems;
  CRC32_t m_MapCRC = 0;
  CRC32_t m_LibraryCRC = 0;
};

TEST_F(ClientChecksums, ARemoteServersMapMustMatchItsLibraryOnlyWarns) {
  enum { MAP, OTHER, NONE };
  const struct {
    const char *name;
    const char *map;
    int mapCRC;
    uint32_t libraryCRC; // 1: ours
    bool bPlayback, bLibraryFile, bPasses;
    const char *said;
  } cases[] = {
      {"no checksums sent", "maps/none.bsp", NONE, 0, false, true, true, nullptr},
      {"matching map, library not compared", "maps/crcmap.bsp", MAP, uint32_t(-1), false, true, true, nullptr},
      {"matching map and library", "maps/crcmap.bsp", MAP, 1, false, true, true, nullptr},
      {"library differs", "maps/crcmap.bsp", MAP, 7, false, true, true,
       "Your .dll [bin\\client.dll] differs from the server's.\n"},
      {"map differs", "maps/crcmap.bsp", OTHER, 1, false, true, false,
       "Your map [maps/crcmap.bsp] differs from the server's.\n"},
      {"map differs in a demo", "maps/crcmap.bsp", OTHER, 7, true, true, true, nullptr},
      {"map missing", "maps/none.bsp", MAP, 1, false, true, false, "Missing map maps/none.bsp, disconnecting\n"},
      {"map unreadable", "maps/damaged.bsp", MAP, 1, false, true, false,
       "Couldn't CRC map maps/damaged.bsp, disconnecting\n"},
      {"library unreadable", "maps/crcmap.bsp", MAP, 1, false, false, false,
       "Couldn't CRC client side dll bin\\client.dll.\n"},
  };
  CClientState &cl = GetBaseLocalClient();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    COM_ClearPendingDisconnection();
    if (!c.bLibraryFile)
      g_pFullFileSystem->RemoveFile("bin/client.so");
    m_Systems.m_bPlayback = c.bPlayback;
    cl.m_nSignonState = SIGNONSTATE_NEW;
    cl.m_nServerMapCRC = c.mapCRC == MAP ? m_MapCRC : c.mapCRC == OTHER ? m_MapCRC + 1 : 0;
    cl.m_nServerClientLibCRC = c.libraryCRC == 1 ? m_LibraryCRC : c.libraryCRC;
    bool bPassed = false;
    const std::string out = Printed([&] { bPassed = CL_CheckCRCs(c.map); });
    EXPECT_EQ(bPassed, c.bPasses) << out;
    if (c.said)
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    else
      EXPECT_EQ(out, "");
    // A refusal ends the connection and tells the user why.
    EXPECT_EQ(cl.m_nSignonState, c.bPasses ? SIGNONSTATE_NEW : SIGNONSTATE_NONE);
    if (!c.bPasses)
      EXPECT_STREQ(COM_GetDisconnectionReason(), c.said);
  }
  m_Systems.m_bPlayback = false;
  COM_ClearPendingDisconnection();
}

TEST_F(ClientChecksums, ALocalServerIsNeverChecked) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_nServerMapCRC = m_MapCRC + 1;
  const server_state_t previous = sv.m_State;
  sv.m_State = ss_active;
  EXPECT_TRUE(CL_CheckCRCs("maps/none.bsp"));
  sv.m_State = previous;
}

} // namespace
