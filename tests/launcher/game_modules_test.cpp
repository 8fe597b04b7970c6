// The game's client and server libraries in the run tree, and a text-mode
// run in which the launcher loads the engine by name and the engine's own
// group loads both game libraries from "GAMEBIN".
#include "basis1/interface.h"
#include "engine/child_process.h"
#include "ibaseclientdll.h"
#include "iservergamedll.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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
  EXPECT_EQ(nMax, 1);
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

TEST(GameModules, TextModeRunLoadsBothGameLibraries) {
  char tmpl[] = "/tmp/quarn_gamemodules_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path temp = tmpl;
  const fs::path root = temp / "root";
  fs::copy(QUARN_ROOT, root, fs::copy_options::recursive);

  ChildResult r = RunInChild([&] {
    setenv("XDG_RUNTIME_DIR", temp.c_str(), 1);
    setenv("QUARN_REGISTRY_FILE", (temp / "registry.txt").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (chdir(temp.c_str()) != 0 || !freopen("/dev/null", "r", stdin)) // no console input
      _exit(120);
    const std::string exe = (root / "marrowfen.x86_64").string();
    execl(exe.c_str(), exe.c_str(), "-textmode", "-nomessagebox", "-profile", "+quit", static_cast<char *>(nullptr));
    _exit(121);
  });
  std::stringstream log;
  log << std::ifstream(root / "timestamped.log").rdbuf();
  fs::remove_all(temp);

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
  const std::string text = log.str();
  size_t pos = 0;
  for (const char *pStep : kOrder) {
    const size_t found = text.find(pStep, pos);
    ASSERT_NE(found, std::string::npos) << pStep << "\n" << text;
    pos = found;
  }
}

} // namespace
