// The engine's calls into the client library: what it does without one,
// the limit on networked classes, the frame's stages in order around an
// entity update, and what start-up takes from the fixture library.
#include "packet_entities_fixture.h"

#include "client/cl_commands.h"
#include "client/cl_dll.h"
#include "console/cmd.h"
#include "host/host_systems.h"
#include "networktables/dt_recv_eng.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Clears the library pointers for a test and puts them back after it.
class NoClientLibrary : public ::testing::Test {
protected:
  void SetUp() override { std::swap(m_pSaved, g_ClientDLL); }
  void TearDown() override { std::swap(m_pSaved, g_ClientDLL); }
  IBaseClientDLL *m_pSaved = nullptr;
};

TEST_F(NoClientLibrary, EveryCallAnswersZeroAndDoesNothing) {
  EXPECT_EQ(ClientDLL_SplitScreenChanged(), 0);
  EXPECT_EQ(ClientDLL_FullscreenPanel(), 0u);
  EXPECT_EQ(ClientDLL_Disconnect(), 0);
  EXPECT_EQ(ClientDLL_GetAllClasses(), nullptr);
  ClientDLL_FrameStageNotify(FRAME_START);
  ClientDLL_FrameUpdate();
  ClientDLL_ProcessInput();
  int target = 5;
  EXPECT_EQ(ClientDLL_NoVoiceTarget(&target), -1);
  EXPECT_EQ(target, 0);
}

// A client library serving nothing but a list of empty classes.
class ClassListClient final : public IBaseClientDLL {
public:
  explicit ClassListClient(int nClasses) : m_Tables(nClasses), m_Classes() {
    m_Classes.reserve(nClasses);
    for (int i = 0; i < nClasses; ++i) {
      m_Tables[i] = std::make_unique<RecvTable>(nullptr, 0, m_Names.emplace_back("DT_Class" + std::to_string(i)).c_str());
    }
    for (int i = 0; i < nClasses; ++i)
      m_Classes.emplace_back("CClass", nullptr, nullptr, m_Tables[i].get());
    for (int i = 0; i + 1 < nClasses; ++i)
      m_Classes[i].m_pNext = &m_Classes[i + 1];
  }
  bool Connect(CreateInterfaceFn, CGlobalVarsBase *) override { return true; }
  void Disconnect() override {}
  int Init(CreateInterfaceFn, CGlobalVarsBase *) override { return 1; }
  void PostInit() override {}
  void Shutdown() override {}
  void LevelInitPreEntity(const char *) override {}
  ClientClass *GetAllClasses() override { return m_Classes.empty() ? nullptr : &m_Classes[0]; }
  void InstallStringTableCallback(const char *) override {}
  void FrameStageNotify(ClientFrameStage_t) override {}
  void LevelInitPostEntity() override {}
  void LevelShutdown() override {}
  void HudVidInit() override {}
  void HudProcessInput(bool) override {}
  void HudUpdate(bool) override {}
  void HudText(const char *) override {}
  void VoiceStatus(int, int, bool) override {}
  int OnSplitScreenStateChanged() override { return 0; }
  unsigned int GetFullscreenClientDLLVPanel() override { return 0; }
  void SetBlurFade(float) override {}
  bool ShouldHideLoadingPlaque() override { return true; }
  void SearchPathsChangedAfterInstall() override {}
  void CreateMove(int, float, bool) override {}
  void ExtraMouseSample(float, bool) override {}
  bool WriteUsercmdDeltaToBuffer(int, bf_write *, int, int, bool) override { return true; }
  bool CanRecordDemo(char *, int) const override { return true; }
  void OnDemoRecordStart(const char *) override {}
  void OnDemoRecordStop() override {}
  void OnDemoPlaybackStart(const char *) override {}
  void OnDemoPlaybackStop() override {}
  void HudReset() override {}
  void EncodeUserCmdToBuffer(int, bf_write &, int) override {}
  void DecodeUserCmdFromBuffer(int, bf_read &, int) override {}
  void SetCrosshairAngle(const QAngle &) override {}
  bool DispatchUserMessage(int, bf_read &) override { return true; }

private:
  std::vector<std::string> m_Names = [] { std::vector<std::string> v; v.reserve(2048); return v; }();
  std::vector<std::unique_ptr<RecvTable>> m_Tables;
  std::vector<ClientClass> m_Classes;
};

TEST_F(NoClientLibrary, ExactlyTheMostClassesBuildTheirDecoders) {
  ClassListClient client(MAX_CLIENT_DATATABLES);
  g_ClientDLL = &client;
  ClientDLL_InitRecvTableMgr();
  RecvTable_Term(true);
  g_ClientDLL = nullptr;
}

TEST_F(NoClientLibrary, OneClassMoreIsFatal) {
  EXPECT_DEATH(
      {
        ClassListClient client(MAX_CLIENT_DATATABLES + 1);
        g_ClientDLL = &client;
        ClientDLL_InitRecvTableMgr();
      },
      "ClientDLL_InitRecvTableMgr: overflowed MAX_DATATABLES");
}

class ClientFrameStages : public PacketEntitiesTest {};

TEST_F(ClientFrameStages, AFrameNotifiesStagesZeroToSixInOrder) {
  Log().Clear();
  HostSystems().ClientFrameStageStart();
  CEntityPacketWriter writer(2);
  const EncodedFields fields = Entering(CLASS_BASE, FixtureEntity(7));
  writer.EnterPVS(3, CLASS_BASE, 103, fields.bytes.data(), fields.bits);
  ASSERT_TRUE(Apply(writer, 10, false, -1));
  HostSystems().ScreenUpdate();
  HostSystems().ClientHudUpdate();
  EXPECT_EQ(TakeLog(), (Lines{"stage 0", "stage 1", "create 3 CFixtureBase 103", "pre 3 0", "stage 2", "post 3 0",
                              "stage 3", "transmit 3 0", "stage 4", "stage 5", "stage 6", "hud-update 1"}));
}

TEST_F(ClientFrameStages, InputGoesToTheHudOfEachSlotWithItsConnectionState) {
  Log().Clear();
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CHALLENGE;
  ClientDLL_ProcessInput();
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_CONNECTED;
  ClientDLL_ProcessInput();
  GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
  EXPECT_EQ(TakeLog(), (Lines{"hud-input 0", "hud-input 1"}));
}

TEST(ClientLibraryCommands, TheLibraryMayRunItsListedCommandsWhileRestricted) {
  // Start-up lists them once each; the list names "playgamesound" twice.
  IBaseClientDLL *pSaved = std::exchange(g_ClientDLL, nullptr);
  ClientDLL_Init();
  ClientDLL_Init();
  RecvTable_Term(true);
  g_ClientDLL = pSaved;
  for (const char *pName : {"playgamesound", "cancelselect", "cc_lookup_crc", "overview_alpha"})
    EXPECT_TRUE(Cmd_IsClientCommandExempt(pName)) << pName;
  EXPECT_FALSE(Cmd_IsClientCommandExempt("quit"));
}

} // namespace

namespace {

class UserCommands : public PacketEntitiesTest {};

TEST_F(UserCommands, TwentyChokedCommandsGoAsFifteenNewAndTwoBackups) {
  CClientState &client = GetBaseLocalClient();
  client.m_nSignonState = SIGNONSTATE_FULL;
  client.m_nLastSentCommand = 100;
  client.m_nUnsentCommands = 20;
  Log().Clear();
  CL_SendCommandPacket();
  Lines expected;
  for (int to = 105; to <= 121; ++to)
    expected.push_back("usercmd 0 " + std::to_string(to == 105 ? -1 : to - 1) + " " + std::to_string(to) + " " +
                       (to >= 107 ? "1" : "0"));
  EXPECT_EQ(TakeLog(), expected);
  client.m_nSignonState = SIGNONSTATE_NONE;
}

TEST_F(UserCommands, APacketWithNothingChokedCarriesOneNewCommand) {
  CClientState &client = GetBaseLocalClient();
  client.m_nSignonState = SIGNONSTATE_FULL;
  client.m_nLastSentCommand = 10;
  client.m_nUnsentCommands = 0;
  Log().Clear();
  CL_SendCommandPacket();
  EXPECT_EQ(TakeLog(), (Lines{"usercmd 0 -1 9 0", "usercmd 0 9 10 0", "usercmd 0 10 11 1"}));
  client.m_nSignonState = SIGNONSTATE_NONE;
}

} // namespace
