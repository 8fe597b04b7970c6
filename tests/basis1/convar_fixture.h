// Console-variable tests run against the real service of mstdlib, connected
// and registered for the length of each test.
#pragma once

#include "basis1/convar.h"

#include "basis1/ccommand.h"

#include <gtest/gtest.h>

#include <string>

inline ICvar *TestCvarService() {
  return static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr));
}

class ConVarTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pCVar;
    g_pCVar = TestCvarService();
    ConVar_Register();
  }
  void TearDown() override {
    ConVar_Unregister();
    g_pCVar = m_pSaved;
  }

private:
  ICvar *m_pSaved = nullptr;
};

// Runs one command line through the registered command of its first word
// and returns what it printed on stdout ("no command" when none has it).
inline std::string RunCapturedCommand(const char *pLine) {
  CCommand command;
  command.Tokenize(pLine);
  ConCommand *pCommand = g_pCVar->FindCommand(command.Arg(0));
  if (!pCommand)
    return "no command";
  testing::internal::CaptureStdout();
  pCommand->Dispatch(command);
  return testing::internal::GetCapturedStdout();
}
