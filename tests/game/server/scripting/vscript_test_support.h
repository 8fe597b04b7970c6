// What the script tests share: the shipped script VM module loaded by name,
// a game folder with script files, and the server's globals around them.
#pragma once

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "scripting/vscript_server.h"

#include "../../warning_recorder.h"
#include "basis0/icommandline.h"
#include "globalvars.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>
#include <string>

inline IScriptVMManager *ShippedScriptManager() {
  static IScriptVMManager *s_pManager = []() -> IScriptVMManager * {
    CSysModule *pModule = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/scriptvm.dll").c_str());
    CreateInterfaceFn factory = Sys_GetFactory(pModule);
    return factory ? static_cast<IScriptVMManager *>(factory(SCRIPTMANAGER_INTERFACE_VERSION, nullptr))
                   : nullptr;
  }();
  return s_pManager;
}

// A level's script VM over a scratch game folder; torn down as a level ends.
class ScriptVMTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSavedGlobals = gpGlobals;
    gpGlobals = &m_Globals;
    m_Globals.maxClients = 1;
    scriptmanager = ShippedScriptManager();
    ASSERT_NE(scriptmanager, nullptr);
    filesystem = LoadTestFileSystem();
    filesystem->AddSearchPath(m_Game.Path().c_str(), "GAME");
    CommandLine()->CreateCmdLine("game");
  }
  void TearDown() override {
    StopVM();
    filesystem->RemoveSearchPath(m_Game.Path().c_str(), "GAME");
    filesystem = nullptr;
    scriptmanager = nullptr;
    gpGlobals = m_pSavedGlobals;
    CommandLine()->CreateCmdLine("");
  }
  void StopVM() {
    if (g_pScriptVM)
      scriptmanager->DestroyMachine(g_pScriptVM);
    g_pScriptVM = nullptr;
  }
  // The VM's binding log (its printed state).
  std::string Bindings() {
    CGameWarningRecorder log;
    g_pScriptVM->PrintState();
    return log.text;
  }

  ScratchFolder m_Game;
  CGlobalVars m_Globals;
  CGlobalVars *m_pSavedGlobals = nullptr;
};
