// A game client signing on over the loopback queues: each state the peer
// reports gets its answer; stale or mismatched reports restart the sign-on;
// then snapshots, their acknowledgements, baselines, send pacing and the
// netspike log.
#include "sv_client_test_util.h"

namespace {

TEST_F(GameClientTest, EachReportedStateGetsTheNextStepUntilTheClientIsActive) {
  CGameClient *pClient = Connect();
  ASSERT_NE(pClient, nullptr);
  EXPECT_EQ(pClient->GetEdict(), &m_Edicts[1]) << "slot 0 plays entity 1";

  Report(SIGNONSTATE_CONNECTED, 0); // the spawn count plays no part yet
  std::vector<std::string> got = Received();
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_NEW);
  EXPECT_NE(std::find(got.begin(), got.end(), "ProcessServerInfo"), got.end());
  EXPECT_EQ(got.back(), "signon:3");
  EXPECT_NE(m_Peer.m_Printed.find("Server Number: 7"), std::string::npos) << "the banner of a multiplayer server";

  Report(SIGNONSTATE_NEW, 7);
  EXPECT_EQ(Received().back(), "signon:4");
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_PRESPAWN);
  EXPECT_EQ(pClient->m_nSoundSequence, 1);

  Report(SIGNONSTATE_PRESPAWN, 7);
  EXPECT_EQ(Received(), (std::vector<std::string>{"ProcessSetView", "ProcessTick", "signon:5"}));
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_SPAWN);

  Report(SIGNONSTATE_SPAWN, 7);
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_FULL);
  EXPECT_TRUE(pClient->IsActive());
  Report(SIGNONSTATE_FULL, 7);
  EXPECT_EQ(m_Library.m_Calls, (std::vector<std::string>{"put:Ann", "active", "fullyconnect"}));
}

TEST_F(GameClientTest, StaleOrMismatchedReportsRestartTheSignOnAndChangelevelIsIgnored) {
  CGameClient *pClient = Connect();
  Report(SIGNONSTATE_CONNECTED, 7);
  Received();

  Report(SIGNONSTATE_CHANGELEVEL, 7);
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_NEW) << "a changelevel report changes nothing";

  const std::string out = Report(SIGNONSTATE_NEW, 6); // a spawn count of an earlier map
  EXPECT_NE(out.find("Forcing client reconnect (3)"), std::string::npos) << out;
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_CONNECTED);
  EXPECT_EQ(Received(), (std::vector<std::string>{"signon:2"}));

  Report(SIGNONSTATE_PRESPAWN, 7); // not the state the server has it in
  EXPECT_EQ(pClient->m_nSignonState, SIGNONSTATE_CONNECTED);
  EXPECT_TRUE(pClient->IsConnected());
}

TEST_F(GameClientTest, TheLibraryRefusesAPlayerWithItsTextNamingThePlayerOnly) {
  m_Library.m_pReject = "%s is banned %n%x\n";
  CGameClient *pClient = Connect();
  Report(SIGNONSTATE_CONNECTED, 7);
  EXPECT_FALSE(pClient->IsConnected());
  ASSERT_FALSE(m_Peer.m_Closing.empty());
  EXPECT_EQ(m_Peer.m_Closing.back(), "Ann is banned %n%x");
}

TEST_F(GameClientTest, AFullUpdateWaitsForItsAcknowledgementAndAcksMoveTheDeltaBase) {
  CGameClient *pClient = SignOn();
  CFrameSnapshot first, second, third;
  first.m_iTick = 10;
  second.m_iTick = 11;
  third.m_iTick = 12;

  pClient->SetupPackInfo(&first);
  pClient->SendSnapshot(pClient->GetSendFrame());
  EXPECT_EQ(pClient->m_nForceWaitForTick, 10) << "a full update goes reliably";
  EXPECT_EQ(pClient->m_pLastSnapshot, &first);

  pClient->SetupPackInfo(&second);
  pClient->SendSnapshot(pClient->GetSendFrame());
  EXPECT_EQ(pClient->m_pLastSnapshot, &first) << "only transmits while the full update is unacknowledged";

  EXPECT_TRUE(pClient->UpdateAcknowledgedFramecount(11)); // later than awaited: ignored
  EXPECT_EQ(pClient->m_nForceWaitForTick, 10);
  EXPECT_TRUE(pClient->UpdateAcknowledgedFramecount(9)); // earlier: ignored
  EXPECT_EQ(pClient->m_nDeltaTick, -1);
  Exchange(); // the full update arrives: nothing reliable waits any more
  EXPECT_TRUE(pClient->UpdateAcknowledgedFramecount(10));
  EXPECT_EQ(pClient->m_nForceWaitForTick, -1);
  EXPECT_EQ(pClient->m_nDeltaTick, 10);
  EXPECT_EQ(pClient->m_nStringTableAckTick, 10);

  pClient->SetupPackInfo(&third);
  pClient->SendSnapshot(pClient->GetSendFrame());
  EXPECT_EQ(pClient->m_pLastSnapshot, &third) << "a delta against tick 10 goes as a datagram";
  EXPECT_EQ(pClient->m_nForceWaitForTick, -1);

  SetDeveloperLevel(1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pClient->UpdateAcknowledgedFramecount(-1));
  std::string out = testing::internal::GetCapturedStdout();
  out += testing::internal::GetCapturedStderr();
  SetDeveloperLevel(0);
  EXPECT_NE(out.find("Sending full update to Client Ann (client ack'd -1)"), std::string::npos) << out;
  EXPECT_EQ(pClient->m_nDeltaTick, -1);
  EXPECT_EQ(pClient->m_pLastSnapshot, nullptr);
  EXPECT_TRUE(pClient->UpdateAcknowledgedFramecount(12)) << "while a full update is due, acks are ignored";
  EXPECT_EQ(pClient->m_nDeltaTick, -1);
}

TEST_F(GameClientTest, AnAcknowledgementGoingBackwardsDropsThePlayer) {
  CGameClient *pClient = SignOn();
  pClient->m_nDeltaTick = 20;
  pClient->m_nForceWaitForTick = -1;
  EXPECT_FALSE(pClient->UpdateAcknowledgedFramecount(19));
  EXPECT_FALSE(pClient->IsConnected());
  Exchange();
  ASSERT_FALSE(m_Peer.m_Closing.empty());
  EXPECT_EQ(m_Peer.m_Closing.back(), "Client delta ticks out of order.");
}

TEST_F(GameClientTest, AnActiveClientIsPacedByItsUpdateRateAndMakesUpALateSendOnce) {
  CGameClient *pClient = SignOn();
  pClient->SetUpdateRate(20, true);
  AdvanceTime(0.5);
  const double now = NET_GetTime();
  pClient->m_fNextMessageTime = now - 0.02; // sent 0.02 s late
  pClient->UpdateSendState();
  EXPECT_NEAR(pClient->m_fNextMessageTime, now + 0.03, 1e-6);

  // A single-player server offers a packet every frame unless told to
  // apply the rates locally too.
  m_pServer->m_nMaxClients = 1;
  pClient->UpdateSendState();
  EXPECT_EQ(pClient->m_fNextMessageTime, now);
  EXPECT_TRUE(pClient->m_bReceivedPacket);
  host_limitlocal.SetValue(1);
  pClient->UpdateSendState();
  EXPECT_NEAR(pClient->m_fNextMessageTime, now + 0.05, 1e-6);
  host_limitlocal.SetValue(0);
}

TEST_F(GameClientTest, ABaselineAcknowledgementTakesTheSentEntitiesIntoTheBaseline) {
  CGameClient *pClient = SignOn();
  ASSERT_NE(pClient->m_pBaseline, nullptr) << "spawning made an empty baseline";
  CFrameSnapshot *pSnapshot = framesnapshotmanager.NewEmptySnapshot(30, 8);
  framesnapshotmanager.NewPackedEntity(pSnapshot, 3);
  pClient->SetupPackInfo(pSnapshot);
  pClient->m_nBaselineUpdateTick = 30;
  pClient->m_BaselinesSent.set(3);

  CLC_BaselineAck otherTick(31, 0), otherBaseline(30, 1), ack(30, 0);
  EXPECT_TRUE(pClient->ProcessBaselineAck(&otherTick));
  EXPECT_TRUE(pClient->ProcessBaselineAck(&otherBaseline));
  EXPECT_EQ(pClient->m_nBaselineUpdateTick, 30) << "neither was the awaited acknowledgement";
  EXPECT_TRUE(pClient->ProcessBaselineAck(&ack));
  EXPECT_EQ(pClient->m_pBaseline->m_pSlots[3].m_hPacked, pSnapshot->m_pSlots[3].m_hPacked);
  EXPECT_EQ(pClient->m_pBaseline->m_iTick, 30);
  EXPECT_EQ(pClient->m_nBaselineUsed, 1);
  EXPECT_EQ(pClient->m_nBaselineUpdateTick, -1);

  // A sent entity the acknowledged snapshot does not hold drops the player.
  pClient->m_nBaselineUpdateTick = 30;
  pClient->m_nBaselineUsed = 0;
  pClient->m_BaselinesSent.set(4);
  EXPECT_FALSE(pClient->ProcessBaselineAck(&ack));

  pClient->Clear();
  pSnapshot->ReleaseReference();
  framesnapshotmanager.LevelChanged();
}

TEST_F(GameClientTest, TheNetspikeLogKeepsOnlyDatagramsAboveItsThreshold) {
  CGameClient *pClient = SignOn();
  m_pServer->m_nMaxClients = 1; // up to 255 sounds a snapshot
  pClient->SetNetspikeThreshold(1000);
  CFrameSnapshot small, large;
  small.m_iTick = 40;
  large.m_iTick = 41;

  // Each of these sounds costs about 170 bits.
  auto queue = [&](int nSounds) {
    for (int i = 0; i < nSounds; ++i) {
      SoundInfo_t sound;
      sound.nEntityIndex = 100 + i;
      sound.nSoundNum = 1000 + i;
      sound.nSequenceNumber = 3 * i;
      sound.fVolume = 0.5f;
      sound.nSoundLevel = 90 + i % 2;
      sound.nPitch = 120 + i % 2;
      sound.fDelay = 0.01f * float(i);
      sound.vOrigin.Init(float(8 * i), float(-8 * i), float(16 * i));
      sound.nSpeakerEntity = i;
      pClient->QueueSound(sound);
    }
  };
  auto send = [&](CFrameSnapshot &snapshot) {
    pClient->SetupPackInfo(&snapshot);
    pClient->m_nForceWaitForTick = -1;
    pClient->SendSnapshot(pClient->GetSendFrame());
  };

  queue(40);
  send(small);
  EXPECT_FALSE(GameFileExists("netspike.txt")) << "below 1000 bytes nothing is logged";

  queue(60);
  send(large);
  ASSERT_TRUE(GameFileExists("netspike.txt"));
  const std::string log = ReadGameFile("netspike.txt");
  EXPECT_NE(log.find("Player [Ann][0][adr:loopback] was sent a datagram"), std::string::npos) << log;
  for (const char *pItem : {"NET_Tick", "Total Delta", "Temp Entities", "Sounds [count=60]", "Finished [delta no]",
                            "[Reliable payload]", "[Unreliable payload]"})
    EXPECT_NE(log.find(pItem), std::string::npos) << pItem;
  pClient->Clear();
}

} // namespace
