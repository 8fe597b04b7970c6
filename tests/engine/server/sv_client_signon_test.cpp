// A game client signing on over the loopback queues: each state the peer
// reports gets its answer; stale or mismatched reports restart the sign-on;
// then snapshots, their acknowledgements, send pacing, rates, movement and
// sounds. Time moves only through NET_SetTime.
#include "server_test_util.h"

#include "audio/soundinfo.h"
#include "host/host_cvars.h"
#include "net/netmessages_clc.h"
#include "server/framesnapshot.h"
#include "server/sv_client.h"
#include "server/sv_cvars.h"
#include "host/sys.h"

#include "edict.h"
#include "iservergamedll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CGameTestServer : public CTestServer {
public:
  CBaseClient *CreateNewClient(int nSlot) override { return new CGameClient(nSlot, this); }
};

// The server library's client interface as far as movement goes: counts
// the movement messages and reads the bits it is told to.
class MovementRecorder final : public IServerGameClients {
public:
  void GetPlayerLimits(int &nMin, int &nMax, int &nDefault) const override { nMin = nMax = nDefault = 4; }
  bool ClientConnect(edict_t *, const char *, const char *, char *pReject, int nMax) override {
    if (m_pReject)
      snprintf(pReject, size_t(nMax), "%s", m_pReject);
    return !m_pReject;
  }
  void ClientActive(edict_t *, bool) override { m_Calls.push_back("active"); }
  void ClientFullyConnect(edict_t *) override { m_Calls.push_back("fullyconnect"); }
  void ClientDisconnect(edict_t *) override {}
  void ClientPutInServer(edict_t *, const char *pName) override { m_Calls.push_back(std::string("put:") + pName); }
  void ClientCommand(edict_t *, const CCommand &) override {}
  void SetCommandClient(int) override {}
  void ClientSettingsChanged(edict_t *) override {}
  float ProcessUsercmds(edict_t *, bf_read *buf, int numCmds, int totalCmds, int, bool, bool) override {
    m_Moves.push_back(numCmds * 100 + totalCmds);
    const int nBits = m_nShortRead < 0 ? buf->GetNumBitsLeft() : m_nShortRead;
    for (int i = 0; i < nBits; ++i)
      buf->ReadOneBit();
    return 0.0f;
  }
  void ClientSetupVisibility(edict_t *, edict_t *, unsigned char *, int) override {}
  void ClientVoice(edict_t *) override {}
  void ClientCommandKeyValues(edict_t *, KeyValues *) override {}
  CPlayerState *GetPlayerState(edict_t *) override { return nullptr; }
  int GetReplayDelay(edict_t *, int &nEntity) override { return nEntity = 0; }

  const char *m_pReject = nullptr;
  int m_nShortRead = -1; // bits to read; -1 all
  std::vector<int> m_Moves;
  std::vector<std::string> m_Calls;
};

class GameClientTest : public ServerClientTest {
protected:
  void SetUp() override {
    ServerClientTest::SetUp();
    m_pServer = std::make_unique<CGameTestServer>();
    m_pServer->SetMaxClients(4);
    m_pServer->m_nSpawnCount = 7;
    m_pServer->m_flTickInterval = 1.0f / 60.0f;
    sv.edicts = m_Edicts;
    sv.max_edicts = kEdicts;
    m_pSavedGameClients = serverGameClients;
    serverGameClients = &m_Library;
  }
  void TearDown() override {
    serverGameClients = m_pSavedGameClients;
    sv.edicts = nullptr;
    sv.max_edicts = 0;
    ServerClientTest::TearDown();
  }

  // A player connected to the peer over loopback the way the server admits one.
  CGameClient *Connect() {
    const netadr_t adr = Loopback();
    CBaseClient *pSlot = m_pServer->GetFreeClient(adr);
    if (!pSlot)
      return nullptr;
    INetChannel *pChannel = NET_CreateNetChannel(NS_SERVER, &adr, adr.ToString(), pSlot);
    m_pServer->m_nUserID = m_pServer->GetNextUserID();
    pSlot->Connect("Ann", m_pServer->m_nUserID, pChannel, false, 1, nullptr);
    m_pPeerChannel = static_cast<CNetChan *>(NET_CreateNetChannel(NS_CLIENT, &adr, "server", &m_Peer, true));
    Mirror();
    return static_cast<CGameClient *>(pSlot);
  }

  // The peer reports a sign-on state; the server runs one frame.
  std::string Report(int nState, int nSpawnCount) {
    NET_SignonState msg(nState, nSpawnCount);
    std::string out = PeerSends(msg);
    testing::internal::CaptureStdout();
    m_pServer->RunFrame();
    Exchange();
    return out + testing::internal::GetCapturedStdout();
  }

  // What the peer received since the last call, in order.
  std::vector<std::string> Received() {
    std::vector<std::string> received = m_Peer.m_Other;
    m_Peer.m_Other.clear();
    return received;
  }

  // Signs the client on up to full.
  CGameClient *SignOn() {
    CGameClient *pClient = Connect();
    for (int nState = SIGNONSTATE_CONNECTED; nState <= SIGNONSTATE_SPAWN; ++nState)
      Report(nState, 7);
    Received();
    EXPECT_TRUE(pClient->IsActive()) << pClient->m_nSignonState;
    return pClient;
  }

  static constexpr int kEdicts = 8;
  edict_t m_Edicts[kEdicts];
  MovementRecorder m_Library;
  IServerGameClients *m_pSavedGameClients = nullptr;
};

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
