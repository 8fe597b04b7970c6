// The engine-server interface's commands and messages as the server library
// uses them: command terminators, one level change per tick, the user- and
// entity-message size limits, and what players are sent.
#include "engine/server/vengineserver_fixture.h"

#include "basis1/commandbuffer.h"
#include "console/cmd.h"
#include "server/sv_recipientfilter.h"
#include "server/sv_replicate.h"

#include "basis1/convar.h"
#include "icvar.h"

namespace {

int QueuedServerCommands() { return Cbuf_GetBuffer(1).GetCommandCount(); }

class ServerCommandTest : public VEngineServerTest {
protected:
  void TearDown() override {
    Cbuf_Execute(); // drops what a test queued on the server's buffer
    VEngineServerTest::TearDown();
  }
};

TEST_F(ServerCommandTest, ACommandMustEndInANewlineOrSemicolon) {
  struct Case {
    const char *text;
    bool bQueued;
  } cases[] = {{"echo one\n", true}, {"echo two;", true}, {"echo three", false}, {"", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const int before = QueuedServerCommands();
    const std::string out = Printed([&] { m_pEngine->ServerCommand(c.text); });
    EXPECT_EQ(QueuedServerCommands() - before, c.bQueued ? 1 : 0);
    EXPECT_EQ(out.find("Error, bad server command") != std::string::npos, !c.bQueued) << out;
  }
  const std::string out = Printed([&] { m_pEngine->InsertServerCommand("echo four"); });
  EXPECT_NE(out.find("Error, bad server command echo four (InsertServerCommand)"), std::string::npos) << out;
}

TEST_F(ServerCommandTest, OneLevelChangePerServerTick) {
  sv.m_nTickCount = 100;
  const int before = QueuedServerCommands();
  m_pEngine->Changelevel("first", nullptr);
  m_pEngine->Changelevel("second", "landmark");
  EXPECT_EQ(QueuedServerCommands() - before, 1);
  sv.m_nTickCount = 101;
  m_pEngine->Changelevel("second", "landmark");
  EXPECT_EQ(QueuedServerCommands() - before, 2);
}

TEST_F(VEngineServerTest, UserMessageSizeLimits) {
  m_GameDLL.m_UserMessages[1] = {"Variable", -1};
  m_GameDLL.m_UserMessages[2] = {"Fixed", 4};
  struct Case {
    int type;
    int bits;
    bool bSent;
    const char *warning;
  } cases[] = {
      {1, 511 * 8, true, nullptr},
      {1, 512 * 8, false,
       "Refusing to send user message Variable of 512 bytes to client, user message size limit "
       "is 511 bytes"},
      {2, 32, true, nullptr},
      {2, 31, true, nullptr}, // rounds up to the fixed size
      {2, 24, false, "User Msg 'Fixed': 3 bytes written, expected 4"},
      {3, 8, false, "Unable to find user message for index 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bits);
    Channel(0).m_Sent.clear();
    CEngineRecipientFilter filter;
    filter.AddAllPlayers();
    const std::string out = Printed([&] {
      bf_write *pBody = m_pEngine->UserMessageBegin(&filter, c.type, "name");
      ASSERT_NE(pBody, nullptr);
      for (int i = 0; i < c.bits; ++i)
        pBody->WriteOneBit(1);
      EXPECT_FALSE(pBody->IsOverflowed());
      m_pEngine->MessageEnd();
    });
    const auto sent = Channel(0).OfType(svc_UserMessage);
    ASSERT_EQ(sent.size(), c.bSent ? 1u : 0u) << out;
    if (c.bSent) {
      EXPECT_EQ(sent[0].bytes, (c.bits + 7) / 8);
    }
    if (c.warning) {
      EXPECT_NE(out.find(c.warning), std::string::npos) << out;
    }
  }
}

TEST_F(VEngineServerTest, EntityMessagesUpTo255BytesAreBroadcast) {
  for (int bytes : {255, 256}) {
    SCOPED_TRACE(bytes);
    Channel(0).m_Sent.clear();
    const std::string out = Printed([&] {
      bf_write *pBody = m_pEngine->EntityMessageBegin(1, nullptr, true);
      for (int i = 0; i < bytes; ++i)
        pBody->WriteByte(i);
      m_pEngine->MessageEnd();
    });
    const auto sent = Channel(0).OfType(svc_EntityMessage);
    if (bytes <= MAX_ENTITY_MSG_DATA) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].bytes, bytes);
      EXPECT_TRUE(sent[0].bReliable);
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_NE(out.find("Entity Message to 1, 256 bytes written (max is 255)"), std::string::npos) << out;
    }
  }
}

TEST_F(VEngineServerTest, PlayersAreSentCrosshairFadeAndCvarQueries) {
  m_pEngine->CrosshairAngle(PlayerEdict(0), 270.0f, 45.0f);
  m_pEngine->CrosshairAngle(PlayerEdict(0), -200.0f, 0.0f);
  const auto angles = Channel(0).OfType(svc_CrosshairAngle);
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_EQ(angles[0].angle, QAngle(-90.0f, 0.0f, 0.0f));
  EXPECT_EQ(angles[1].angle, QAngle(160.0f, 0.0f, 0.0f));

  m_pEngine->FadeClientVolume(PlayerEdict(1), 100.0f, 1.0f, 2.0f, 3.0f);
  const auto commands = Channel(1).OfType(net_StringCmd);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].text, "soundfade\t100.0 2.0 1.0 3.0");

  const int first = m_pEngine->StartQueryCvarValue(PlayerEdict(0), "rate");
  const int second = m_pEngine->StartQueryCvarValue(PlayerEdict(0), "rate");
  const int third = m_pEngine->StartQueryCvarValue(PlayerEdict(1), "name");
  EXPECT_LT(first, 0);
  EXPECT_LT(second, first);
  EXPECT_LT(third, second);
  const auto queries = Channel(0).OfType(svc_GetCvarValue);
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0].number, first);
  EXPECT_EQ(queries[0].text, "rate");

  // A non-player gets nothing and the server library is told why.
  const std::string out = Printed([&] { m_pEngine->ClientPrintf(EDICT_NUM(kPlayers + 1), "hi"); });
  EXPECT_NE(out.find("tried to sprint to a non-client"), std::string::npos) << out;
}

TEST_F(VEngineServerTest, PlayersAreFoundByEdictAndIndex) {
  EXPECT_EQ(m_pEngine->GetPlayerUserId(PlayerEdict(1)), 11);
  EXPECT_EQ(m_pEngine->GetPlayerUserId(EDICT_NUM(kPlayers + 1)), -1);
  EXPECT_TRUE(m_pEngine->IsUserIDInUse(10));
  EXPECT_EQ(m_pEngine->GetLoadingProgressForUserID(99), -1);
  EXPECT_EQ(m_pEngine->GetPlayerNetInfo(1), static_cast<INetChannelInfo *>(&Channel(0)));
  EXPECT_EQ(m_pEngine->GetPlayerNetInfo(0), nullptr);
  EXPECT_EQ(m_pEngine->GetPlayerNetInfo(kPlayers + 1), nullptr);

  // While a map loads, players are not reported even when connected.
  sv.m_State = ss_loading;
  EXPECT_EQ(m_pEngine->GetPlayerUserId(PlayerEdict(1)), -1);
  EXPECT_EQ(m_pEngine->GetLoadingProgressForUserID(10), 0);
  EXPECT_FALSE(m_pEngine->IsUserIDInUse(10));
}

} // namespace

namespace {

TEST_F(VEngineServerTest, ServerConsoleChangesReachPlayersOfAMultiplayerGame) {
  ConVar *pVar = g_pCVar->FindVar("sv_cheats");
  ASSERT_NE(pVar, nullptr);
  SV_ReplicateConVarChange(pVar, "1.500");
  SV_SendStringCommand("echo everyone", -1);
  SV_SendStringCommand("echo second", 0); // slot index + 1
  EXPECT_EQ(Channel(0).OfType(net_SetConVar).size(), 1u);
  EXPECT_EQ(Channel(1).OfType(net_SetConVar).size(), 1u);
  ASSERT_EQ(Channel(0).OfType(net_StringCmd).size(), 1u);
  ASSERT_EQ(Channel(1).OfType(net_StringCmd).size(), 2u);
  EXPECT_EQ(Channel(1).OfType(net_StringCmd)[1].text, "echo second");

  // A single-player game has nobody else to tell.
  sv.m_nMaxClients = 1;
  SV_SendStringCommand("echo nobody", -1);
  EXPECT_EQ(Channel(0).OfType(net_StringCmd).size(), 1u);
}

} // namespace
