// Server sounds and voice as the server library starts them: the reliable
// counter, unreliable queueing, sentence and precache checks, delays, the
// voice sets and who is sent a speaker's voice.
#include "engine/server/vengineserver_fixture.h"

#include "ivoiceserver.h"
#include "server/sv_cvars.h"
#include "server/sv_recipientfilter.h"
#include "server/sv_sound.h"
#include "server/sv_voice.h"

namespace {

class ServerSoundTest : public VEngineServerTest {
protected:
  // A sound given by number to every player.
  void StartNumbered(bool bReliable, int nSoundNum = 5, float flSoundTime = 0.0f) {
    CEngineRecipientFilter filter;
    filter.AddAllPlayers();
    if (bReliable)
      filter.MakeReliable();
    SV_StartSound(filter, PlayerEdict(0), 2, nullptr, "", nSoundNum, 1.0f, 75, SND_IGNORE_NAME, 100, nullptr,
                  flSoundTime, -1, nullptr, 0);
  }
};

TEST_F(ServerSoundTest, ReliableSoundsAdvanceTheCounterAndUnreliableOnesCarryIt) {
  Player(0)->m_nSoundSequence = 1;
  StartNumbered(false);
  StartNumbered(false);
  ASSERT_EQ(Player(0)->m_Sounds.Count(), 2);
  EXPECT_EQ(Player(0)->m_Sounds[0].nSequenceNumber, 1);
  EXPECT_EQ(Player(0)->m_Sounds[1].nSequenceNumber, 1);

  StartNumbered(true);
  EXPECT_EQ(Player(0)->m_nSoundSequence, 2);
  const auto sent = Channel(0).OfType(svc_Sounds);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].bReliable);
  EXPECT_EQ(sent[0].sound.nSequenceNumber, 0);
  EXPECT_EQ(sent[0].sound.nSoundNum, 5);
  EXPECT_EQ(sent[0].sound.nEntityIndex, 1);

  // The counter wraps after 1023.
  Player(0)->m_nSoundSequence = 1023;
  StartNumbered(true);
  EXPECT_EQ(Player(0)->m_nSoundSequence, 0);
}

TEST_F(ServerSoundTest, SoundsThatNameNothingAreRefused) {
  struct Case {
    const char *sample;
    const char *message;
  } cases[] = {
      {"!12", "SV_StartSound: invalid sentence number: 12"},
      {"ambient/missing.wav", "SV_StartSound: ambient/missing.wav not precached (0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sample);
    CEngineRecipientFilter filter;
    filter.AddAllPlayers();
    filter.MakeReliable();
    const std::string out = Printed([&] {
      SV_StartSound(filter, nullptr, 0, nullptr, c.sample, 0, 1.0f, 75, 0, 100, nullptr, 0.0f, -1, nullptr,
                    0);
    });
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_TRUE(Channel(0).OfType(svc_Sounds).empty());
  }
  const std::string out =
      Printed([&] { m_pEngine->EmitAmbientSound(0, Vector(0, 0, 0), "!12", 1, 75, 0, 100, 0); });
  EXPECT_NE(out.find("EmitAmbientSound: invalid sentence number: 12"), std::string::npos) << out;
}

TEST_F(ServerSoundTest, AmbientSoundsReachEveryPlayerWithTheirDelay) {
  const int index = sv.PrecacheSound("ambient/hum.wav", 1);
  ASSERT_EQ(index, 1);
  sv.m_nTickCount = 30;
  m_pEngine->EmitAmbientSound(3, Vector(1, 2, 3), "ambient/hum.wav", 0.5f, 80, 0, 100, 0.0f);
  m_pEngine->EmitAmbientSound(3, Vector(1, 2, 3), "ambient/hum.wav", 0.5f, 80, 0, 100, sv.GetTime());
  for (int slot = 0; slot < kPlayers; ++slot) {
    SCOPED_TRACE(slot);
    const auto sent = Channel(slot).OfType(svc_Sounds);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].bReliable);
    EXPECT_EQ(sent[0].sound.nSoundNum, index);
    EXPECT_EQ(sent[0].sound.nFlags & SND_DELAY, 0);
    EXPECT_EQ(sent[1].sound.nFlags & SND_DELAY, SND_DELAY);
    EXPECT_EQ(sent[1].sound.fDelay, 0.0f);
  }
}

TEST_F(VEngineServerTest, VoiceSetsSteerWhoIsSentTheSpeakersVoice) {
  auto *pVoice = static_cast<IVoiceServer *>(CreateInterfaceInternal("VoiceServer002", nullptr));
  ASSERT_NE(pVoice, nullptr);
  EXPECT_FALSE(pVoice->GetClientListening(0, 1));
  EXPECT_FALSE(pVoice->SetClientListening(1, 65, true));

  // Player 2 hears player 1: slot 1 in player 1's set.
  EXPECT_TRUE(pVoice->SetClientListening(2, 1, true));
  EXPECT_EQ(Player(0)->m_VoiceStreams, 2u);
  EXPECT_TRUE(pVoice->GetClientListening(1, 2));
  EXPECT_FALSE(pVoice->GetClientListening(2, 1));

  const char data[4] = {1, 2, 3, 4};
  SV_RelayVoiceData(Player(0), sizeof(data), data, 0);
  const auto toListener = Channel(1).OfType(svc_VoiceData);
  ASSERT_EQ(toListener.size(), 1u);
  EXPECT_EQ(toListener[0].bits, 32);
  EXPECT_TRUE(toListener[0].bVoice);
  // The speaker cannot hear itself: an empty acknowledgement.
  const auto toSpeaker = Channel(0).OfType(svc_VoiceData);
  ASSERT_EQ(toSpeaker.size(), 1u);
  EXPECT_EQ(toSpeaker[0].bits, 0);

  // Player 1 does not hear player 2 and is sent nothing of it.
  Channel(0).m_Sent.clear();
  Channel(1).m_Sent.clear();
  SV_RelayVoiceData(Player(1), sizeof(data), data, 0);
  EXPECT_TRUE(Channel(0).OfType(svc_VoiceData).empty());
  EXPECT_EQ(Channel(1).OfType(svc_VoiceData).size(), 1u);

  sv_voiceenable.SetValue(0);
  SV_RelayVoiceData(Player(0), sizeof(data), data, 0);
  sv_voiceenable.SetValue(1);
  EXPECT_EQ(Channel(1).OfType(svc_VoiceData).size(), 1u);
}

} // namespace
