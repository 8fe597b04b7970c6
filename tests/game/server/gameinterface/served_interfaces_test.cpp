// The shipped server library loaded by name answers every version name it
// serves with one stable singleton, and nothing else: names are matched
// exactly, letter case included.
#include "basis1/interface.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ServedInterfaces, EveryServedNameAnswersWithOneStableSingleton) {
  CSysModule *pModule = Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / "server.dll").c_str());
  ASSERT_NE(pModule, nullptr);
  CreateInterfaceFn factory = Sys_GetFactory(pModule);
  ASSERT_NE(factory, nullptr);

  const char *const served[] = {
      "ServerGameTags001",     "IEffects001",          "ServerGameDLL005",      "ServerGameEnts001",
      "ServerGameClients004",  "VServerDllSharedAppSystems001", "GVTVDirector001", "PlayerInfoManager001",
      "PlayerInfoManager002",  "BotManager001",        "PluginHelpersCheck001", "GameMovement001",
      "VSERVERTOOLS001",
  };
  for (const char *pName : served) {
    SCOPED_TRACE(pName);
    int rc = -1;
    void *pFirst = factory(pName, &rc);
    EXPECT_NE(pFirst, nullptr);
    EXPECT_EQ(rc, IFACE_OK);
    EXPECT_EQ(factory(pName, nullptr), pFirst);
  }

  const char *const refused[] = {"ServerGameClients003", "servergamedll005", "SERVERGAMETAGS001", "", "ServerGameDLL"};
  for (const char *pName : refused) {
    SCOPED_TRACE(pName);
    int rc = -1;
    EXPECT_EQ(factory(pName, &rc), nullptr);
    EXPECT_EQ(rc, IFACE_FAILED);
  }
  Sys_UnloadModule(pModule);
}

} // namespace
