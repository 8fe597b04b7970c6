// Console-variable tests run against the real service of mstdlib, connected
// and registered for the length of each test.
#pragma once

#include "basis1/convar.h"

#include <gtest/gtest.h>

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
