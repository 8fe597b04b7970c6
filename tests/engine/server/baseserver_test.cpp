// The base server's own rules: limits, the password, pausing, user ids,
// player records and the server tags.
#include "baseserver_test_util.h"

#include "networktables/networkstringtablecontainer.h"

#include <gtest/gtest.h>

namespace {

using BaseServerRules = BaseServerTest;

TEST_F(BaseServerRules, PlayerSlotsAreClampedToOneToSixtyFour) {
  const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {33, 33}, {64, 64}, {100, 64}};
  for (const auto &c : cases) {
    server.SetMaxClients(c[0]);
    EXPECT_EQ(server.GetMaxClients(), c[1]) << c[0];
  }
}

TEST_F(BaseServerRules, PasswordNoneInAnyCaseMeansNoPassword) {
  const char *const none[] = {"", "none", "NONE", "NoNe"};
  for (const char *pValue : none) {
    sv_password.SetValue(pValue);
    EXPECT_EQ(server.GetPassword(), nullptr) << pValue;
  }
  sv_password.SetValue("none2");
  EXPECT_STREQ(server.GetPassword(), "none2");
}

TEST_F(BaseServerRules, OnlyAPausableOrPausedServerChangesPause) {
  server.SetPaused(true);
  EXPECT_FALSE(server.IsPaused()) << "the base server is not pausable";
  server.m_State = ss_paused;
  server.SetPaused(false);
  EXPECT_EQ(server.m_State, ss_active) << "a paused server may always resume";
}

TEST_F(BaseServerRules, UserIdsSkipThoseInUse) {
  server.m_nUserID = 32765;
  EXPECT_EQ(server.GetNextUserID(), 32766);
  server.m_nUserID = 32766;
  EXPECT_EQ(server.GetNextUserID(), 0) << "candidates wrap at 32767";
  testing::internal::CaptureStdout();
  IClient *pBot = server.CreateFakeClient("Bot");
  testing::internal::GetCapturedStdout();
  ASSERT_NE(pBot, nullptr);
  server.m_nUserID = pBot->GetUserID() - 1;
  EXPECT_EQ(server.GetNextUserID(), pBot->GetUserID() + 1);
}

TEST_F(BaseServerRules, APlayerRecordIsZeroWhenMissing) {
  player_info_t info;
  memset(&info, 0xAB, sizeof(info));
  EXPECT_FALSE(server.GetPlayerInfo(-1, &info));
  const player_info_t zero{};
  EXPECT_EQ(memcmp(&info, &zero, sizeof(info)), 0);
  EXPECT_FALSE(server.GetPlayerInfo(0, nullptr));
}

TEST_F(BaseServerRules, PlayerRecordsAreStoredBigEndianAndReadBack) {
  server.m_pStringTables = new CNetworkStringTableContainer();
  server.m_pStringTables->AllowCreation(true);
  INetworkStringTable *pTable = server.m_pStringTables->CreateStringTable("userinfo", 64);
  server.m_pStringTables->AllowCreation(false);
  ASSERT_NE(pTable, nullptr);
  pTable->AddString(true, "0");
  testing::internal::CaptureStdout();
  IClient *pBot = server.CreateFakeClient("Botty");
  testing::internal::GetCapturedStdout();
  ASSERT_NE(pBot, nullptr);
  server.UserInfoChanged(0);

  int nLength = 0;
  const auto *pStored = static_cast<const unsigned char *>(pTable->GetStringUserData(0, &nLength));
  ASSERT_EQ(nLength, 144);
  const int userID = pBot->GetUserID();
  EXPECT_EQ(pStored[40], uint8(userID >> 24)) << "the user id is stored big-endian";
  EXPECT_EQ(pStored[43], uint8(userID));

  player_info_t info;
  ASSERT_TRUE(server.GetPlayerInfo(0, &info));
  EXPECT_EQ(info.userID, userID);
  EXPECT_STREQ(info.name, "Botty");
  EXPECT_EQ(info.fakeplayer, 1);
  EXPECT_EQ(server.GetNumPlayers(), 0) << "a bot is no player";
  EXPECT_FALSE(server.GetPlayerInfo(1, &info));
}

TEST_F(BaseServerRules, TheGroupTagIsReplacedAndTagsSorted) {
  sv_tags.SetValue("*grp:5i,  zed");
  server.AddTag("*grp:", "7i");
  EXPECT_STREQ(sv_tags.GetString(), "*grp:7i,zed");
  server.AddTag("*grp:", "7I");
  EXPECT_STREQ(sv_tags.GetString(), "*grp:7i,zed") << "the same value in another case is already there";
  server.AddTag("alpha");
  EXPECT_STREQ(sv_tags.GetString(), "*grp:7i,alpha,zed");
  server.RemoveTag("ALPHA", false);
  server.RemoveTag("*grp", true);
  EXPECT_STREQ(sv_tags.GetString(), "zed");
  server.RebuildTagStrings();
  EXPECT_STREQ(server.GetTags(true), "empty,zed,");
  sv_tags.SetValue("*hidden,shown");
  server.RebuildTagStrings();
  EXPECT_STREQ(server.GetTags(true), "empty,shown,");
  EXPECT_STREQ(server.GetTags(false), "empty,hidden,shown,");
  sv_tags.SetValue("");
}

TEST_F(BaseServerRules, ShowTagsPrintsTheGameServersTags) {
  sv_tags.SetValue("*secret,open");
  sv.RebuildTagStrings();
  ConCommand *pCommand = g_pCVar->FindCommand("sv_showtags");
  ASSERT_NE(pCommand, nullptr);
  CCommand args;
  ASSERT_TRUE(args.Tokenize("sv_showtags"));
  testing::internal::CaptureStdout();
  pCommand->Dispatch(args);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Tags:\nPublic :  empty,open,\nPrivate:  empty,secret,open,\n");
  sv_tags.SetValue("");
}

TEST_F(BaseServerRules, GameTagsFollowTheSettings) {
  sv_tags.SetValue("");
  sv_plexogroup.SetValue("42");
  server.UpdateGameTags();
  EXPECT_STREQ(sv_tags.GetString(), "*grp:42i");
  sv_plexogroup.SetValue("");
  server.UpdateGameTags();
  EXPECT_STREQ(sv_tags.GetString(), "");
}

TEST_F(BaseServerRules, ServerInfoDescribesTheServer) {
  Q_strncpy(server.m_szMapName, "boxroom", sizeof(server.m_szMapName));
  server.m_nServerClasses = 12;
  SVC_ServerInfo info;
  server.FillServerInfo(info);
  EXPECT_EQ(info.m_nMaxClients, 4);
  EXPECT_EQ(info.m_nMaxClasses, 12);
  EXPECT_EQ(info.m_cOS, 'w');
  EXPECT_STREQ(info.m_szMapName, "boxroom");
  EXPECT_FALSE(info.m_bIsRelay);
}

} // namespace
