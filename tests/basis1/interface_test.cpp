// The interface registry, the connection table and the module loader,
// exercised against a fixture module loaded by name.
#include "basis1/interface.h"
#include "basis1/interface_connect.h"

#include "basis0/icommandline.h"
#include "basis0/memalloc.h"
#include "fixtures/fixture_interfaces.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A temporary game root with the fixture module copied into bin/; the
// working directory moves there for the test and back afterwards.
class ModuleLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quarn_modXXXXXX";
    m_root = mkdtemp(tmpl);
    fs::create_directories(m_root / "bin");
    fs::copy_file(fs::path(QUARN_FIXTURE_BIN) / "fixture_alpha.so", m_root / "bin" / "fixture_alpha.so");
    m_oldCwd = fs::current_path();
    CommandLine()->CreateCmdLine("test");
  }
  void TearDown() override {
    fs::current_path(m_oldCwd);
    fs::remove_all(m_root);
    CommandLine()->CreateCmdLine("test");
  }
  fs::path m_root, m_oldCwd;
};

TEST_F(ModuleLoadTest, FindsModuleByBareNameUnderBin) {
  // The loader tries <cwd>/bin/<name> from the root, and <cwd>/<name> from bin/.
  for (const fs::path &cwd : {m_root, m_root / "bin"}) {
    fs::current_path(cwd);
    for (const char *name : {"fixture_alpha", "fixture_alpha.dll", "Fixture_Alpha.DLL"}) {
      CSysModule *module = Sys_LoadModule(name);
      ASSERT_NE(module, nullptr) << name << " from " << cwd;
      CreateInterfaceFn factory = Sys_GetFactory(module);
      ASSERT_NE(factory, nullptr);
      int code = -1;
      auto *alpha = static_cast<IFixtureAlpha *>(factory(FIXTURE_ALPHA_VERSION, &code));
      ASSERT_NE(alpha, nullptr);
      EXPECT_EQ(code, IFACE_OK);
      EXPECT_EQ(alpha->Identify(), 1);
      code = -1;
      EXPECT_EQ(factory("NoSuchInterface001", &code), nullptr);
      EXPECT_EQ(code, IFACE_FAILED);
      Sys_UnloadModule(module);
    }
  }
}

TEST_F(ModuleLoadTest, MissingModuleAndNullHandles) {
  fs::current_path(m_root);
  EXPECT_EQ(Sys_LoadModule("no_such_module"), nullptr);
  EXPECT_EQ(Sys_GetFactory(nullptr), nullptr);
  Sys_UnloadModule(nullptr);
}

TEST_F(ModuleLoadTest, DedicatedVariantIsTriedFirst) {
  fs::current_path(m_root);
  CommandLine()->CreateCmdLine("test -ds");
  // No fixture_alpha_ds exists, so the plain name is what loads.
  CSysModule *module = Sys_LoadModule("fixture_alpha.dll");
  ASSERT_NE(module, nullptr);
  Sys_UnloadModule(module);
  // With a _ds build present, that one is chosen.
  fs::copy_file(m_root / "bin" / "fixture_alpha.so", m_root / "bin" / "fixture_alpha_ds.so");
  module = Sys_LoadModule("fixture_alpha.dll");
  ASSERT_NE(module, nullptr);
  Sys_UnloadModule(module);
}

TEST_F(ModuleLoadTest, DuplicateNameServesTheRecordBuiltLast) {
  fs::current_path(m_root);
  CSysModule *module = Sys_LoadModule("fixture_alpha");
  ASSERT_NE(module, nullptr);
  auto *dup = static_cast<IFixtureAlpha *>(Sys_GetFactory(module)(FIXTURE_DUPLICATE_VERSION, nullptr));
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->Identify(), 20);
  Sys_UnloadModule(module);
}

TEST_F(ModuleLoadTest, ModuleAllocationsGoThroughSharedAllocator) {
  fs::current_path(m_root);
  CSysModule *module = Sys_LoadModule("fixture_alpha");
  ASSERT_NE(module, nullptr);
  auto *alpha = static_cast<IFixtureAlpha *>(Sys_GetFactory(module)(FIXTURE_ALPHA_VERSION, nullptr));
  int64 before = g_pMemAlloc->GetBytesInUse();
  void *block = alpha->NewBlock(1 << 20);
  EXPECT_GE(g_pMemAlloc->GetBytesInUse() - before, 1 << 20);
  EXPECT_GE(g_pMemAlloc->GetSize(block), size_t(1 << 20));
  // Memory from one module's operator new is released by another's delete.
  delete[] static_cast<char *>(block);
  EXPECT_LT(g_pMemAlloc->GetBytesInUse() - before, 1 << 20);
  Sys_UnloadModule(module);
}

TEST_F(ModuleLoadTest, PureVirtualCallEndsProcessWithCodeOne) {
  fs::current_path(m_root);
  CSysModule *module = Sys_LoadModule("fixture_alpha");
  ASSERT_NE(module, nullptr);
  auto *alpha = static_cast<IFixtureAlpha *>(Sys_GetFactory(module)(FIXTURE_ALPHA_VERSION, nullptr));
  EXPECT_EXIT(alpha->CallPureVirtual(), ::testing::ExitedWithCode(1), "");
  Sys_UnloadModule(module);
}

TEST(ModuleExports, OnlyEntryPointsAreDynamic) {
  std::string cmd = std::string("nm -D --defined-only ") + QUARN_FIXTURE_BIN + "/fixture_alpha.so";
  FILE *p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512];
  std::vector<std::string> exported;
  while (fgets(line, sizeof(line), p)) {
    std::string s(line);
    // Lines are "address type name"; only text and data symbols count.
    std::string name = s.substr(s.rfind(' ') + 1);
    name.erase(name.find_last_not_of("\n") + 1);
    char type = s.size() > 17 ? s[17] : ' ';
    if (type == 'T' || type == 'D' || type == 'B' || type == 'W' || type == 'V')
      exported.push_back(name);
  }
  pclose(p);
  EXPECT_EQ(exported, std::vector<std::string>{"CreateInterface"});
}

// Factories for the connection-table tests.
int g_dummyA, g_dummyB;
void *FactoryA(const char *name, int *code) {
  if (std::string(name) == "VEngineCvar007" || std::string(name) == "VFileSystem017")
    return &g_dummyA;
  return nullptr;
}
void *FactoryB(const char *name, int *code) {
  if (std::string(name) == "VEngineCvar007" || std::string(name) == "MDLCache004")
    return &g_dummyB;
  return nullptr;
}

TEST(InterfaceConnection, NestedConnectsAndDisconnects) {
  ASSERT_EQ(InterfaceConnectionLevel(), 0);
  ASSERT_STREQ(InterfaceConnectionName(0), "VEngineCvar007");
  ASSERT_STREQ(InterfaceConnectionName(52), "MenuShellSystemMgr001");

  // First connect: the first factory serving a name wins.
  CreateInterfaceFn both[] = {FactoryA, FactoryB};
  ConnectInterfaces(both, 2);
  EXPECT_EQ(static_cast<void *>(g_pCVar), &g_dummyA);
  EXPECT_EQ(static_cast<void *>(cvar), &g_dummyA);
  EXPECT_EQ(static_cast<void *>(g_pFullFileSystem), &g_dummyA);
  EXPECT_EQ(static_cast<void *>(g_pMDLCache), &g_dummyB);
  EXPECT_EQ(static_cast<void *>(mdlcache), &g_dummyB);

  // A later connect asks every factory; the last answer stands, even null.
  CreateInterfaceFn onlyB[] = {FactoryB};
  ConnectInterfaces(onlyB, 1);
  EXPECT_EQ(static_cast<void *>(g_pCVar), &g_dummyB);
  EXPECT_EQ(g_pFullFileSystem, nullptr);
  EXPECT_EQ(InterfaceConnectionLevel(), 2);

  // Reconnect refreshes every row with the name.
  ReconnectInterface(FactoryA, "VEngineCvar007");
  EXPECT_EQ(static_cast<void *>(g_pCVar), &g_dummyA);
  EXPECT_EQ(static_cast<void *>(cvar), &g_dummyA);

  // The second disconnect clears what the first connect registered; the
  // second connect registered nothing new.
  DisconnectInterfaces();
  EXPECT_EQ(static_cast<void *>(g_pCVar), &g_dummyA);
  DisconnectInterfaces();
  EXPECT_EQ(g_pCVar, nullptr);
  EXPECT_EQ(g_pMDLCache, nullptr);
  DisconnectInterfaces();
  EXPECT_EQ(InterfaceConnectionLevel(), -1);
}

} // namespace
