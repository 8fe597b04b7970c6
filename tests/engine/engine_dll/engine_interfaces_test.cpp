// The engine module's exported factory: every version name the engine
// lists either answers with its one object, the same on every request, or
// belongs to a class that has not arrived yet; names with two faces of one
// object keep those identities.
#include "basis1/interface.h"
#include "ivdebugoverlay.h"
#include "render/staticpropmgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every name the engine registers, in the engine's order.
const char *const kEngineInterfaces[] = {
    "VCvarQuery001",
    "EngineTraceServer004",
    "EngineTraceClient004",
    "GAMEEVENTSMANAGER002",
    "GAMEEVENTSMANAGER001",
    "IEngineSoundClient003",
    "IEngineSoundServer003",
    "VEngineClient013",
    "VDebugOverlay004",
    "MPhysicsDebugOverlay001",
    "VEngineModel016",
    "VEngineEffects001",
    "VEngineShadowMgr002",
    "VEngineRenderView013",
    "ISERVERPLUGINHELPERS001",
    "GameServerData001",
    "ServerUploadGameStats001",
    "VEngineServer022",
    "BlackBoxVersion001",
    "BugReporterUserName001",
    "VModelInfoServer002",
    "VModelInfoClient004",
    "INETSUPPORT_001",
    "VEngineClientStringTable001",
    "VEngineServerStringTable001",
    "VEngineRandom001",
    "SpatialPartition001",
    "StaticPropMgrClient005",
    "StaticPropMgrServer002",
    "FileLoggingListener001",
    "VENGINE_LAUNCHER_API_VERSION004",
    "VENGINE_GVDS_API_VERSION002",
    "VENGINE_MENUSHELLFUNCS_VERSION005",
    "VoiceServer002",
    "MProfExport001",
    "XboxSystemInterface002",
    "VENGINETOOL003",
    "VENGINETOOLFRAMEWORK003",
    "VTOOLFRAMEWORKVERSION002",
    "VCLIENTENGINETOOLS001",
    "VSERVERENGINETOOLS001",
    "VEngineMGui001",
};

// Names whose classes arrive with later work; remove a name here when its
// class lands.
const std::set<std::string> kArrivingLater = {
    "IEngineSoundClient003",
    "VEngineModel016",
    "VEngineEffects001",
    "VEngineShadowMgr002",
    "VEngineRenderView013",
    "GameServerData001",
    "BugReporterUserName001",
    "VModelInfoClient004",
    "INETSUPPORT_001",
    "VENGINE_MENUSHELLFUNCS_VERSION005",
    "MProfExport001",
    "VTOOLFRAMEWORKVERSION002",
    "VCLIENTENGINETOOLS001",
    "VSERVERENGINETOOLS001",
};

class EngineInterfaces : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_pModule = Sys_LoadModule((std::string(QUARN_ROOT) + "/bin/engine.dll").c_str());
    s_Factory = s_pModule ? Sys_GetFactory(s_pModule) : nullptr;
  }
  static void TearDownTestSuite() {
    Sys_UnloadModule(s_pModule);
    s_pModule = nullptr;
    s_Factory = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_Factory, nullptr); }

  static void *Get(const char *pName) { return s_Factory(pName, nullptr); }

  static CSysModule *s_pModule;
  static CreateInterfaceFn s_Factory;
};

CSysModule *EngineInterfaces::s_pModule = nullptr;
CreateInterfaceFn EngineInterfaces::s_Factory = nullptr;

TEST_F(EngineInterfaces, EveryListedNameIsServedOnceOrArrivesLater) {
  for (const char *pName : kEngineInterfaces) {
    if (kArrivingLater.count(pName))
      continue;
    SCOPED_TRACE(pName);
    int rc = IFACE_FAILED;
    void *pFirst = s_Factory(pName, &rc);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(rc, IFACE_OK);
    EXPECT_EQ(Get(pName), pFirst);
  }
  int rc = IFACE_OK;
  EXPECT_EQ(s_Factory("VENGINETOOL999", &rc), nullptr);
  EXPECT_EQ(rc, IFACE_FAILED);
}

TEST_F(EngineInterfaces, ToolNamesShareOneObject) {
  void *pTool = Get("VENGINETOOL003");
  ASSERT_NE(pTool, nullptr);
  EXPECT_EQ(Get("VENGINETOOLFRAMEWORK003"), pTool);
}

TEST_F(EngineInterfaces, StaticPropFacesAreTwoPointersIntoOneObject) {
  auto *pClient = static_cast<IStaticPropMgrClient *>(Get("StaticPropMgrClient005"));
  auto *pServer = static_cast<IStaticPropMgrServer *>(Get("StaticPropMgrServer002"));
  ASSERT_TRUE(pClient && pServer);
  EXPECT_NE(static_cast<void *>(pClient), static_cast<void *>(pServer));
  EXPECT_EQ(static_cast<CStaticPropMgr *>(pClient), static_cast<CStaticPropMgr *>(pServer));
}

TEST_F(EngineInterfaces, DebugOverlayFacesAreOneStore) {
  auto *pOverlay = static_cast<IVDebugOverlay *>(Get("VDebugOverlay004"));
  auto *pPhysics = static_cast<IMPhysicsDebugOverlay *>(Get("MPhysicsDebugOverlay001"));
  ASSERT_TRUE(pOverlay && pPhysics);
  EXPECT_NE(static_cast<void *>(pOverlay), static_cast<void *>(pPhysics));
  EXPECT_EQ(dynamic_cast<void *>(pOverlay), dynamic_cast<void *>(pPhysics));
}

} // namespace
