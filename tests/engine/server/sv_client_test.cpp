// What the game client adds once signed on: rate limits, one movement
// message per tick to the server library, queued sounds, string commands,
// custom files, forced view angles and a level change.
#include "sv_client_test_util.h"

namespace {

TEST_F(GameClientTest, RatesStayWithinTheServerLimits) {
  CGameClient *pClient = SignOn();
  struct Case {
    int minRate, maxRate, asked, got;
  } rates[] = {{5000, 0, 500, 5000}, {5000, 0, 50000, 30000}, {0, 0, 500, 1000}, {0, 20000, 25000, 20000}};
  for (const Case &c : rates) {
    sv_minrate.SetValue(c.minRate);
    sv_maxrate.SetValue(c.maxRate);
    EXPECT_EQ(ClampClientRate(c.asked), c.got) << c.asked;
  }
  sv_minrate.SetValue(5000);
  sv_maxrate.SetValue(0);

  const int updateRates[][2] = {{200, 60}, {5, 10}, {0, 10}, {30, 30}};
  for (const auto &c : updateRates) {
    pClient->SetUpdateRate(c[0], false);
    EXPECT_FLOAT_EQ(pClient->m_fSnapshotInterval, 1.0f / float(c[1])) << c[0];
  }
}

TEST_F(GameClientTest, OnlyTheFirstMoveOfATickReachesTheLibraryAndItMustReadExactly) {
  CGameClient *pClient = SignOn();
  auto move = [&](int nBits) {
    unsigned char data[16] = {};
    CLC_Move msg;
    msg.m_nNewCommands = 2;
    msg.m_nBackupCommands = 1;
    msg.m_DataOut.StartWriting(data, sizeof(data));
    msg.m_DataOut.WriteUBitLong(0x5a5a, nBits);
    return PeerSends(msg);
  };
  m_pServer->m_nTickCount = 100;
  move(16);
  move(16);
  EXPECT_EQ(m_Library.m_Moves, (std::vector<int>{203})) << "the second packet's move in tick 100 is ignored";
  m_pServer->m_nTickCount = 101;
  move(16);
  EXPECT_EQ(m_Library.m_Moves.size(), 2u);

  m_Library.m_nShortRead = 8;
  m_pServer->m_nTickCount = 102;
  move(16);
  EXPECT_FALSE(pClient->IsConnected());
  ASSERT_FALSE(m_Peer.m_Closing.empty());
  EXPECT_NE(m_Peer.m_Closing.back().find("Incorrect reading frame"), std::string::npos);
}

TEST_F(GameClientTest, QueuedSoundsRideWithTheSnapshotUpToTheLimit) {
  CGameClient *pClient = SignOn();
  for (int i = 0; i < 3; ++i) {
    SoundInfo_t sound;
    sound.nEntityIndex = 1 + i;
    sound.nSoundNum = 40 + i;
    sound.nSequenceNumber = pClient->m_nSoundSequence;
    pClient->QueueSound(sound);
  }
  unsigned char data[1024];
  bf_write buf(data, sizeof(data));
  pClient->WriteGameSounds(buf, 2);
  EXPECT_EQ(pClient->m_Sounds.Count(), 0) << "the surplus is dropped with the rest";

  bf_read in(data, sizeof(data), buf.GetNumBitsWritten());
  EXPECT_EQ(int(in.ReadUBitLong(NETMSG_TYPE_BITS)), svc_Sounds);
  SVC_Sounds msg;
  ASSERT_TRUE(msg.ReadFromBuffer(in));
  EXPECT_FALSE(msg.m_bReliableSound);
  ASSERT_EQ(msg.m_nNumSounds, 2);
  SoundInfo_t base, read;
  for (int i = 0; i < 2; ++i) {
    read.ReadDelta(base, msg.m_DataIn);
    EXPECT_EQ(read.nEntityIndex, 1 + i);
    EXPECT_EQ(read.nSoundNum, 40 + i);
    EXPECT_EQ(read.nSequenceNumber, 1);
    base = read;
  }
  EXPECT_EQ(msg.m_DataIn.GetNumBitsLeft(), 0) << "exactly the sounds' bits";

  // Kept rather than dropped: at most the limit waits for the next snapshot.
  sv_sound_discardextraunreliable.SetValue(0);
  for (int i = 0; i < 5; ++i)
    pClient->QueueSound(SoundInfo_t());
  bf_write again(data, sizeof(data));
  pClient->WriteGameSounds(again, 2);
  EXPECT_EQ(pClient->m_Sounds.Count(), 2);
  sv_sound_discardextraunreliable.SetValue(1);
}

TEST_F(GameClientTest, CommandsTheEngineDoesNotKnowGoToTheLibrary) {
  CGameClient *pClient = SignOn();
  EXPECT_TRUE(pClient->ExecuteStringCommand("say hello there"));
  EXPECT_FALSE(pClient->ExecuteStringCommand(""));
  EXPECT_EQ(m_Library.m_Calls.back(), "cmd:say");
}

TEST_F(GameClientTest, CustomFilesAreAskedForByTheirChecksumAndOnlyRequestedOnesCount) {
  CGameClient *pClient = SignOn();
  pClient->m_nCustomFiles[0].crc = 0;          // none: never asked for
  pClient->m_nCustomFiles[1].crc = 0x04030201; // asked for as downloads/01020304.dat
  pClient->RequestCustomFiles();
  EXPECT_EQ(pClient->m_nCustomFiles[0].reqID, 0u);
  const unsigned int nRequest = pClient->m_nCustomFiles[1].reqID;
  EXPECT_NE(nRequest, 0u);
  Exchange();
  EXPECT_EQ(m_Peer.m_Files, (std::vector<std::string>{"requested:downloads/01020304.dat"}));

  testing::internal::CaptureStdout();
  pClient->FileReceived("downloads/other.dat", nRequest + 100, false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CGameClient::FileReceived: downloads/other.dat not wanted."), std::string::npos) << out;
  EXPECT_EQ(pClient->m_nFilesDownloaded, 0);
  pClient->FileReceived("downloads/01020304.dat", nRequest, false);
  EXPECT_EQ(pClient->m_nFilesDownloaded, 1);
}

TEST_F(GameClientTest, AForcedViewAngleRidesWithTheNextSnapshotOnce) {
  CGameClient *pClient = SignOn();
  m_Library.m_State.fixangle = FIXANGLE_RELATIVE;
  m_Library.m_State.anglechange.Init(0.0f, 90.0f, 0.0f);
  CFrameSnapshot snapshot;
  snapshot.m_iTick = 50;
  pClient->SetupPackInfo(&snapshot);
  pClient->SendSnapshot(pClient->GetSendFrame());
  Exchange();
  const std::vector<std::string> got = Received();
  EXPECT_EQ(std::count(got.begin(), got.end(), "ProcessFixAngle"), 1);
  EXPECT_EQ(m_Library.m_State.fixangle, FIXANGLE_NONE);
  EXPECT_EQ(m_Library.m_State.anglechange.y, 0.0f);
  pClient->Clear();
}

TEST_F(GameClientTest, ALevelChangeLeavesThePlayerWaitingWithNothingQueued) {
  CGameClient *pClient = SignOn();
  CFrameSnapshot snapshot;
  snapshot.m_iTick = 60;
  pClient->SetupPackInfo(&snapshot);
  pClient->QueueSound(SoundInfo_t());
  pClient->m_VoiceStreams = 3;
  pClient->Inactivate();
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_CHANGELEVEL);
  EXPECT_EQ(pClient->CountClientFrames(), 0);
  EXPECT_EQ(pClient->m_Sounds.Count(), 0);
  EXPECT_EQ(pClient->m_VoiceStreams, 0u);
  EXPECT_EQ(pClient->m_nDeltaTick, -1);
  EXPECT_EQ(pClient->m_pBaseline, nullptr);
}

} // namespace
