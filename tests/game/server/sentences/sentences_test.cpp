// Sentence groups through the engine's sentence services: nothing before
// the sentence file is loaded, the prefix dropped from picked names, the
// voice channel and the audible filter, and the hushed suit voice.
#include "game/server/util/player_world.h"
#include "game/server/util/stub_enginesound.h"

#include "seams/speech_seam.h"
#include "sentences/sentences.h"

#include "basis1/convar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Emitted {
  int entity, channel, sentence;
  float volume;
  int soundlevel, flags, pitch;
  std::vector<int> recipients;
};

class RecordingSound final : public StubEngineSound {
public:
  int EmitSentenceByIndex(IRecipientFilter &filter, int iEntIndex, int iChannel, int iSentenceIndex,
                          float flVolume, int iSoundLevel, int, int iFlags, int iPitch, const Vector *,
                          const Vector *, CUtlVector<Vector> *, bool, float, int) override {
    Emitted e{iEntIndex, iChannel, iSentenceIndex, flVolume, iSoundLevel, iFlags, iPitch, {}};
    for (int i = 0; i < filter.GetRecipientCount(); ++i)
      e.recipients.push_back(filter.GetRecipientIndex(i));
    m_Emitted.push_back(e);
    return 0;
  }
  std::vector<Emitted> m_Emitted;
};

class SentenceEngine final : public RecordingEngine {
public:
  int PrecacheSentenceFile(const char *pName, bool) override {
    m_Loaded.push_back(pName);
    return 0;
  }
  int SentenceGroupIndexFromName(const char *pGroupName) override {
    return std::string(pGroupName) == "HG_ALERT" ? 3 : -1;
  }
  int SentenceGroupPick(int groupIndex, char *pName, int nNameLength) override {
    snprintf(pName, size_t(nNameLength), "!HG_ALERT%d", m_nPick);
    return groupIndex == 3 ? 1 : -1;
  }
  int SentenceIndexFromName(const char *pSentenceName) override {
    m_Asked.push_back(pSentenceName);
    return 42;
  }
  std::vector<std::string> m_Loaded, m_Asked;
  int m_nPick = 2;
};

class Sentences : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldSound = enginesound;
    enginesound = &m_Sound;
    engine = &m_Engine;
    SENTENCEG_Shutdown();
  }
  void TearDown() override {
    SENTENCEG_Shutdown();
    Speech_SetAllyTalkSemaphoreHolder(nullptr);
    enginesound = m_pOldSound;
  }
  // The world goes first: its entities are released while the engine is
  // still there.
  SentenceEngine m_Engine;
  RecordingSound m_Sound;
  PlayerWorld m_World{4};
  IEngineSound *m_pOldSound = nullptr;
};

TEST_F(Sentences, NothingPlaysBeforeTheFileIsLoaded) {
  CBasePlayer *p1 = m_World.AddPlayer(1);
  EXPECT_EQ(SENTENCEG_PlayRndSz(p1->edict(), "HG_ALERT", 1, 75, 0, 100), -1);
  EXPECT_EQ(EMIT_GROUPNAME_SUIT(p1->edict(), "HG_ALERT"), -1);
  EXPECT_TRUE(m_Sound.m_Emitted.empty());
}

TEST_F(Sentences, PlaysThePickedSentenceOnTheVoiceChannel) {
  m_World.m_Globals.maxClients = 1;
  CBasePlayer *p1 = m_World.AddPlayer(1);
  SENTENCEG_Init();
  SENTENCEG_Init();
  EXPECT_EQ(m_Engine.m_Loaded, (std::vector<std::string>{"scripts/sentences.txt"}));
  EXPECT_EQ(SENTENCEG_PlayRndSz(p1->edict(), "HG_ALERT", 0.5f, 80, 4, 95), 42);
  EXPECT_EQ(m_Engine.m_Asked.back(), "HG_ALERT2"); // the prefix is not part of the name
  ASSERT_EQ(m_Sound.m_Emitted.size(), 1u);
  const Emitted &e = m_Sound.m_Emitted[0];
  EXPECT_EQ(e.entity, 1);
  EXPECT_EQ(e.channel, 2);
  EXPECT_EQ(e.sentence, 42);
  EXPECT_EQ(e.volume, 0.5f);
  EXPECT_EQ(e.soundlevel, 80);
  EXPECT_EQ(e.pitch, 95);
  EXPECT_EQ(e.recipients, (std::vector<int>{1}));

  EXPECT_EQ(SENTENCEG_PlayRndSz(p1->edict(), "NO_SUCH", 1, 75, 0, 100), -1);
  EXPECT_EQ(SENTENCEG_PlayRndI(p1->edict(), 7, 1, 75, 0, 100), -1);
}

TEST_F(Sentences, SuitVoiceIsHushedWhileAnAllyTalks) {
  CBasePlayer *p1 = m_World.AddPlayer(1);
  CBaseEntity *pAlly = m_World.Place(new CBaseEntity, 8);
  SENTENCEG_Init();

  EXPECT_EQ(EMIT_GROUPNAME_SUIT(p1->edict(), "HG_ALERT"), 42);
  ASSERT_EQ(m_Sound.m_Emitted.size(), 1u);
  EXPECT_FLOAT_EQ(m_Sound.m_Emitted[0].volume, 0.25f);
  EXPECT_EQ(m_Sound.m_Emitted[0].soundlevel, 75);
  const int pitch = m_Sound.m_Emitted[0].pitch;
  EXPECT_TRUE(pitch == 100 || (pitch >= 98 && pitch <= 104)) << pitch;

  // 0.1 hushed to 0.03: not above 0.05, so nothing plays.
  suitvolume.SetValue(0.1f);
  Speech_SetAllyTalkSemaphoreHolder(pAlly);
  EXPECT_EQ(EMIT_GROUPNAME_SUIT(p1->edict(), "HG_ALERT"), -1);
  // The speaker holding the semaphore itself is not hushed.
  Speech_SetAllyTalkSemaphoreHolder(p1);
  EXPECT_EQ(EMIT_GROUPID_SUIT(p1->edict(), 3), 42);
  EXPECT_FLOAT_EQ(m_Sound.m_Emitted.back().volume, 0.1f);
  suitvolume.SetValue(0.25f);
}

} // namespace
