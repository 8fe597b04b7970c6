// The engine's console for tests: the engine's commands registered with the
// real console-variable service, the real file system over a scratch game
// folder (search paths "GAME" and "MOD"), and the command system's host
// stand-ins back at their defaults (single-player, not connected).
#pragma once

#include "basis1/commandbuffer.h"
#include "basis1/convar_fixture.h"
#include "basis1/interface_connect.h"
#include "client/client.h"
#include "cmd.h"
#include "cmd_host.h"
#include "outside/filesystem_test_util.h"

#include <string>

// The engine's own commands join the service at the process's first
// registration and stay registered: the module list is consumed once, so
// unregistering would lose them for the later tests of the process.
class EngineConsoleTest : public ::testing::Test {
protected:
  void SetUp() override {
    Cmd_Init();
    g_pCVar = TestCvarService();
    ConVar_Register();
    ASSERT_NE(g_pCVar->FindCommand("exec"), nullptr) << "run each test in its own process (ctest)";
    m_pSavedFileSystem = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    g_pFullFileSystem->AddSearchPath(m_Game.Path().c_str(), "MOD");
    g_CmdHostStandIn = CmdHostStandIn_t();
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    Run(""); // drops anything an earlier test left queued
  }
  void TearDown() override {
    Run("");
    Cmd_Shutdown();
    g_CmdHostStandIn = CmdHostStandIn_t();
    GetBaseLocalClient().m_nSignonState = SIGNONSTATE_NONE;
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSavedFileSystem;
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

private:
  ScratchFolder m_Game;
  IFileSystem *m_pSavedFileSystem = nullptr;
};
