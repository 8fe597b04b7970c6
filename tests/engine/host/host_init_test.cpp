#include "host_test_util.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "host/host_cvars.h"
#include "host/host_local.h"
#include "host/host_neighbours.h"
#include "outside/filesystem_test_util.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// The texts of the timestamped log, without their time columns.
std::vector<std::string> LogSteps(const std::string &log) {
  std::vector<std::string> steps;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(":  ");
    steps.push_back(at == std::string::npos ? line : line.substr(at + 3));
  }
  return steps;
}

std::vector<std::string> Steps(std::initializer_list<const char *> names) { return {names.begin(), names.end()}; }

const std::vector<std::string> kCommonStart = Steps(
    {"Con_Init()", "Memory_Init()", "Cbuf_Init()", "Cmd_Init()", "g_pCVar->Init()", "V_Init()", "COM_Init()",
     "saverestore->Init()", "Filter_Init()", "InitMixerControls()", "Key_Init()", "g_pPlexoSocketMgr->Init()",
     "NET_Init( bDedicated )", "g_GameEventManager.Init()", "sv.Init( bDedicated )", "SV_InitGameDLL", "g_pMaster->Init()",
     "g_Log.Init()", "GVTV_Init()"});
const std::vector<std::string> kCommonShutdown =
    Steps({"GVTV_Shutdown()", "g_Log.Shutdown()", "g_GameEventManager.Shutdown()", "g_pMaster->Shutdown()"});
const std::vector<std::string> kCoreShutdown = Steps(
    {"sv.Shutdown()", "NET_Shutdown()", "g_pPlexoSocketMgr->Shutdown()", "Key_Shutdown()",
     "ShutdownMixerControls()", "Filter_Shutdown()", "saverestore->Shutdown()", "COM_Shutdown()", "V_Shutdown()",
     "g_pCVar->Shutdown()", "Cmd_Shutdown()", "Cbuf_Shutdown()", "Con_Shutdown()", "Memory_Shutdown()"});

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

} // namespace

TEST_F(HostTest, StartupAndShutdownTraceEveryStepInOrder) {
  const struct {
    bool bDedicated;
    std::vector<std::string> expected;
  } cases[] = {
      {false, Join({kCommonStart,
                    Steps({"CL_Init()", "InitSurfaceSys()", "modelloader->Init()", "StaticPropMgr()->Init()",
                           "InitMeshRender()", "EngineMGui()->Init()", "TextMessageInit()", "ClientDLL_Init()",
                           "SCR_Init()", "R_Init()", "Decal_Init()", "S_Init()", "Decal_Shutdown()",
                           "R_Shutdown()", "SCR_Shutdown()", "ClientDLL_Shutdown()", "TextMessageShutdown()",
                           "EngineMGui()->Shutdown()", "S_Shutdown()", "StaticPropMgr()->Shutdown()",
                           "modelloader->Shutdown()", "ShutdownMeshRender()", "ShutdownSurfaceSys()",
                           "CL_Shutdown()"}),
                    kCommonShutdown, kCoreShutdown})},
      {true, Join({kCommonStart,
                   Steps({"InitSurfaceSys()", "modelloader->Init()", "StaticPropMgr()->Init()", "InitMeshRender()",
                          "Decal_Init()", "S_Init()", "S_Shutdown()", "Decal_Shutdown()", "modelloader->Shutdown()",
                          "ShutdownMeshRender()", "StaticPropMgr()->Shutdown()", "ShutdownSurfaceSys()"}),
                   kCommonShutdown, kCoreShutdown})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bDedicated ? "dedicated" : "listen");
    ScratchFolder logFolder;
    COM_TimestampedLogSetFile((logFolder / "startup.log").c_str());
    WriteGameFile("cfg/config_default.cfg", "");
    Host_Init(c.bDedicated);
    EXPECT_TRUE(Host_IsInitialized());
    EXPECT_EQ(Host_IsDedicatedServer(), c.bDedicated);
    testing::internal::CaptureStdout();
    Host_Shutdown();
    // Every traced shutdown step was started: nothing is reported missing.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("not in list"), std::string::npos);
    COM_TimestampedLogSetFile("");
    EXPECT_FALSE(Host_IsInitialized());
    EXPECT_EQ(LogSteps(logFolder.Read("startup.log")), c.expected);
    Run("");
    ResetHost();
  }
}

TEST(HostGameSettingsKey, NamesTheGameFolderWithOrWithoutTrailingSeparator) {
  for (const char *pGameDir : {"/games/quarn/marrowfen/", "/games/quarn/marrowfen", "C:\\quarn\\marrowfen\\"}) {
    char key[512];
    Host_GameSettingsKey(pGameDir, key, sizeof(key));
    EXPECT_STREQ(key, "Software\\Morvane\\Quarn\\marrowfen\\Settings") << pGameDir;
  }
}

TEST_F(HostTest, SecondShutdownOnlyComplains) {
  WriteGameFile("cfg/config_default.cfg", "");
  Host_Init(false);
  Host_Shutdown();
  testing::internal::CaptureStdout();
  Host_Shutdown();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Recursive shutdown!!!\n");
}

TEST_F(HostTest, DeveloperSwitchesTurnOnCheatsAndDeveloper) {
  ConVar cheats("sv_cheats", "0");
  g_pCVar->RegisterConCommand(&cheats);
  const std::string saved = CommandLine()->GetCmdLine();
  const struct {
    const char *pCommandLine;
    int nExpected;
  } cases[] = {{"game.exe -dev", 1}, {"game.exe -allowdebug", 1}, {"game.exe -allowdebug -nodev", 0},
               {"game.exe", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pCommandLine);
    CommandLine()->CreateCmdLine(c.pCommandLine);
    cheats.SetValue(0);
    developer.SetValue(0);
    WriteGameFile("cfg/config_default.cfg", "");
    Host_Init(true);
    EXPECT_EQ(cheats.GetInt(), c.nExpected);
    EXPECT_EQ(developer.GetInt(), c.nExpected);
    Host_Shutdown();
    ResetHost();
  }
  CommandLine()->CreateCmdLine(saved.c_str());
  developer.SetValue(0);
  g_pCVar->UnregisterConCommand(&cheats);
}
