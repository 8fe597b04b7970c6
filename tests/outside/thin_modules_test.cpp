// The thin outside modules, loaded by name from the run tree's bin folder:
// every name they serve resolves, and every system connects and starts.
#include "appframework/iappsystem.h"
#include "basis1/interface.h"
#include "surfacesys/isurfacesys.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ThinModule {
  const char *pModule;
  std::vector<const char *> names;
};

const ThinModule kThinModules[] = {
    {"inputhub.dll", {"InputHubVersion001", "InputStackSystemVersion001"}},
    {"mphysics.dll", {"MPhysics031", "MPhysicsCollision007"}},
    {"surfacesys.dll", {"VSurfaceSys080", "SurfaceSysHardwareConfig013"}},
    {"assetcache.dll",
     {"VAssetCache003", "MDLCache004", "VStudioAssetCache005", "VPrecacheSystem001", "ResourceSystem004",
      "VResourceAccessControl001"}},
    {"meshrender.dll", {"VMeshRender026"}},
    {"soundemitkit.dll", {"VSoundEmitter003"}},
    {"scriptvm.dll", {"ScriptVMManager009"}},
    {"morvane_avi.dll", {"VAvi001", "VBik001"}},
    {"mguisurface.dll", {"MGUI_Surface031", "MatSystemSurface006"}},
    {"mgui2.dll",
     {"MGUI_imgui008", "MGUI_Panel009", "MGUI_Input005", "MGUI_InputInternal001", "MGUI_Scheme010",
      "MGUI_System010", "Localize_001"}},
    {"depotlib.dll", {"VDepot002"}},
};

void *NoInterfaces(const char *, int *pReturnCode) {
  if (pReturnCode)
    *pReturnCode = IFACE_FAILED;
  return nullptr;
}

class ThinModulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(QUARN_ROOT);
  }
  void TearDown() override { std::filesystem::current_path(m_oldCwd); }
  std::filesystem::path m_oldCwd;
};

TEST_F(ThinModulesTest, EveryNameResolvesAndEverySystemStarts) {
  for (const ThinModule &m : kThinModules) {
    SCOPED_TRACE(m.pModule);
    CSysModule *pModule = Sys_LoadModule(m.pModule);
    ASSERT_NE(pModule, nullptr);
    CreateInterfaceFn factory = Sys_GetFactory(pModule);
    ASSERT_NE(factory, nullptr);
    for (const char *pName : m.names) {
      SCOPED_TRACE(pName);
      int code = -1;
      auto *pSystem = static_cast<IAppSystem *>(factory(pName, &code));
      ASSERT_NE(pSystem, nullptr);
      EXPECT_EQ(code, IFACE_OK);
      // Started with a factory that serves nothing: these systems need nothing.
      EXPECT_TRUE(pSystem->Connect(NoInterfaces));
      EXPECT_EQ(pSystem->Init(), INIT_OK);
      EXPECT_EQ(pSystem->GetDependencies(), nullptr);
      // Each system finds its module's other services.
      for (const char *pSibling : m.names)
        EXPECT_EQ(pSystem->QueryInterface(pSibling), factory(pSibling, nullptr)) << pSibling;
      EXPECT_EQ(pSystem->QueryInterface("VFileSystem017"), nullptr);
      pSystem->Reconnect(NoInterfaces, pName);
      pSystem->Shutdown();
      pSystem->Disconnect();
    }
    int code = -1;
    EXPECT_EQ(factory("NoSuchInterface001", &code), nullptr);
    EXPECT_EQ(code, IFACE_FAILED);
    Sys_UnloadModule(pModule);
  }
}

TEST_F(ThinModulesTest, OneObjectServesTwoNames) {
  const struct {
    const char *pModule, *pFirst, *pSecond;
  } kPairs[] = {
      {"mguisurface.dll", "MGUI_Surface031", "MatSystemSurface006"},
      {"mgui2.dll", "MGUI_Input005", "MGUI_InputInternal001"},
  };
  for (const auto &p : kPairs) {
    CSysModule *pModule = Sys_LoadModule(p.pModule);
    ASSERT_NE(pModule, nullptr);
    CreateInterfaceFn factory = Sys_GetFactory(pModule);
    EXPECT_EQ(factory(p.pFirst, nullptr), factory(p.pSecond, nullptr)) << p.pFirst;
    Sys_UnloadModule(pModule);
  }
}

TEST_F(ThinModulesTest, SurfaceSysMapsTheLauncherBackEnds) {
  CSysModule *pModule = Sys_LoadModule("surfacesys.dll");
  ASSERT_NE(pModule, nullptr);
  auto *pSurfaceSys =
      static_cast<ISurfaceSys *>(Sys_GetFactory(pModule)(SURFACESYS_INTERFACE_VERSION, nullptr));
  ASSERT_NE(pSurfaceSys, nullptr);
  const struct {
    const char *pName;
    bool bAccepted;
    bool bNullAfter;
  } kCases[] = {
      {"gpuapinull.dll", true, true},       {"gpuapidx9.dll", true, false},
      {"bin\\GpuApiNull.DLL", true, true},  {"gpuapidx9", true, false},
      {"gpuapivulkan.dll", false, false},   {"", false, false},
      {"gpuapinull.dll.bak", false, false},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(pSurfaceSys->SetShaderAPI(c.pName), c.bAccepted) << c.pName;
    // A refused name leaves the previous choice in place.
    EXPECT_EQ(pSurfaceSys->IsNullShaderAPI(), c.bNullAfter) << c.pName;
  }
  EXPECT_FALSE(pSurfaceSys->SetShaderAPI(nullptr));
  pSurfaceSys->SetShaderAPI("gpuapidx9.dll");
  Sys_UnloadModule(pModule);
}

} // namespace
