// The engine's console for tests: the engine's commands registered with the
// real console-variable service, the real file system over a scratch game
// folder (search paths "GAME" and "MOD"), and the host systems the commands
// ask answering as tests steer them (single-player, not connected).
#pragma once

#include "basis1/commandbuffer.h"
#include "basis1/interface_connect.h"
#include "client/client.h"
#include "engine/client/local_client.h"
#include "console/cmd.h"
#include "engine/module_registrations.h"
#include "host/host_systems.h"
#include "outside/filesystem_test_util.h"

#include <string>
#include <vector>

// What the commands ask of the server library, the local server and the
// client: answers the tests set, and what was sent or asked, recorded.
class CConsoleHostSystems : public CHostSystems {
public:
  bool ServerLibraryLoaded() override { return bServerLibraryLoaded; }
  int LocalServerMaxClients() override { return nMaxClients; }
  void ClientSendStringCmd(const char *pCommand) override { sent.emplace_back(pCommand); }
  void ClientStartSoundFade(float flPercent, float flHold, float flOut, float flIn) override {
    soundFades.push_back({flPercent, flHold, flOut, flIn});
  }

  struct SoundFade_t {
    float flPercent, flHold, flOut, flIn;
  };
  bool bServerLibraryLoaded = false;
  int nMaxClients = 0;
  std::vector<std::string> sent;
  std::vector<SoundFade_t> soundFades;
};

// The engine's own commands, registered for each test through the shared
// capture of the module's list.
class EngineCommandTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    Cmd_Init();
    ModuleRegistrations::SetUp();
    ASSERT_NE(g_pCVar->FindCommand("exec"), nullptr) ;
    m_pSavedFileSystem = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "MOD");
    SetHostSystems(&m_Systems);
    ResetLocalClient();
    Run(""); // drops anything an earlier test left queued
  }
  void TearDown() override {
    Run("");
    Cmd_Shutdown();
    SetHostSystems(nullptr);
    ResetLocalClient();
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSavedFileSystem;
    ModuleRegistrations::TearDown();
  }

  // Queues the text as typed at the console, runs the buffers until they
  // are empty, and answers everything printed (messages, then warnings).
  std::string Run(const std::string &text) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Cbuf_AddText(0, text.c_str());
    for (int i = 0; i < 16 && Cbuf_GetBuffer(0).GetCommandCount() > 0; ++i)
      Cbuf_Execute();
    Cbuf_Execute();
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }

  void WriteGameFile(const std::string &name, const std::string &contents) { m_Game.Write(name, contents); }
  std::string ReadGameFile(const std::string &name) const { return m_Game.Read(name); }
  bool GameFileExists(const std::string &name) const { return std::filesystem::exists(m_Game.Path() / name); }
  std::filesystem::path GamePath() const { return m_Game.Path(); }

  CConsoleHostSystems m_Systems;

private:
  ScratchFolder m_Game;
  IFileSystem *m_pSavedFileSystem = nullptr;
};
