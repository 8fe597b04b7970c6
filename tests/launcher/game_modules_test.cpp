// The game's client and server libraries in the run tree, and a text-mode
// run in which the launcher loads the engine by name and the engine's own
// group loads both game libraries from "GAMEBIN".
#include "basis1/interface.h"
#include "ibaseclientdll.h"
#include "iservergamedll.h"
#include "shipped_game.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// A game library loaded by name from the run tree's game binaries; unloaded
// when the test ends.
class GameModule {
public:
  explicit GameModule(const char *pName)
      : m_pModule(Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / pName).c_str())),
        m_Factory(Sys_GetFactory(m_pModule)) {}
  ~GameModule() { Sys_UnloadModule(m_pModule); }
  template <typename T> T *Find(const char *pInterface) const {
    return m_Factory ? static_cast<T *>(m_Factory(pInterface, nullptr)) : nullptr;
  }
  CreateInterfaceFn Factory() const { return m_Factory; }

private:
  CSysModule *m_pModule;
  CreateInterfaceFn m_Factory;
};

TEST(GameModules, ServerServesItsThreeInterfaces) {
  GameModule server("server.dll");
  ASSERT_NE(server.Factory(), nullptr);
  auto *pGame = server.Find<IServerGameDLL>(INTERFACEVERSION_SERVERGAMEDLL);
  ASSERT_NE(pGame, nullptr);
  EXPECT_STREQ(pGame->GetGameDescription(), "Marrowfen");
  EXPECT_NE(server.Find<IServerGameEnts>(INTERFACEVERSION_SERVERGAMEENTS), nullptr);
  auto *pClients = server.Find<IServerGameClients>(INTERFACEVERSION_SERVERGAMECLIENTS);
  ASSERT_NE(pClients, nullptr);
  int nMin = 0, nMax = 0, nDefault = 0;
  pClients->GetPlayerLimits(nMin, nMax, nDefault);
  EXPECT_EQ(nMax, 33);
  EXPECT_EQ(server.Find<void>("ServerGameDLL004"), nullptr);
}

TEST(GameModules, ClientServesTheGameAndItsRenderTargets) {
  GameModule client("client.dll");
  ASSERT_NE(client.Factory(), nullptr);
  auto *pClient = client.Find<IBaseClientDLL>(CLIENT_DLL_INTERFACE_VERSION);
  ASSERT_NE(pClient, nullptr);
  EXPECT_TRUE(pClient->Connect(client.Factory(), nullptr));
  pClient->Disconnect();
  EXPECT_NE(client.Find<IClientRenderTargets>(CLIENTRENDERTARGETS_INTERFACE_VERSION), nullptr);
}

// Both libraries name the outside modules the engine loads for them, in
// the same order, so the engine connects the scene cache the server needs.
TEST(GameModules, BothLibrariesShareTheSoundEmitterAndTheSceneCache) {
  GameModule client("client.dll");
  GameModule server("server.dll");
  auto *pClient = client.Find<IClientDLLSharedAppSystems>(CLIENT_DLL_SHARED_APPSYSTEMS);
  auto *pServer = server.Find<IServerDLLSharedAppSystems>(SERVER_DLL_SHARED_APPSYSTEMS);
  ASSERT_TRUE(pClient && pServer);
  ASSERT_EQ(pClient->Count(), 2);
  ASSERT_EQ(pServer->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(pClient->GetDllName(i), pServer->GetDllName(i));
    EXPECT_STREQ(pClient->GetInterfaceName(i), pServer->GetInterfaceName(i));
  }
  EXPECT_STREQ(pClient->GetDllName(0), "soundemitkit");
  EXPECT_STREQ(pClient->GetInterfaceName(1), "SceneCacheKit002");
  for (int bad : {-1, 2})
    EXPECT_EQ(pClient->GetDllName(bad), nullptr);
}

TEST(GameModules, TextModeRunLoadsBothGameLibraries) {
  ShippedGame game;
  const std::string error = game.Prepare();
  ASSERT_TRUE(error.empty()) << error;
  const GameRun r = game.RunWithArgs({"-textmode", "-nomessagebox", "-profile", "+quit"});
  const std::string text = game.ReadTreeFile("timestamped.log");

  EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stdout << r.m_Stderr;
  EXPECT_NE(r.m_Stdout.find("Game.dll loaded for \"Marrowfen\""), std::string::npos) << r.m_Stdout;
  const char *kOrder[] = {
      "CEngineAPI::Run",
      "ModInit",
      "CModAppSystemGroup::Create() - Start",
      "eng->Load",
      "Sys_Init()",
      "Sys_InitMemory()",
      "Host_Init( s_bIsDedicated )",
      "Sys_InitAuthentication()",
      "CEngineAPI::Shutdown",
  };
  size_t pos = 0;
  for (const char *pStep : kOrder) {
    const size_t found = text.find(pStep, pos);
    ASSERT_NE(found, std::string::npos) << pStep << "\n" << text;
    pos = found;
  }
}

} // namespace
