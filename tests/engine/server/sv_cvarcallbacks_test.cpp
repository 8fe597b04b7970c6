// The "sv_tags" and "sv_cheats" change callbacks.
#include "basis1/commandbuffer.h"
#include "basis1/convar_fixture.h"
#include "engine/console/cbuf_test_util.h"
#include "console/cmd.h"
#include "server/server.h"
#include "server/sv_cvarcallbacks.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Changes;
void RecordChange(IConVar *pVar, const char *, float) { g_Changes.push_back(ConVarRef(pVar).GetString()); }

TEST_F(ConVarTest, TagsAreRewrittenOnceWithoutBlanksAndSorted) {
  struct Case {
    const char *typed;
    const char *stored;
  };
  const Case cases[] = {
      {" a , b,,c ,  ", "a,b,c"},
      {"alltalk,increased_maxplayers", "alltalk,increased_maxplayers"},
      {"  two words , x", "two words,x"},
      {"zed, alpha,Beta", "Beta,alpha,zed"},
      {"", ""},
      {" , ,", ""},
  };
  ConVar tags("sv_tags", "", FCVAR_NOTIFY, "tags", SV_TagsChanged);
  tags.InstallChangeCallback(RecordChange, false);
  for (const Case &c : cases) {
    g_Changes.clear();
    tags.SetValue(c.typed);
    EXPECT_STREQ(tags.GetString(), c.stored) << c.typed;
    // The typed value, then the rewrite, which does not run the rewrite
    // again; a value already in that form is not rewritten.
    std::vector<std::string> expected(strcmp(c.typed, c.stored) ? 2 : 1, c.stored);
    EXPECT_EQ(g_Changes, expected) << c.typed;
  }
}

TEST_F(ConVarTest, TagsAskForAHeartbeatWhileAServerRuns) {
  ConVar tags("sv_tags", "", FCVAR_NOTIFY, "tags", SV_TagsChanged);
  QueuedCommands();
  sv.m_State = ss_loading;
  tags.SetValue("a");
  EXPECT_TRUE(QueuedCommands().empty());
  sv.m_State = ss_active;
  tags.SetValue("b");
  sv.m_State = ss_dead;
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"heartbeat"});
}

TEST_F(ConVarTest, CheatsOffRevertsCheatVariables) {
  ConVar cheats("sv_cheats", "0", FCVAR_NOTIFY | FCVAR_REPLICATED, "Allow cheats on server",
                SV_CheatsChanged);
  ConVar cheat("test_cheat", "1", FCVAR_CHEAT);
  ConVar other("test_not_cheat", "1");
  cheats.SetValue(1);
  cheat.SetValue(5);
  other.SetValue(5);

  const int level = GetDeveloperLevel();
  SetDeveloperLevel(1);
  testing::internal::CaptureStdout();
  cheats.SetValue(2);
  EXPECT_EQ(cheat.GetInt(), 5);
  cheats.SetValue(0);
  const std::string output = testing::internal::GetCapturedStdout();
  SetDeveloperLevel(level);

  EXPECT_EQ(cheat.GetInt(), 1);
  EXPECT_EQ(other.GetInt(), 5);
  EXPECT_EQ(output, "FCVAR_CHEAT cvars reverted to defaults.\n");
}

} // namespace
