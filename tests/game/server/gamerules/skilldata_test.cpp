// The skill level and its cfg: the level comes from "skill" clamped to
// [1, 3], and the matching cfg runs at once, once per game unless forced.
#include "gamerules/skilldata.h"

#include "gameinterface/engineinterfaces.h"
#include "strings/globalstate.h"

#include "../../../basis1/convar_fixture.h"
#include "../util/stub_vengineserver.h"
#include "basis1/convar.h"
#include "icvar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CommandWitness final : public StubVEngineServer {
public:
  void ServerCommand(const char *pCommand) override { m_Calls.push_back(std::string("command ") + pCommand); }
  void ServerExecute() override { m_Calls.push_back("execute"); }
  std::vector<std::string> m_Calls;
};

class SkillData : public ConVarTest {
protected:
  void SetUp() override {
    ConVarTest::SetUp();
    m_pSkill = g_pCVar->FindVar("skill");
    ASSERT_NE(m_pSkill, nullptr);
    ResetGlobalState();
    m_pOldEngine = engine;
    engine = &m_Engine;
  }
  void TearDown() override {
    engine = m_pOldEngine;
    m_pSkill->SetValue("1");
    ResetGlobalState();
    ConVarTest::TearDown();
  }

  CommandWitness m_Engine;
  IVEngineServer *m_pOldEngine = nullptr;
  ConVar *m_pSkill = nullptr;
};

TEST_F(SkillData, RunsTheCfgOfTheClampedLevelAtOnce) {
  const struct {
    const char *value;
    int level;
  } cases[] = {{"2", 2}, {"3", 3}, {"0", 1}, {"7", 3}, {"-4", 1}, {"1", 1}};
  for (const auto &c : cases) {
    m_Engine.m_Calls.clear();
    m_pSkill->SetValue(c.value);
    GameRules_RefreshSkillData(true);
    EXPECT_EQ(GameRules_GetSkillLevel(), c.level) << c.value;
    const std::vector<std::string> expected = {"command exec skill" + std::to_string(c.level) + ".cfg\n",
                                               "execute"};
    EXPECT_EQ(m_Engine.m_Calls, expected) << c.value;
  }
}

TEST_F(SkillData, OncePerGameUnlessForced) {
  GameRules_RefreshSkillData(false);
  EXPECT_EQ(m_Engine.m_Calls.size(), 2u);
  EXPECT_EQ(GlobalEntity_GetState(GlobalEntity_GetIndex("skill.cfg")), GLOBAL_ON);
  GameRules_RefreshSkillData(false);
  EXPECT_EQ(m_Engine.m_Calls.size(), 2u) << "this game already loaded its skill data";
  GameRules_RefreshSkillData(true);
  EXPECT_EQ(m_Engine.m_Calls.size(), 4u);
  ResetGlobalState(); // a new game
  GameRules_RefreshSkillData(false);
  EXPECT_EQ(m_Engine.m_Calls.size(), 6u);
}

} // namespace
