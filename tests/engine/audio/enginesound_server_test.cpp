// The engine sound interface served to the server library: the argument
// checks shared by every emit, the attenuation form of a sound level, the
// fixed results, and the refusal of what only a mixer can answer.
#include "ienginesound.h"

#include "basis1/interface.h"
#include "irecipientfilter.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class CNoRecipients final : public IRecipientFilter {
public:
  bool IsReliable() const override { return false; }
  bool IsInitMessage() const override { return false; }
  int GetRecipientCount() const override { return 0; }
  int GetRecipientIndex(int) const override { return -1; }
};

class EngineSoundServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSound = static_cast<IEngineSound *>(CreateInterfaceInternal("IEngineSoundServer003", nullptr));
    ASSERT_NE(m_pSound, nullptr);
  }

  static std::string Printed(const std::function<void()> &call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  }

  int Emit(float flVolume, int iSoundLevel, int iPitch) {
    return m_pSound->EmitSound(m_Filter, 1, 0, nullptr, 0, "door.wav", flVolume, iSoundLevel, 0, 0, iPitch,
                               nullptr, nullptr, nullptr, false, 0.0f, -1);
  }

  IEngineSound *m_pSound = nullptr;
  CNoRecipients m_Filter;
};

TEST_F(EngineSoundServerTest, EveryEmitChecksVolumeLevelAndPitch) {
  const struct {
    float flVolume;
    int iSoundLevel;
    int iPitch;
    const char *pWarning; // null: accepted
  } cases[] = {
      {1.0f, 511, 255, nullptr},
      {0.0f, 0, 0, nullptr},
      {1.0001f, 75, 100, "EmitSound: door.wav volume out of bounds = 1.000100\n"},
      {-0.0001f, 75, 100, "EmitSound: door.wav volume out of bounds = -0.000100\n"},
      {1.0f, 512, 100, "EmitSound: door.wav soundlevel out of bounds = 512\n"},
      {1.0f, -1, 100, "EmitSound: door.wav soundlevel out of bounds = -1\n"},
      {1.0f, 75, 256, "EmitSound: door.wav pitch out of bounds = 256\n"},
      {1.0f, 75, -1, "EmitSound: door.wav pitch out of bounds = -1\n"},
  };
  for (const auto &c : cases) {
    int result = 0;
    const std::string out = Printed([&] { result = Emit(c.flVolume, c.iSoundLevel, c.iPitch); });
    EXPECT_EQ(result, -1) << "the server never gives a guid";
    if (c.pWarning)
      EXPECT_NE(out.find(c.pWarning), std::string::npos) << out;
    else
      EXPECT_EQ(out.find("out of bounds"), std::string::npos) << out;
  }
}

TEST_F(EngineSoundServerTest, AttenuationBecomesASoundLevel) {
  const struct {
    float flAttenuation;
    const char *pWarning;
  } cases[] = {
      {0.0f, nullptr}, // level 0
      {0.8f, nullptr}, // 20 / 0.8 + 50 = 75
      {1.0f, nullptr}, // 70
      {0.01f, "EmitSound: door.wav soundlevel out of bounds = 2050\n"},
  };
  for (const auto &c : cases) {
    int result = 0;
    const std::string out = Printed([&] {
      result =
          m_pSound->EmitSoundWithAttenuation(m_Filter, 1, 0, nullptr, 0, "door.wav", 1.0f, c.flAttenuation, 0,
                                             0, 100, nullptr, nullptr, nullptr, false, 0.0f, -1);
    });
    EXPECT_EQ(result, -1);
    if (c.pWarning)
      EXPECT_NE(out.find(c.pWarning), std::string::npos) << out;
    else
      EXPECT_EQ(out.find("out of bounds"), std::string::npos) << out;
  }
}

TEST_F(EngineSoundServerTest, SentencesAndFixedAnswers) {
  EXPECT_EQ(m_pSound->EmitSentenceByIndex(m_Filter, 1, 0, -5, 1.0f, 75, 0, 0, 100, nullptr, nullptr, nullptr,
                                          false, 0.0f, -1),
            -5);
  EXPECT_TRUE(m_pSound->IsSoundPrecached("!HG_ALERT")) << "a sentence needs no precache";
  EXPECT_TRUE(m_pSound->PrecacheSound("!HG_ALERT", false, false));
  EXPECT_FALSE(m_pSound->IsSoundPrecached("door.wav")) << "no map: nothing precached";
  EXPECT_EQ(m_pSound->EmitAmbientSound("door.wav", 1.0f, 100, 0, 0.0f), 0);
  EXPECT_EQ(Printed([&] {
              m_pSound->StopAllSounds(true);
              m_pSound->BeginMoviePlayback();
              m_pSound->EndMoviePlayback();
            }),
            "");
}

TEST_F(EngineSoundServerTest, MixerQuestionsAreRefused) {
  float left = 7.0f, right = 7.0f;
  CUtlVector<ActiveSoundInfo> sounds;
  const struct {
    std::function<void(IEngineSound *)> call;
    const char *pWarning;
  } cases[] = {
      {[](IEngineSound *p) { EXPECT_FALSE(p->IsLoopingSound("x.wav")); },
       "Can't call IsLoopingSound from server\n"},
      {[](IEngineSound *p) { EXPECT_EQ(p->GetGuidForLastSoundEmitted(), 0); },
       "Can't call GetGuidForLastSoundEmitted from server\n"},
      {[](IEngineSound *p) { EXPECT_FALSE(p->IsSoundStillPlaying(3)); },
       "Can't call IsSoundStillPlaying from server\n"},
      {[](IEngineSound *p) { p->StopSoundByGuid(3, false); }, "Can't call StopSoundByGuid from server\n"},
      {[](IEngineSound *p) { p->SetVolumeByGuid(3, 0.5f); }, "Can't call SetVolumeByGuid from server\n"},
      {[&](IEngineSound *p) { p->GetActiveSounds(sounds); }, "Can't call GetActiveSounds from server\n"},
      {[&](IEngineSound *p) { EXPECT_FALSE(p->GetSoundChannelVolume("x.wav", left, right)); },
       "Can't call GetSoundChannelVolume from server\n"},
      {[](IEngineSound *p) { EXPECT_EQ(p->GetElapsedTimeByGuid(3), 0.0f); },
       "Can't call GetElapsedTimeByGuid from server\n"},
      {[&](IEngineSound *p) { p->SetPlayerDSP(m_Filter, 1, true); },
       "SetPlayerDSP:  fastReset only valid from client\n"},
  };
  for (const auto &c : cases) {
    const std::string out = Printed([&] { c.call(m_pSound); });
    EXPECT_NE(out.find(c.pWarning), std::string::npos) << out;
  }
  EXPECT_EQ(left, 7.0f);
  EXPECT_EQ(right, 7.0f);
  EXPECT_EQ(sounds.Count(), 0);
}

} // namespace
