// A server library loaded by name reaches the engine through
// "VEngineServer022": it precaches, and its user message and ambient sound
// reach the players.
#include "engine/server/vengineserver_fixture.h"

#include "fixtures/fixture_interfaces.h"

#include <string>

namespace {

class ServerLibraryEngineTest : public VEngineServerTest {
protected:
  void SetUp() override {
    VEngineServerTest::SetUp();
    m_pModule = Sys_LoadModule((std::string(QUARN_FIXTURE_BIN) + "/testserver").c_str());
    ASSERT_NE(m_pModule, nullptr);
    CreateInterfaceFn factory = Sys_GetFactory(m_pModule);
    m_pProbe = static_cast<IFixtureEngineServerProbe *>(factory(FIXTURE_ENGINESERVER_PROBE_VERSION, nullptr));
    ASSERT_NE(m_pProbe, nullptr);
    ASSERT_TRUE(m_pProbe->Connect(Sys_GetFactoryThis()));
  }
  void TearDown() override {
    Sys_UnloadModule(m_pModule);
    VEngineServerTest::TearDown();
  }

  CSysModule *m_pModule = nullptr;
  IFixtureEngineServerProbe *m_pProbe = nullptr;
};

TEST_F(ServerLibraryEngineTest, PrecachesAndReachesPlayers) {
  EXPECT_FALSE(m_pProbe->IsModelPrecached("models/box.mdl"));
  const int index = m_pProbe->PrecacheModel("models/box.mdl");
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(m_pProbe->IsModelPrecached("models/box.mdl"));
  EXPECT_EQ(m_pProbe->PrecacheModel("models/box.mdl"), index);

  m_GameDLL.m_UserMessages[7] = {"FixtureMessage", -1};
  m_pProbe->SendUserMessage(7, MAX_USER_MSG_DATA, kPlayers);
  for (int slot = 0; slot < kPlayers; ++slot) {
    const auto sent = Channel(slot).OfType(svc_UserMessage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].number, 7);
    EXPECT_EQ(sent[0].bytes, MAX_USER_MSG_DATA);
    EXPECT_TRUE(sent[0].bReliable);
  }

  const int sound = sv.PrecacheSound("ambient/hum.wav", 1);
  m_pProbe->EmitAmbientSound(4, "ambient/hum.wav");
  const auto sounds = Channel(1).OfType(svc_Sounds);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sound.nSoundNum, sound);
  EXPECT_EQ(sounds[0].sound.nEntityIndex, 4);
  EXPECT_TRUE(sounds[0].sound.bIsAmbient);
}

} // namespace
