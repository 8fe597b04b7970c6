// The user-message registry: lookups that fold case, the index range, and
// both shipped game libraries serving the same table, loaded by name.
#include "usermessages/usermessages.h"

#include "basis1/interface.h"
#include "iservergamedll.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(UserMessages, LookupFoldsCaseAndIndexesFollowTheTable) {
  struct Case {
    const char *name;
    int index;
    int size;
  };
  const Case cases[] = {
      {"Geiger", 0, 1}, {"HudMsg", 6, -1}, {"hudmsg", 6, -1},  {"Shake", 11, 13},
      {"Tilt", 12, 22}, {"Fade", 13, 10},  {"Damage", 17, 18}, {"CreditsFerruleMsg", 32, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(usermessages->LookupUserMessage(c.name), c.index);
    EXPECT_EQ(usermessages->GetUserMessageSize(c.index), c.size);
  }
  EXPECT_STREQ(usermessages->GetUserMessageName(6), "HudMsg");
  EXPECT_EQ(usermessages->LookupUserMessage("NoSuchMessage"), -1);
  EXPECT_EQ(usermessages->LookupUserMessage(nullptr), -1);
  EXPECT_EQ(usermessages->Count(), 33);
  for (int index : {0, 32})
    EXPECT_TRUE(usermessages->IsValidIndex(index));
  for (int index : {-1, 33})
    EXPECT_FALSE(usermessages->IsValidIndex(index));
}

class GameLibrary {
public:
  explicit GameLibrary(const char *pName)
      : m_pModule(Sys_LoadModule((fs::path(QUARN_ROOT) / "marrowfen" / "bin" / pName).c_str())) {}
  ~GameLibrary() {
    if (m_pModule)
      Sys_UnloadModule(m_pModule);
  }
  GameLibrary(const GameLibrary &) = delete;
  GameLibrary &operator=(const GameLibrary &) = delete;
  void *Find(const char *pVersion) const {
    return m_pModule ? Sys_GetFactory(m_pModule)(pVersion, nullptr) : nullptr;
  }

private:
  CSysModule *m_pModule;
};

TEST(UserMessages, BothGameLibrariesRegisterTheSameTable) {
  GameLibrary server("server.dll");
  GameLibrary client("client.dll");
  auto *pServer = static_cast<IUserMessageTable *>(server.Find(USERMESSAGETABLE_INTERFACE_VERSION));
  auto *pClient = static_cast<IUserMessageTable *>(client.Find(USERMESSAGETABLE_INTERFACE_VERSION));
  ASSERT_NE(pServer, nullptr);
  ASSERT_NE(pClient, nullptr);
  ASSERT_EQ(pServer->Count(), 33);
  ASSERT_EQ(pClient->Count(), pServer->Count());
  auto *pGame = static_cast<IServerGameDLL *>(server.Find(INTERFACEVERSION_SERVERGAMEDLL));
  ASSERT_NE(pGame, nullptr);
  for (int i = 0; i < pServer->Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(pClient->GetName(i), pServer->GetName(i));
    EXPECT_EQ(pClient->GetSize(i), pServer->GetSize(i));
    // The engine learns the same through the game interface.
    char name[64];
    int size = -2;
    ASSERT_TRUE(pGame->GetUserMessageInfo(i, name, sizeof(name), size));
    EXPECT_STREQ(name, pServer->GetName(i));
    EXPECT_EQ(size, pServer->GetSize(i));
  }
  char name[64] = "untouched";
  int size = 5;
  EXPECT_FALSE(pGame->GetUserMessageInfo(33, name, sizeof(name), size));
  EXPECT_FALSE(pGame->GetUserMessageInfo(-1, name, sizeof(name), size));
  EXPECT_STREQ(name, "untouched");
}

} // namespace
