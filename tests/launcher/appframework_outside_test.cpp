// The thin outside modules under a group, as the launcher's group creates
// them: they all start, and the group factory then answers every name the
// engine asks for at connect time, through the systems' QueryInterface.
#include "appframework/appframework.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const AppSystemInfo_t kLauncherSystems[] = {
    {"inputhub.dll", "InputHubVersion001"},
    {"mphysics.dll", "MPhysics031"},
    {"surfacesys.dll", "VSurfaceSys080"},
    {"assetcache.dll", "VAssetCache003"},
    {"assetcache.dll", "MDLCache004"},
    {"assetcache.dll", "VStudioAssetCache005"},
    {"meshrender.dll", "VMeshRender026"},
    {"soundemitkit.dll", "VSoundEmitter003"},
    {"scriptvm.dll", "ScriptVMManager009"},
    {"morvane_avi.dll", "VAvi001"},
    {"morvane_avi.dll", "VBik001"},
    {"mguisurface.dll", "MGUI_Surface031"},
    {"mgui2.dll", "MGUI_imgui008"},
    {"depotlib.dll", "VDepot002"},
    {"assetcache.dll", "VResourceAccessControl001"},
    {"", nullptr},
};

class CThinModulesGroup : public CAppSystemGroup {
public:
  bool Create() override { return AddSystems(kLauncherSystems); }
  bool PreInit() override { return true; }
  int Main() override { return 3; }
  void PostShutdown() override {}
  void Destroy() override {}
};

TEST(AppSystemGroupOutside, LauncherSystemsStartAndServeTheNamesAskedAtConnect) {
  std::filesystem::path oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(QUARN_ROOT);
  CThinModulesGroup group;
  ASSERT_EQ(group.Startup(), 1);
  for (const char *pName : {"InputHubVersion001",
                            "InputStackSystemVersion001",
                            "MPhysics031",
                            "MPhysicsCollision007",
                            "VSurfaceSys080",
                            "SurfaceSysHardwareConfig013",
                            "VAssetCache003",
                            "MDLCache004",
                            "VStudioAssetCache005",
                            "VPrecacheSystem001",
                            "ResourceSystem004",
                            "VResourceAccessControl001",
                            "VMeshRender026",
                            "VSoundEmitter003",
                            "ScriptVMManager009",
                            "VAvi001",
                            "VBik001",
                            "MGUI_Surface031",
                            "MatSystemSurface006",
                            "MGUI_imgui008",
                            "MGUI_Panel009",
                            "MGUI_Input005",
                            "MGUI_InputInternal001",
                            "MGUI_Scheme010",
                            "MGUI_System010",
                            "Localize_001",
                            "VDepot002"}) {
    int code = -1;
    EXPECT_NE(AppSystemCreateInterfaceFn(pName, &code), nullptr) << pName;
    EXPECT_EQ(code, IFACE_OK) << pName;
  }
  EXPECT_EQ(AppSystemCreateInterfaceFn("VFileSystem017", nullptr), nullptr);
  group.Shutdown();
  EXPECT_EQ(group.GetCurrentStage(), CAppSystemGroup::DESTRUCTION);
  std::filesystem::current_path(oldCwd);
}

TEST(AppSystemGroupOutside, RunReturnsMainsResult) {
  std::filesystem::path oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(QUARN_ROOT);
  CThinModulesGroup group;
  EXPECT_EQ(group.Run(), 3);
  std::filesystem::current_path(oldCwd);
}

} // namespace
