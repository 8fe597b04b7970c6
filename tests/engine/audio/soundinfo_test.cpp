// The sound record's delta coding (bit costs, stop records, round trips,
// damaged input), the sound-name prefix characters, sound blocking and the
// choreography latency.
#include "audio/snd_services.h"
#include "audio/soundchars.h"
#include "audio/soundinfo.h"

#include "basis1/bitbuf.h"
#include "basis1/convar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

extern ConVar snd_mixahead;
extern ConVar snd_delay_for_choreo_enabled;

namespace {

// The bits one record costs against base.
int DeltaBits(SoundInfo_t sound, const SoundInfo_t &base, float flMessageTime = 0.0f) {
  unsigned char data[256];
  bf_write buf(data, sizeof(data));
  sound.WriteDelta(base, buf, flMessageTime);
  return buf.GetNumBitsWritten();
}

// Against itself, a record costs the change bits, the two marks and the
// sequence's one bit: 4 + 2 + 1 + 5 + 3 + 1 = 16 bits.
constexpr int kUnchangedBits = 16;

TEST(SoundInfoDelta, EachFieldCostsItsWidth) {
  const SoundInfo_t base;
  struct Case {
    const char *name;
    void (*change)(SoundInfo_t &);
    int extraBits;
  } cases[] = {
      {"small entity", [](SoundInfo_t &s) { s.nEntityIndex = 31; }, 1 + 5},
      {"large entity", [](SoundInfo_t &s) { s.nEntityIndex = 32; }, 1 + 11},
      {"sound number", [](SoundInfo_t &s) { s.nSoundNum = 8191; }, 13},
      {"flags", [](SoundInfo_t &s) { s.nFlags = SND_SPAWNING; }, 13},
      {"channel", [](SoundInfo_t &s) { s.nChannel = 1; }, 3},
      {"sequence + 1", [](SoundInfo_t &s) { s.nSequenceNumber = 1; }, 1},
      {"sequence jump", [](SoundInfo_t &s) { s.nSequenceNumber = 1023; }, 1 + 10},
      {"volume", [](SoundInfo_t &s) { s.fVolume = 0.5f; }, 7},
      {"sound level", [](SoundInfo_t &s) { s.nSoundLevel = 140; }, 9},
      {"pitch", [](SoundInfo_t &s) { s.nPitch = 150; }, 8},
      {"special DSP", [](SoundInfo_t &s) { s.nSpecialDSP = 3; }, 6},
      {"delay", [](SoundInfo_t &s) { s.fDelay = 0.25f; }, 32},
      {"origin y", [](SoundInfo_t &s) { s.vOrigin.y = -64.0f; }, 12},
      {"speaker", [](SoundInfo_t &s) { s.nSpeakerEntity = 5; }, 12},
  };
  EXPECT_EQ(DeltaBits(base, base), kUnchangedBits);
  for (const Case &c : cases) {
    SoundInfo_t sound;
    c.change(sound);
    EXPECT_EQ(DeltaBits(sound, base), kUnchangedBits + c.extraBits) << c.name;
  }
}

TEST(SoundInfoDelta, ASequenceOneAboveTheBaseCostsTwoBitsAnEqualOneOne) {
  SoundInfo_t base;
  base.nSequenceNumber = 41;
  SoundInfo_t same = base, next = base, other = base;
  next.nSequenceNumber = 42;
  other.nSequenceNumber = 40;
  // Measured against the unchanged record: the sequence field alone.
  EXPECT_EQ(DeltaBits(same, base) - kUnchangedBits + 1, 1);
  EXPECT_EQ(DeltaBits(next, base) - kUnchangedBits + 1, 2);
  EXPECT_EQ(DeltaBits(other, base) - kUnchangedBits + 1, 12);
  EXPECT_EQ(NextSoundSequence(1022), 1023);
  EXPECT_EQ(NextSoundSequence(1023), 0);
}

TEST(SoundInfoDelta, AStopRecordEndsAfterItsMarksAndLeavesItsStopFormAsTheNextBase) {
  const SoundInfo_t defaults;
  SoundInfo_t stop;
  stop.nEntityIndex = 3;
  stop.nSoundNum = 12;
  stop.nFlags = SND_STOP;
  stop.nChannel = 2;
  stop.vOrigin.Init(100.0f, 0.0f, 0.0f);
  stop.nSequenceNumber = 9;

  unsigned char data[256];
  bf_write buf(data, sizeof(data));
  stop.WriteDelta(defaults, buf, 0.0f);
  EXPECT_EQ(buf.GetNumBitsWritten(), (1 + 1 + 5) + (1 + 13) + (1 + 13) + (1 + 3) + 2);

  // The written record became the base: volume 0, sound level 0, pitch 100,
  // speaker -1, no origin, no sequence.
  EXPECT_EQ(stop.fVolume, 0.0f);
  EXPECT_EQ(stop.nSoundLevel, 0);
  EXPECT_EQ(stop.nPitch, 100);
  EXPECT_EQ(stop.nSpeakerEntity, -1);
  EXPECT_EQ(stop.nSequenceNumber, 0);
  EXPECT_EQ(stop.vOrigin.x, 0.0f);

  // A following sound at volume 0, pitch 100, speaker -1 sends none of them.
  SoundInfo_t next = stop;
  next.nFlags = 0;
  const int nBits = DeltaBits(next, stop);
  EXPECT_EQ(nBits, kUnchangedBits + 13);

  // The reader ends the stop record at the same place and rebuilds the base.
  bf_read in(data, sizeof(data), buf.GetNumBitsWritten());
  SoundInfo_t read;
  read.ReadDelta(defaults, in);
  EXPECT_FALSE(in.IsOverflowed());
  EXPECT_EQ(in.GetNumBitsRead(), buf.GetNumBitsWritten());
  EXPECT_EQ(read.nFlags, SND_STOP);
  EXPECT_EQ(read.nEntityIndex, 3);
  EXPECT_EQ(read.nSpeakerEntity, -1);
  EXPECT_EQ(read.fVolume, 0.0f);
}

TEST(SoundInfoDelta, AMessageOfSoundsReadsBackAsWritten) {
  std::vector<SoundInfo_t> sounds(4);
  sounds[0].nEntityIndex = 1;
  sounds[0].nSoundNum = 7;
  sounds[0].fVolume = 1.0f;
  sounds[0].vOrigin.Init(-800.0f, 16.0f, 4088.0f);
  sounds[0].nSequenceNumber = 5;
  sounds[1] = sounds[0];
  sounds[1].nSequenceNumber = 6;
  sounds[1].nPitch = 255;
  sounds[1].nSpeakerEntity = -1;
  sounds[1].bIsSentence = true;
  sounds[2].nEntityIndex = 2047;
  sounds[2].nFlags = SND_STOP;
  sounds[3].nEntityIndex = 40;
  sounds[3].fDelay = -0.5f;
  sounds[3].nSoundLevel = 511;
  sounds[3].nSpeakerEntity = 2047;
  sounds[3].bIsAmbient = true;

  unsigned char data[512];
  bf_write buf(data, sizeof(data));
  SoundInfo_t base;
  std::vector<SoundInfo_t> written;
  for (SoundInfo_t sound : sounds) {
    sound.WriteDelta(base, buf, 0.0f);
    written.push_back(sound);
    base = sound;
  }
  ASSERT_FALSE(buf.IsOverflowed());

  bf_read in(data, sizeof(data), buf.GetNumBitsWritten());
  SoundInfo_t readBase;
  for (size_t i = 0; i < written.size(); ++i) {
    SoundInfo_t read;
    read.ReadDelta(readBase, in);
    const SoundInfo_t &w = written[i];
    EXPECT_EQ(read.nEntityIndex, w.nEntityIndex) << i;
    EXPECT_EQ(read.nSoundNum, w.nSoundNum) << i;
    EXPECT_EQ(read.nFlags, w.nFlags) << i;
    EXPECT_EQ(read.nSequenceNumber, w.nSequenceNumber) << i;
    EXPECT_EQ(read.nPitch, w.nPitch) << i;
    EXPECT_EQ(read.nSoundLevel, w.nSoundLevel) << i;
    EXPECT_EQ(read.nSpeakerEntity, w.nSpeakerEntity) << i;
    EXPECT_EQ(read.bIsSentence, w.bIsSentence) << i;
    EXPECT_EQ(read.bIsAmbient, w.bIsAmbient) << i;
    EXPECT_EQ(read.fDelay, w.fDelay) << i;
    EXPECT_EQ(read.fVolume, float(int(w.fVolume * 127.0f)) / 127.0f) << i;
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(read.vOrigin[axis], float(int(w.vOrigin[axis] / 8.0f) * 8)) << i;
    readBase = read;
  }
  EXPECT_FALSE(in.IsOverflowed());
  EXPECT_EQ(in.GetNumBitsRead(), buf.GetNumBitsWritten());
}

TEST(SoundInfoDelta, ARelativeDelayIsSentAgainstTheMessageTime) {
  SoundInfo_t sound;
  sound.nFlags = SND_DELAY;
  sound.fDelay = 0.5f;
  sound.fTickTime = 10.0f;
  unsigned char data[64];
  bf_write buf(data, sizeof(data));
  sound.WriteDelta(SoundInfo_t(), buf, 10.25f);
  bf_read in(data, sizeof(data), buf.GetNumBitsWritten());
  SoundInfo_t read;
  read.ReadDelta(SoundInfo_t(), in);
  EXPECT_FLOAT_EQ(read.fDelay, 0.25f);
}

TEST(SoundInfoDelta, DamagedInputEndsInTheOverflowFlag) {
  std::mt19937 random(25);
  for (int round = 0; round < 2000; ++round) {
    unsigned char data[16];
    for (unsigned char &byte : data)
      byte = static_cast<unsigned char>(random());
    const int nBits = int(random() % (sizeof(data) * 8));
    bf_read in(data, int(sizeof(data)), nBits);
    SoundInfo_t base, read;
    for (int i = 0; i < 4 && !in.IsOverflowed(); ++i) {
      read.ReadDelta(base, in);
      base = read;
    }
    EXPECT_GE(read.nEntityIndex, 0);
    EXPECT_LT(read.nEntityIndex, 2048);
  }
}

TEST(SoundChars, LeadingMarksAreTestedAndSkipped) {
  struct Case {
    const char *name;
    char mark;
    bool has;
    const char *rest;
  } cases[] = {
      {"!HG_ALERT1", '!', true, "HG_ALERT1"},
      {"*#weapons/shot.wav", '#', true, "weapons/shot.wav"},
      {"*#weapons/shot.wav", '!', false, "weapons/shot.wav"},
      {"ambient/wind!.wav", '!', false, "ambient/wind!.wav"},
      {")}^@<>?$(music.mp3", '$', true, "music.mp3"},
      {"", '!', false, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(TestSoundChar(c.name, c.mark), c.has) << c.name;
    EXPECT_STREQ(PSkipSoundChars(c.name), c.rest) << c.name;
  }
  EXPECT_EQ(PSkipSoundChars(nullptr), nullptr);
  EXPECT_FALSE(TestSoundChar(nullptr, '!'));
}

TEST(SoundServices, BlockingAndTheChoreographyLatency) {
  S_SetSoundBlocked(true);
  EXPECT_TRUE(S_IsSoundBlocked());
  S_SetSoundBlocked(false);
  EXPECT_FALSE(S_IsSoundBlocked());

  ChoreoSoundLatency_t &latency = ChoreoSoundLatency();
  latency = ChoreoSoundLatency_t{0.04f, 1000u, false};
  EXPECT_FLOAT_EQ(S_GetLatencyForChoreoSounds(1400u), 0.1f - 0.04f);
  EXPECT_FLOAT_EQ(S_GetLatencyForChoreoSounds(1500u), 0.1f - 0.04f); // not yet past 500 ms
  latency.m_bVoicePlaying = true;
  EXPECT_FLOAT_EQ(S_GetLatencyForChoreoSounds(5000u), 0.1f - 0.04f); // speech keeps it
  latency.m_bVoicePlaying = false;
  EXPECT_FLOAT_EQ(S_GetLatencyForChoreoSounds(1501u), 0.1f); // reset, mix-ahead alone
  EXPECT_EQ(latency.m_flDelay, 0.0f);

  latency.m_flDelay = 0.04f;
  snd_delay_for_choreo_enabled.SetValue(0);
  EXPECT_EQ(S_GetLatencyForChoreoSounds(1400u), snd_mixahead.GetFloat());
  snd_delay_for_choreo_enabled.SetValue(1);
  latency = ChoreoSoundLatency_t();
}

} // namespace
