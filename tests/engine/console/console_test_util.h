// Console and key tests: the real console-variable service, input system
// (key names) and file system, and a command runner.
#pragma once

#include "basis1/ccommand.h"
#include "engine/module_registrations.h"
#include "basis1/interface_connect.h"
#include "console/console.h"
#include "inputhub/iinputhub.h"
#include "console/keys.h"
#include "outside/filesystem_test_util.h"

#include <string>

inline IInputSystem *LoadTestInputSystem() {
  static IInputSystem *s_pInput = []() -> IInputSystem * {
    CSysModule *module = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/inputhub.dll").c_str());
    CreateInterfaceFn factory = Sys_GetFactory(module);
    return factory ? static_cast<IInputSystem *>(factory(INPUTSYSTEM_INTERFACE_VERSION, nullptr)) : nullptr;
  }();
  return s_pInput;
}

class EngineConsoleTest : public ModuleRegistrations {
protected:
  void SetUp() override {
    ModuleRegistrations::SetUp();
    g_pInputSystem = LoadTestInputSystem();
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pInputSystem, nullptr);
    ASSERT_NE(g_pFullFileSystem, nullptr);
    LinkCommands();
  }
  void TearDown() override {
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pInputSystem = nullptr;
    g_pFullFileSystem = nullptr;
    ConVarTest::TearDown();
  }

  // The command files come with the console's and keys' start-up.
  static void LinkCommands() {
    static volatile bool s_bNever = false;
    if (s_bNever) {
      Con_Init();
      Key_Init();
    }
  }
  // Runs one command line through its command object.
  static void Run(const char *pLine) {
    CCommand args;
    ASSERT_TRUE(args.Tokenize(pLine));
    ConCommand *pCommand = g_pCVar->FindCommand(args[0]);
    ASSERT_NE(pCommand, nullptr) << args[0];
    pCommand->Dispatch(args);
  }
};
