// The game-system registry: hook order, the start-up hand-over of auto
// systems, a refusing Init, self-removal and per-frame systems.
#include "gamesystems/igamesystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Calls;

// Records "name:hook" for every hook it hears.
class Recorder : public CBaseGameSystemPerFrame {
public:
  explicit Recorder(const char *pName, bool bInitResult = true) : CBaseGameSystemPerFrame(pName), m_bInit(bInitResult) {}
  bool Init() override { return Log("Init"), m_bInit; }
  void Shutdown() override { Log("Shutdown"); }
  void LevelInitPreEntity() override { Log("LevelInitPreEntity"); }
  void LevelShutdownPostEntity() override { Log("LevelShutdownPostEntity"); }
  void SafeRemoveIfDesired() override { Log("SafeRemove"); }
  void FrameUpdatePreEntityThink() override { Log("Pre"); }
  void FrameUpdatePostEntityThink() override { Log("Post"); }

protected:
  void Log(const char *pHook) { g_Calls.push_back(std::string(Name()) + ":" + pHook); }

private:
  bool m_bInit;
};

class Plain : public CBaseGameSystem {
public:
  explicit Plain(const char *pName) : CBaseGameSystem(pName) {}
  void SafeRemoveIfDesired() override { g_Calls.push_back(std::string(Name()) + ":SafeRemove"); }
  void Shutdown() override { g_Calls.push_back(std::string(Name()) + ":Shutdown"); }
};

// Only this test's systems: the library's own are registered too.
std::vector<std::string> Only(const char *pPrefix) {
  std::vector<std::string> out;
  for (const std::string &call : g_Calls)
    if (call.rfind(pPrefix, 0) == 0)
      out.push_back(call);
  return out;
}

class GameSystems : public ::testing::Test {
protected:
  void SetUp() override { g_Calls.clear(); }
};

TEST_F(GameSystems, RegistrationOrderForwardAndShutdownBackward) {
  Recorder a("t_a"), b("t_b");
  Plain c("t_c");
  IGameSystem::Add(&a);
  IGameSystem::Add(&c);
  IGameSystem::Add(&b);
  IGameSystem::LevelInitPreEntityAllSystems("boxroom");
  EXPECT_STREQ(IGameSystem::MapName(), "boxroom");
  IGameSystem::LevelShutdownPostEntityAllSystems();
  EXPECT_EQ(IGameSystem::MapName(), nullptr);
  IGameSystem::ShutdownAllSystems();
  EXPECT_EQ(Only("t_"), (std::vector<std::string>{"t_a:LevelInitPreEntity", "t_b:LevelInitPreEntity",
                                                  "t_b:LevelShutdownPostEntity", "t_a:LevelShutdownPostEntity",
                                                  "t_b:Shutdown", "t_c:Shutdown", "t_a:Shutdown"}));
}

TEST_F(GameSystems, PerFrameSystemHearsEachHookOnce) {
  Recorder frame("t_frame");
  Plain plain("t_plain");
  IGameSystem::Add(&frame);
  IGameSystem::Add(&plain);
  IGameSystem::FrameUpdatePreEntityThinkAllSystems();
  IGameSystem::FrameUpdatePostEntityThinkAllSystems();
  EXPECT_EQ(Only("t_"), (std::vector<std::string>{"t_frame:Pre", "t_plain:SafeRemove", "t_frame:SafeRemove",
                                                  "t_frame:Post"}));
}

TEST_F(GameSystems, RemovingItselfLeavesTheOthersCalled) {
  class Leaver : public Recorder {
  public:
    using Recorder::Recorder;
    void SafeRemoveIfDesired() override {
      Log("SafeRemove");
      IGameSystem::Remove(this);
    }
  };
  Plain first("t_1");
  Leaver leaver("t_2");
  Plain last("t_3");
  for (IGameSystem *p : std::initializer_list<IGameSystem *>{&first, &leaver, &last})
    IGameSystem::Add(p);
  IGameSystem::FrameUpdatePostEntityThinkAllSystems();
  EXPECT_EQ(Only("t_"), (std::vector<std::string>{"t_3:SafeRemove", "t_2:SafeRemove", "t_1:SafeRemove"}));
  g_Calls.clear();
  IGameSystem::FrameUpdatePostEntityThinkAllSystems();
  EXPECT_EQ(Only("t_"), (std::vector<std::string>{"t_3:SafeRemove", "t_1:SafeRemove"}));
}

TEST_F(GameSystems, RefusedInitStopsTheLoop) {
  Recorder before("t_before"), refuses("t_refuses", false), after("t_after");
  for (IGameSystem *p : std::initializer_list<IGameSystem *>{&before, &refuses, &after})
    IGameSystem::Add(p);
  EXPECT_FALSE(IGameSystem::InitAllSystems());
  EXPECT_EQ(Only("t_"), (std::vector<std::string>{"t_before:Init", "t_refuses:Init"}));
}

TEST_F(GameSystems, DestroyedSystemLeavesBothLists) {
  const int count = IGameSystem::SystemCount();
  {
    Recorder gone("t_gone");
    IGameSystem::Add(&gone);
    EXPECT_EQ(IGameSystem::SystemCount(), count + 1);
  }
  EXPECT_EQ(IGameSystem::SystemCount(), count);
  IGameSystem::FrameUpdatePreEntityThinkAllSystems();
  EXPECT_TRUE(Only("t_").empty());
}

// Auto systems made before the registry starts are handed over newest
// first, plain ones before per-frame ones, after those added by hand; one
// made later registers at once. Run in a fresh process, where the registry
// has not started.
void AutoSystemsScenario() {
  struct AutoPlain : CAutoGameSystem {
    using CAutoGameSystem::CAutoGameSystem;
    bool Init() override { return g_Calls.push_back(Name()), true; }
  };
  struct AutoFrame : CAutoGameSystemPerFrame {
    using CAutoGameSystemPerFrame::CAutoGameSystemPerFrame;
    bool Init() override { return g_Calls.push_back(Name()), true; }
  };
  static AutoFrame frameA("t_frameA");
  static AutoPlain a("t_a");
  static AutoFrame frameB("t_frameB");
  static AutoPlain b("t_b");
  static Recorder hand("t_hand");
  IGameSystem::Add(&hand);
  g_Calls.clear();
  if (!IGameSystem::InitAllSystems())
    _exit(2);
  const std::vector<std::string> expected = {"t_hand:Init", "t_b", "t_a", "t_frameB", "t_frameA"};
  if (Only("t_") != expected)
    _exit(3);
  static AutoPlain late("t_late");
  if (IGameSystem::GetSystem(IGameSystem::SystemCount() - 1) != &late)
    _exit(4);
  _exit(0);
}

TEST(GameSystemsStartUp, AutoSystemsJoinNewestFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AutoSystemsScenario(), ::testing::ExitedWithCode(0), "");
}

} // namespace
