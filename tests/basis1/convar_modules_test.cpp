// Two modules loaded by name declare the same console variables: the service
// links them to one parent, and either module may go first without leaving
// anything dangling.
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "fixtures/fixture_interfaces.h"

#include "basis0/icommandline.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

class ConVarModules : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_cvarXXXXXX";
    m_root = mkdtemp(tmpl);
    fs::create_directories(m_root / "bin");
    for (const char *name : {"fixture_cvar_a.so", "fixture_cvar_b.so"})
      fs::copy_file(fs::path(QUARN_FIXTURE_BIN) / name, m_root / "bin" / name);
    m_oldCwd = fs::current_path();
    fs::current_path(m_root);
    CommandLine()->CreateCmdLine("test");
    m_pCvar = static_cast<ICvar *>(MStdLib_GetICVarFactory()(CVAR_INTERFACE_VERSION, nullptr));
    Load("fixture_cvar_a", &m_pModuleA, &m_pA);
    Load("fixture_cvar_b", &m_pModuleB, &m_pB);
  }
  void TearDown() override {
    if (m_pModuleA)
      Sys_UnloadModule(m_pModuleA);
    if (m_pModuleB)
      Sys_UnloadModule(m_pModuleB);
    fs::current_path(m_oldCwd);
    fs::remove_all(m_root);
  }

  void Load(const char *pName, CSysModule **ppModule, IFixtureCvar **ppFixture) {
    *ppModule = Sys_LoadModule(pName);
    ASSERT_NE(*ppModule, nullptr) << pName;
    *ppFixture = static_cast<IFixtureCvar *>(Sys_GetFactory(*ppModule)(FIXTURE_CVAR_VERSION, nullptr));
    ASSERT_NE(*ppFixture, nullptr) << pName;
  }
  void Unload(CSysModule **ppModule) {
    Sys_UnloadModule(*ppModule);
    *ppModule = nullptr;
  }

  // Both modules registered, A first: A's variables are the parents.
  void ConnectBoth() {
    m_pA->Connect(MStdLib_GetICVarFactory());
    m_pB->Connect(MStdLib_GetICVarFactory());
    ConVar *pShared = m_pCvar->FindVar("fixture_shared");
    ASSERT_EQ(static_cast<IConVar *>(pShared), m_pA->GetSharedVar());
    // A write through B lands in A's parent.
    m_pB->GetSharedVar()->SetValue("7");
    EXPECT_STREQ(m_pA->GetSharedValue(), "7");
    EXPECT_STREQ(m_pB->GetSharedValue(), "7");
    ASSERT_NE(m_pCvar->FindVar("fixture_split2"), nullptr);
    EXPECT_NE(m_pCvar->FindCommand("fixture_command_a"), nullptr);
    EXPECT_NE(m_pCvar->FindCommand("fixture_command_b"), nullptr);
  }

  ICvar *m_pCvar = nullptr;
  fs::path m_root, m_oldCwd;
  CSysModule *m_pModuleA = nullptr;
  CSysModule *m_pModuleB = nullptr;
  IFixtureCvar *m_pA = nullptr;
  IFixtureCvar *m_pB = nullptr;
};

TEST_F(ConVarModules, ParentModuleLeavesFirst) {
  ConnectBoth();
  m_pA->Disconnect();
  Unload(&m_pModuleA);

  // B's variable now holds the state, and the split-screen copy is B's.
  ConVar *pShared = m_pCvar->FindVar("fixture_shared");
  ASSERT_EQ(static_cast<IConVar *>(pShared), m_pB->GetSharedVar());
  EXPECT_STREQ(m_pB->GetSharedValue(), "7");
  EXPECT_STREQ(pShared->GetString(), "7");
  ConVar *pSplitCopy = m_pCvar->FindVar("fixture_split2");
  ASSERT_NE(pSplitCopy, nullptr);
  EXPECT_STREQ(pSplitCopy->GetBaseName(), "fixture_split");
  pSplitCopy->SetValue("3");
  EXPECT_EQ(m_pCvar->FindCommand("fixture_command_a"), nullptr);

  m_pB->Disconnect();
  EXPECT_EQ(m_pCvar->FindVar("fixture_shared"), nullptr);
  EXPECT_EQ(m_pCvar->FindVar("fixture_split2"), nullptr);
  EXPECT_EQ(m_pCvar->FindCommand("fixture_command_b"), nullptr);
  Unload(&m_pModuleB);
}

TEST_F(ConVarModules, ChildModuleLeavesFirst) {
  ConnectBoth();
  m_pB->Disconnect();
  Unload(&m_pModuleB);

  ConVar *pShared = m_pCvar->FindVar("fixture_shared");
  ASSERT_EQ(static_cast<IConVar *>(pShared), m_pA->GetSharedVar());
  m_pA->GetSharedVar()->SetValue("8");
  EXPECT_STREQ(m_pA->GetSharedValue(), "8");
  EXPECT_EQ(m_pCvar->FindCommand("fixture_command_b"), nullptr);

  m_pA->Disconnect();
  EXPECT_EQ(m_pCvar->FindVar("fixture_shared"), nullptr);
  EXPECT_EQ(m_pCvar->FindVar("fixture_split2"), nullptr);
  Unload(&m_pModuleA);
}

} // namespace
