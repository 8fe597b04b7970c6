// Shared set-up for the application-framework tests: the fixture module
// stays loaded by the test (so its journal outlives each group's unload),
// and a group whose hooks write to that journal.
#pragma once

#include "appframework/appframework.h"
#include "fixtures/fixture_appsys.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

class AppFrameworkTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Modules load from <cwd>/bin; the fixture modules sit in fixtures/bin.
    m_oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(QUARN_FIXTURE_BIN).parent_path());
    m_pModule = Sys_LoadModule(FIXTURE_APPSYS_MODULE);
    ASSERT_NE(m_pModule, nullptr);
    m_Factory = Sys_GetFactory(m_pModule);
    ASSERT_NE(m_Factory, nullptr);
    m_pControl = static_cast<IFixtureAppSysControl *>(m_Factory(FIXTURE_APPSYS_CONTROL, nullptr));
    ASSERT_NE(m_pControl, nullptr);
    m_pControl->Reset();
  }
  void TearDown() override {
    Sys_UnloadModule(m_pModule);
    std::filesystem::current_path(m_oldCwd);
  }
  // The fixture's object for an interface name.
  void *FixtureSystem(const char *pName) { return m_Factory(pName, nullptr); }
  std::string Journal() { return m_pControl->Journal(); }

  std::filesystem::path m_oldCwd;
  CSysModule *m_pModule = nullptr;
  CreateInterfaceFn m_Factory = nullptr;
  IFixtureAppSysControl *m_pControl = nullptr;
};

// A group that adds a list of systems and notes each hook in the journal
// as "<tag>.<hook>".
class CJournalGroup : public CAppSystemGroup {
public:
  CJournalGroup(IFixtureAppSysControl *pControl, const AppSystemInfo_t *pSystems, const char *pTag = "G",
                CAppSystemGroup *pParent = nullptr)
      : CAppSystemGroup(pParent), m_pControl(pControl), m_pSystems(pSystems), m_pTag(pTag) {}

  bool Create() override {
    Note("Create");
    return AddSystems(m_pSystems) && m_bCreate;
  }
  bool PreInit() override {
    Note("PreInit");
    return m_bPreInit;
  }
  bool PostInit() override {
    Note("PostInit");
    return m_bPostInit;
  }
  int Main() override {
    Note("Main");
    return m_nMain;
  }
  void PreShutdown() override { Note("PreShutdown"); }
  void PostShutdown() override { Note("PostShutdown"); }
  void Destroy() override { Note("Destroy"); }

  bool m_bCreate = true;
  bool m_bPreInit = true;
  bool m_bPostInit = true;
  int m_nMain = 0;

private:
  void Note(const char *pHook) { m_pControl->Note((std::string(m_pTag) + "." + pHook).c_str()); }

  IFixtureAppSysControl *m_pControl;
  const AppSystemInfo_t *m_pSystems;
  const char *m_pTag;
};
