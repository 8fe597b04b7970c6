// The per-slot client state: clearing, the string tables it keeps, its
// precache items, the clock, customization files, loading progress and the
// sign-on steps it takes itself.
#include "client_tables_util.h"
#include "packet_entities_fixture.h"

#include "basis1/strtools.h"

#include "basis1/checksum_crc.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "inetchannel.h"
#include "net/net.h"
#include "render/imodelloader.h"
#include "render/model.h"
#include "server/precache.h"
#include "server/sv_cvars.h"

namespace {

using ClientState = PacketEntitiesTest;
using Lines = std::vector<std::string>;

std::string Printed(const std::function<void()> &f) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  f();
  std::string out = testing::internal::GetCapturedStdout();
  return out + testing::internal::GetCapturedStderr();
}

TEST_F(ClientState, ConsistencyChecksOnlyGameFilesTheServerNames) {
  CClientState &cl = GetBaseLocalClient();
  INetworkStringTable *pTable = CreateTable("downloadables");
  ASSERT_NE(pTable, nullptr);
  const unsigned char exact[8] = {1, 0, 0, 0, 0, 0, 0, 0}; // {exact file, CRC 0}
  pTable->AddString(true, "/etc/hostname", sizeof(exact), exact);
  pTable->AddString(true, "maps/no_such_map.bsp", sizeof(exact), exact);
  cl.m_pDownloadableFileTable = pTable;
  cl.m_nMaxClients = 2;
  cl.m_nSignonState = SIGNONSTATE_NEW;
  sv_consistency.SetValue(1);
  const std::string out = Printed([&] { cl.ConsistencyCheck(true); });
  sv_consistency.Revert();
  cl.m_pDownloadableFileTable = nullptr;
  EXPECT_EQ(out.find("Bad CRC for /etc/hostname"), std::string::npos) << out;
  EXPECT_NE(out.find("Bad CRC for maps/no_such_map.bsp"), std::string::npos) << out;
}

TEST_F(ClientState, ClearLowersTheStateAndForgetsTheLevel) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_nSignonState = SIGNONSTATE_FULL;
  cl.AddClientFrame(cl.AllocateFrame());
  cl.m_ModelItems[1].SetModel(reinterpret_cast<model_t *>(&cl));
  cl.m_GenericItems[1].SetGeneric("kept");
  cl.m_flTickMessageTime = 4.0f;
  cl.Clear();
  EXPECT_EQ(cl.m_nSignonState, SIGNONSTATE_CONNECTED);
  EXPECT_EQ(cl.CountClientFrames(), 0);
  EXPECT_EQ(cl.m_ModelItems[1].GetModel(), nullptr);
  EXPECT_STREQ(cl.m_GenericItems[1].GetGeneric(), "kept");
  EXPECT_EQ(cl.m_flTickMessageTime, 0.0f);
  EXPECT_EQ(cl.m_pModelTable, nullptr);
  cl.m_nSignonState = SIGNONSTATE_CHALLENGE;
  cl.Clear();
  EXPECT_EQ(cl.m_nSignonState, SIGNONSTATE_CHALLENGE);
}

TEST_F(ClientState, KeepsItsOwnTablesAndHandsOthersToTheClientLibrary) {
  CClientState &cl = GetBaseLocalClient();
  INetworkStringTable *pModels = CreateTable("ModelPrecache");
  CreateTable("custom_table");
  EXPECT_TRUE(cl.HookStringTable("modelprecache"));
  EXPECT_EQ(cl.m_pModelTable, pModels);
  EXPECT_TRUE(cl.HookStringTable("instancebaseline"));
  EXPECT_FALSE(cl.HookStringTable("custom_table"));
  EXPECT_FALSE(cl.HookStringTable("soundprecache")); // no such table yet
  cl.InstallTableCallbacks("custom_table");
  cl.InstallTableCallbacks("lightstyles");
  EXPECT_EQ(TakeLog(),
            (Lines{"table custom_table", "table soundprecache", "table custom_table", "table lightstyles"}));

  // The model table's callback now stores the item of a changed index.
  cl.InstallTableCallbacks("modelprecache");
  AddEntry(pModels, "", 0);
  AddEntry(pModels, "models/a.mdl", 0);
  EXPECT_EQ(cl.m_ModelItems[1].GetKind(), CPrecacheItem::TYPE_MODEL);
  EXPECT_EQ(cl.m_ModelItems[0].GetKind(), CPrecacheItem::TYPE_UNK); // index 0 is never stored
}

class ClientPrecache : public ClientState {
protected:
  void SetUp() override {
    ClientState::SetUp();
    ModelLoader_Init();
    WriteGameFile("maps/boxroom.bsp", "map");
    WriteGameFile("models/crate.mdl", "model");
    CClientState &cl = GetBaseLocalClient();
    INetworkStringTable *pModels = CreateTable("modelprecache");
    AddEntry(pModels, "", 0);
    AddEntry(pModels, "maps/boxroom.bsp", RES_FATALIFMISSING | RES_PRELOAD);
    AddEntry(pModels, "models/missing.mdl", RES_FATALIFMISSING);
    AddEntry(pModels, "models/optional.mdl", 0);
    AddEntry(pModels, "models/crate.mdl", 0);
    INetworkStringTable *pSounds = CreateTable("soundprecache");
    AddEntry(pSounds, "", 0);
    AddEntry(pSounds, "ambient/hum.wav", 0);
    ASSERT_TRUE(cl.HookStringTable("modelprecache"));
    ASSERT_TRUE(cl.HookStringTable("soundprecache"));
  }
  void TearDown() override {
    ModelLoader_Shutdown();
    ClientState::TearDown();
  }
};

TEST_F(ClientPrecache, ModelsLoadByNameAndMissingOnesMayDisconnect) {
  CClientState &cl = GetBaseLocalClient();
  EXPECT_EQ(cl.LookupModelIndex("maps/boxroom.bsp"), 1);
  EXPECT_EQ(cl.LookupModelIndex("models/none.mdl"), -1);
  EXPECT_EQ(cl.LookupSoundIndex("ambient/hum.wav"), 1);
  EXPECT_EQ(cl.GetModel(0), nullptr);
  EXPECT_EQ(cl.GetModel(5), nullptr); // beyond the table
  model_t *pWorld = cl.GetModel(1);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_STREQ(pWorld->szPathName, "maps/boxroom.bsp");
  EXPECT_EQ(pWorld->type, mod_brush);
  EXPECT_EQ(cl.GetModel(1), pWorld);
  EXPECT_EQ(cl.m_ModelItems[1].GetReferenceCount(), 1);

  EXPECT_EQ(cl.GetSound(1), nullptr); // no sound system
  EXPECT_STREQ(cl.GetSoundEntryName(0), "");
  EXPECT_STREQ(cl.GetSoundEntryName(1), "ambient/hum.wav");
  EXPECT_STREQ(cl.GetSoundEntryName(9), "");

  EXPECT_EQ(Printed([&] { EXPECT_EQ(cl.GetModel(3), nullptr); }).find("Cannot continue"), std::string::npos);
  const std::string said = Printed([&] { EXPECT_EQ(cl.GetModel(2), nullptr); });
  EXPECT_NE(said.find("Cannot continue without model models/missing.mdl, disconnecting"), std::string::npos)
      << said;
  // The disconnect took the level with it.
  EXPECT_EQ(cl.m_pModelTable, nullptr);
  EXPECT_EQ(cl.m_ModelItems[1].GetModel(), nullptr);
}

TEST_F(ClientPrecache, PreloadingFollowsTheEntryFlagsUnlessForced) {
  CClientState &cl = GetBaseLocalClient();
  cl.StoreModelItem(1); // RES_PRELOAD: loaded now
  cl.StoreModelItem(4); // not flagged: left for its first use
  EXPECT_EQ(cl.m_ModelItems[1].GetReferenceCount(), 0);
  EXPECT_NE(cl.m_ModelItems[1].GetModel(), nullptr);
  EXPECT_EQ(cl.m_ModelItems[4].GetModel(), nullptr);
  ConVarRef("cl_forcepreload").SetValue(1);
  cl.StoreModelItem(4);
  ConVarRef("cl_forcepreload").SetValue(0);
  EXPECT_NE(cl.m_ModelItems[4].GetModel(), nullptr);
}

TEST_F(ClientPrecache, FlagsOfAnyOtherLengthEndTheConnection) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_pModelTable->SetStringUserData(3, 2, "\x01\x02");
  const std::string said = Printed([&] { EXPECT_EQ(cl.GetModel(3), nullptr); });
  EXPECT_NE(said.find("CL_GetPrecacheUserData(1,3) - length (2) invalid."), std::string::npos) << said;
  EXPECT_EQ(said.find("Cannot continue"), std::string::npos) << said;
}

TEST_F(ClientPrecache, TheReportListsEntriesWithFlagsAndUse) {
  CClientState &cl = GetBaseLocalClient();
  cl.GetModel(1);
  cl.GetModel(1);
  const std::string report = Printed([&] { cl.PrintPrecacheReport("modelprecache"); });
  EXPECT_NE(report.find("Precache table modelprecache:  5 of 64 slots used"), std::string::npos) << report;
  EXPECT_NE(report.find(
                "001:  maps/boxroom.bsp (RES_FATALIFMISSING | RES_PRELOAD):    1 refs, first 0.00 mru 0.00"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("003:  models/optional.mdl (None):    never used"), std::string::npos) << report;
  struct Case {
    const char *table, *printed;
  } const cases[] = {{"", "Can only dump stats when active in a level"},
                     {"ModelPrecache", "Precache table 'ModelPrecache' not found."},
                     {"decalprecache", "Precache table 'decalprecache' not found."}};
  for (const Case &c : cases)
    EXPECT_NE(Printed([&] { cl.PrintPrecacheReport(c.table); }).find(c.printed), std::string::npos)
        << c.table;
}

TEST_F(ClientState, TheClockAddsTheFractionOrAlmostATickWhilePaused) {
  CClientState &cl = GetBaseLocalClient();
  const float flInterval = host_state.interval_per_tick;
  cl.m_nClientTick = 100;
  cl.m_flTickFraction = 0.25f * flInterval;
  host_initialized = true;
  cl.m_bSimulating = true;
  EXPECT_FLOAT_EQ(cl.GetTime(), 100 * flInterval);
  cl.m_bSimulating = false;
  EXPECT_FLOAT_EQ(cl.GetTime(), 100 * flInterval + 0.25f * flInterval);
  cl.m_bPaused = true;
  EXPECT_FLOAT_EQ(cl.GetTime(), 100 * flInterval + flInterval - 0.00001f);
  EXPECT_EQ(cl.GetFrameTime(), 0.0f);
  cl.m_bPaused = false;
  cl.m_flClientFrameTime = 0.5f;
  EXPECT_EQ(cl.GetFrameTime(), 0.5f);
  host_initialized = false;
  EXPECT_TRUE(cl.IsPaused()); // the host is not running
}

TEST_F(ClientState, CustomizationFilesUpToHalfAMegabyteAreCached) {
  CClientState &cl = GetBaseLocalClient();
  g_pFullFileSystem->AddSearchPath(GamePath().c_str(), "DEFAULT_WRITE_PATH");
  WriteGameFile("logo_exact.mtf", std::string(MAX_CUSTOMIZATION_FILE_BYTES, 'x'));
  WriteGameFile("logo_big.mtf", std::string(MAX_CUSTOMIZATION_FILE_BYTES + 1, 'x'));
  ConVarRef logo("cl_logofile");
  const std::string saved = logo.GetString();

  cl.m_nMaxClients = 4;
  logo.SetValue("logo_exact.mtf");
  cl.CacheOwnCustomizationFiles();
  const uint32_t crc = cl.m_CustomizationFiles[0].crc;
  EXPECT_NE(crc, 0u);
  char hex[16];
  Q_binarytohex(reinterpret_cast<const byte *>(&crc), sizeof(crc), hex, sizeof(hex));
  EXPECT_TRUE(GameFileExists(std::string("downloads/") + hex + ".dat"));

  logo.SetValue("logo_big.mtf");
  const std::string said = Printed([&] { cl.CacheOwnCustomizationFiles(); });
  EXPECT_NE(said.find("Customization file 'logo_big.mtf' is too big ( >524288 bytes)."), std::string::npos)
      << said;
  EXPECT_EQ(cl.m_CustomizationFiles[0].crc, 0u);

  cl.m_nMaxClients = 1; // a single-player game caches nothing
  logo.SetValue("logo_exact.mtf");
  cl.CacheOwnCustomizationFiles();
  EXPECT_EQ(cl.m_CustomizationFiles[0].crc, 0u);
  logo.SetValue(saved.c_str());
}

TEST_F(ClientState, EntityMessagesWaitForTheirEntity) {
  CClientState &cl = GetBaseLocalClient();
  std::vector<unsigned char> bytes(400, 0xAB);
  for (int entity : {5, 6, 5}) {
    SVC_EntityMessage msg;
    msg.m_nEntityIndex = entity;
    msg.m_DataIn.StartReading(bytes.data(), int(bytes.size()));
    cl.QueueEntityMessage(msg); // a copy keeps at most 255 bytes
  }
  EXPECT_EQ(cl.CountPendingEntityMessages(), 3);
  cl.DeliverPendingEntityMessages(5);
  EXPECT_EQ(cl.CountPendingEntityMessages(), 1);
  cl.DropPendingEntityMessages(6);
  EXPECT_EQ(cl.CountPendingEntityMessages(), 0);
}

TEST_F(ClientState, ConnectingPrintsTheServerOnlyForARemoteOne) {
  CClientState &cl = GetBaseLocalClient();
  struct Case {
    const char *address;
    bool printed;
  } const cases[] = {{"loopback", false}, {"127.0.0.1:27015", true}};
  for (const Case &c : cases) {
    netadr_t adr;
    adr.SetFromString(c.address);
    cl.m_nSignonState = SIGNONSTATE_CHALLENGE;
    const std::string said = Printed([&] { cl.FullConnect(adr); });
    EXPECT_EQ(said.find("Connected to 127.0.0.1:27015") != std::string::npos, c.printed) << c.address << said;
    EXPECT_EQ(cl.m_nSignonState, SIGNONSTATE_CONNECTED);
    EXPECT_EQ(cl.m_nLastSentCommand, -1);
    ASSERT_NE(cl.m_NetChannel, nullptr);

    // Loading progress goes out only when it grows.
    auto written = [&] {
      return cl.m_NetChannel->GetNumBitsWritten(true) + cl.m_NetChannel->GetNumBitsWritten(false);
    };
    const int nBefore = written();
    cl.SendLoadingProgress(10);
    const int nAfterFirst = written();
    EXPECT_GT(nAfterFirst, nBefore);
    cl.SendLoadingProgress(10);
    EXPECT_EQ(written(), nAfterFirst);
    EXPECT_EQ(cl.m_nLastProgressSent, 10);
    Printed([&] { ResetLocalClient(); });
    NET_ClearLoopbackBuffers(); // the disconnect packets nobody reads
  }
}

TEST_F(ClientState, SignonStatesRunTheClientsSteps) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_nSignonState = SIGNONSTATE_CONNECTED;
  Q_strncpy(cl.m_szLevelFileName, "maps/boxroom.bsp", sizeof(cl.m_szLevelFileName));
  Q_strncpy(cl.m_szLevelBaseName, "boxroom", sizeof(cl.m_szLevelBaseName));
  ASSERT_TRUE(cl.SetSignonState(SIGNONSTATE_NEW, -1, nullptr));
  EXPECT_TRUE(cl.m_bWaitingForResources);
  EXPECT_FALSE(Printed([&] { EXPECT_FALSE(cl.SetSignonState(SIGNONSTATE_NEW, -1, nullptr)); }).empty());

  // The wait ends at the next look, which needs the download table.
  EXPECT_NE(Printed([&] { cl.CheckUpdatingPlexoResources(); }).find("Invalid download file table."),
            std::string::npos);
  // The host error dropped the connection and the level with it.
  EXPECT_EQ(cl.m_StringTableContainer, nullptr);
  EXPECT_EQ(TakeLog(), (Lines{"level-shutdown"}));
  cl.m_StringTableContainer = networkStringTableContainerClient;
  Q_strncpy(cl.m_szLevelFileName, "maps/boxroom.bsp", sizeof(cl.m_szLevelFileName));
  Q_strncpy(cl.m_szLevelBaseName, "boxroom", sizeof(cl.m_szLevelBaseName));
  cl.m_nSignonState = SIGNONSTATE_CONNECTED;
  ASSERT_TRUE(cl.SetSignonState(SIGNONSTATE_NEW, -1, nullptr));
  CreateTable("downloadables");
  ASSERT_TRUE(cl.HookStringTable("downloadables"));
  // The finished step registers the level's world: model 1.
  ModelLoader_Init();
  WriteGameFile("maps/boxroom.bsp", "map");
  INetworkStringTable *pModels = CreateTable("modelprecache");
  AddEntry(pModels, "", 0);
  AddEntry(pModels, "maps/boxroom.bsp", 0);
  ASSERT_TRUE(cl.HookStringTable("modelprecache"));
  cl.CheckUpdatingPlexoResources();
  EXPECT_FALSE(cl.m_bWaitingForResources);
  EXPECT_FALSE(cl.m_bWaitingForDownloads);
  EXPECT_TRUE(cl.m_bSignonFinished);
  EXPECT_NE(host_state.worldmodel, nullptr);
  EXPECT_EQ(host_state.worldmodel, cl.GetModel(1));

  ASSERT_TRUE(cl.SetSignonState(SIGNONSTATE_PRESPAWN, -1, nullptr));
  ASSERT_TRUE(cl.SetSignonState(SIGNONSTATE_SPAWN, -1, nullptr));
  EXPECT_EQ(TakeLog(), (Lines{"level boxroom"}));
  // Sign-on states 0 to 2 are never refused for their order.
  EXPECT_TRUE(cl.SetSignonState(SIGNONSTATE_CONNECTED, -1, nullptr));
  host_state.SetWorldModel(nullptr);
  ResetLocalClient();
  ModelLoader_Shutdown();
}

} // namespace
