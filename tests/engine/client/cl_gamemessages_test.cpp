// The local client state's game messages, fed as a server sends them to
// the client signed on to the fixture game libraries.
#include "engine/client/packet_entities_fixture.h"

#include "audio/sound.h"
#include "audio/soundinfo.h"
#include "client/cl_events.h"
#include "client/cl_main.h"
#include "client/cl_sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GameMessagesTest : public PacketEntitiesTest {
protected:
  void SetUp() override {
    PacketEntitiesTest::SetUp();
    CL_FireQueuedEvents(); // not fully signed on: drops what an earlier test left
  }
  void TearDown() override {
    CL_FireQueuedEvents();
    PacketEntitiesTest::TearDown();
  }
};

struct TempEntityCase {
  const char *name;
  int nEntries;      // the message's count; 0: one reliable event
  int nDelayByte;    // -1: no delay
  int nClassNumber;  // server class index + 1
  bool bAccepted;
  float flDelay;
  int nFlags;
};

TEST_F(GameMessagesTest, TemporaryEntitiesQueueOneRecordPerEvent) {
  const TempEntityCase cases[] = {
      {"count 0 is one reliable event", 0, -1, CLASS_LIGHT + 1, true, 0.0f, 2},
      {"delay byte 255 is 2.55 s", 1, 255, CLASS_BASE + 1, true, 2.55f, 0},
      {"class number 0 names no class", 1, -1, 0, false, 0.0f, 0},
  };
  for (const TempEntityCase &c : cases) {
    SCOPED_TRACE(c.name);
    CL_FireQueuedEvents();
    CClientState &cl = GetBaseLocalClient();
    FixtureServerEntity entity{};
    const EncodedFields fields = Encode(c.nClassNumber ? c.nClassNumber - 1 : 0, entity);
    unsigned char bytes[4096];
    bf_write out(bytes, sizeof(bytes));
    out.WriteOneBit(c.nDelayByte >= 0);
    if (c.nDelayByte >= 0)
      out.WriteUBitLong(unsigned(c.nDelayByte), 8);
    out.WriteOneBit(1);
    out.WriteUBitLong(unsigned(c.nClassNumber), cl.m_nServerClassBits);
    out.WriteBits(fields.bytes.data(), fields.bits);

    SVC_TempEntities msg;
    msg.m_nNumEntries = c.nEntries;
    msg.m_nLength = out.GetNumBitsWritten();
    msg.m_DataIn.StartReading(bytes, out.GetNumBytesWritten(), 0, msg.m_nLength);
    const float flBase = cl.GetTime() + ComputeInterpolationAmount(); // more than one player slot
    EXPECT_EQ(cl.ProcessTempEntities(&msg), c.bAccepted);
    if (!c.bAccepted) {
      EXPECT_EQ(CL_QueuedEventCount(), 0);
      continue;
    }
    ASSERT_EQ(CL_QueuedEventCount(), 1);
    const CQueuedEvent &event = CL_QueuedEvents()[0];
    EXPECT_EQ(event.m_nClassID, c.nClassNumber);
    EXPECT_EQ(event.m_nFlags, c.nFlags);
    EXPECT_NEAR(event.m_flFireDelay, flBase + c.flDelay, 1e-4);
    EXPECT_NE(event.m_pClientClass, nullptr);
  }
}

TEST_F(GameMessagesTest, FixAngleNormalisesAndAccumulatesRelativeYaw) {
  struct {
    bool bRelative;
    QAngle angle;
    QAngle local;
    float flSum;
  } const cases[] = {
      {false, QAngle(190.0f, 10.0f, 0.0f), QAngle(-170.0f, 10.0f, 0.0f), 0.0f},
      {true, QAngle(0.0f, 350.0f, 0.0f), QAngle(-170.0f, 10.0f, 0.0f), -10.0f},
      {true, QAngle(0.0f, 30.0f, 0.0f), QAngle(-170.0f, 10.0f, 0.0f), 20.0f},
  };
  CClientState &cl = GetBaseLocalClient();
  cl.m_flTickMessageTime = 1.5f;
  int nAdditions = 0;
  for (const auto &c : cases) {
    SVC_FixAngle msg;
    msg.m_bRelative = c.bRelative;
    msg.m_Angle = c.angle;
    EXPECT_TRUE(cl.ProcessFixAngle(&msg));
    EXPECT_FLOAT_EQ(cl.m_LocalViewAngles.x, c.local.x);
    EXPECT_FLOAT_EQ(cl.m_LocalViewAngles.y, c.local.y);
    EXPECT_FLOAT_EQ(cl.m_flAngleAdditionSum, c.flSum);
    nAdditions += c.bRelative;
    ASSERT_EQ(cl.m_AngleAdditions.Count(), nAdditions);
    if (c.bRelative) {
      EXPECT_FLOAT_EQ(cl.m_AngleAdditions.Tail().total, c.flSum);
      EXPECT_FLOAT_EQ(cl.m_AngleAdditions.Tail().starttime, 1.5f);
    }
  }
}

TEST_F(GameMessagesTest, UserMessagesTheLibraryRefusesStopThePacket) {
  unsigned char payload[600] = {42};
  struct {
    int nType;
    int nBytes;
    bool bAccepted;
  } const cases[] = {{2, 1, true}, {1, 1, false}, {3, 600, true}};
  for (const auto &c : cases) {
    SVC_UserMessage msg;
    msg.m_nMsgType = c.nType;
    msg.m_nLength = c.nBytes * 8;
    msg.m_DataIn.StartReading(payload, c.nBytes, 0, msg.m_nLength);
    EXPECT_EQ(GetBaseLocalClient().ProcessUserMessage(&msg), c.bAccepted);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"usermessage " + std::to_string(c.nType) + " 42"});
  }
}

TEST_F(GameMessagesTest, EntityMessageForAMissingEntityWaits) {
  unsigned char payload[300] = {7};
  SVC_EntityMessage msg;
  msg.m_nEntityIndex = 5;
  msg.m_nClassID = 1;
  msg.m_nLength = 300 * 8; // more than a queued copy holds
  msg.m_DataIn.StartReading(payload, sizeof(payload), 0, msg.m_nLength);
  CClientState &cl = GetBaseLocalClient();
  EXPECT_TRUE(cl.ProcessEntityMessage(&msg));
  EXPECT_EQ(cl.CountPendingEntityMessages(), 1);
  msg.m_nEntityIndex = MAX_EDICTS; // past the entity range: dropped
  EXPECT_TRUE(cl.ProcessEntityMessage(&msg));
  EXPECT_EQ(cl.CountPendingEntityMessages(), 1);
}

TEST_F(GameMessagesTest, CrosshairAngleReachesTheLibrary) {
  SVC_CrosshairAngle msg;
  msg.m_Angle = QAngle(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(GetBaseLocalClient().ProcessCrosshairAngle(&msg));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"crosshair 1 2 3"});
}

// Two sounds in a reliable message, as a server writes them.
struct SoundMessage {
  unsigned char bytes[256] = {};
  SVC_Sounds msg;
  SoundMessage(int nSoundsWritten, int nSoundsAnnounced, int nLengthDelta) {
    bf_write out(bytes, sizeof(bytes));
    SoundInfo_t previous, sound;
    for (int i = 0; i < nSoundsWritten; ++i) {
      sound.nSoundNum = 3 + i;
      sound.nEntityIndex = 7;
      sound.WriteDelta(previous, out, 0.0f);
      previous = sound;
    }
    msg.m_bReliableSound = true;
    msg.m_nNumSounds = nSoundsAnnounced;
    msg.m_nLength = out.GetNumBitsWritten() + nLengthDelta;
    msg.m_DataIn.StartReading(bytes, sizeof(bytes), 0, out.GetNumBitsWritten());
  }
};

TEST_F(GameMessagesTest, SoundsAreQueuedWithTheReliableSequenceUntilThePacketEnds) {
  CClientState &cl = GetBaseLocalClient();
  cl.m_nReliableSoundSequence = 5;
  SoundMessage two(2, 2, 0);
  EXPECT_TRUE(cl.ProcessSounds(&two.msg));
  ASSERT_EQ(CL_QueuedSoundCount(), 2);
  EXPECT_EQ(CL_QueuedSound(0).nSequenceNumber, 6);
  EXPECT_EQ(CL_QueuedSound(0).nSoundNum, 3);
  EXPECT_EQ(CL_QueuedSound(1).nSequenceNumber, 7);
  EXPECT_EQ(CL_QueuedSound(1).nSoundNum, 4);
  cl.m_nReliableSoundSequence = 1023;
  SoundMessage wrapping(1, 1, 0);
  EXPECT_TRUE(cl.ProcessSounds(&wrapping.msg));
  EXPECT_EQ(cl.m_nReliableSoundSequence, 0);
  cl.PacketEnd();
  EXPECT_EQ(CL_QueuedSoundCount(), 0);

  struct {
    const char *name;
    int nWritten, nAnnounced, nLengthDelta;
  } const damaged[] = {{"length longer than the records", 2, 2, 5}, {"more records announced", 1, 3, 0}};
  for (const auto &c : damaged) {
    SCOPED_TRACE(c.name);
    SoundMessage m(c.nWritten, c.nAnnounced, c.nLengthDelta);
    EXPECT_FALSE(cl.ProcessSounds(&m.msg));
    cl.PacketEnd();
  }
}

TEST(ReceivedSounds, PlayInSequenceOrderKeepingArrivalOrderOfEqualOnes) {
  const int sequences[] = {5, 1, 5, 3};
  for (int i = 0; i < 4; ++i) {
    SoundInfo_t sound;
    sound.nSequenceNumber = sequences[i];
    sound.nEntityIndex = i;
    CL_QueueReceivedSound(sound);
  }
  ASSERT_EQ(CL_QueuedSoundCount(), 4);
  const int entities[] = {1, 3, 0, 2};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(CL_QueuedSound(i).nEntityIndex, entities[i]) << i;
  CL_PlayQueuedSounds();
  EXPECT_EQ(CL_QueuedSoundCount(), 0);
}

TEST(ReceivedSounds, DemoSkipStartsOnlyStaticAndSurvivingSounds) {
  struct {
    int nChannel, nFlags;
    bool bSkipping, bStarts;
  } const cases[] = {
      {6, 0, true, true},  {1, 0x4, true, true}, {1, 0, true, false},
      {1, 0, false, true}, {6, 0, false, true},
  };
  for (const auto &c : cases) {
    SoundInfo_t sound;
    sound.nChannel = c.nChannel;
    sound.nFlags = c.nFlags;
    EXPECT_EQ(CL_ShouldStartReceivedSound(sound, c.bSkipping), c.bStarts) << c.nChannel << " " << c.nFlags;
    EXPECT_EQ(CL_StartParamsOfReceivedSound(sound).staticsound, c.nChannel == 6);
  }
}

TEST(ReceivedSounds, OnlyShortMeaningfulDelaysPinTheStartTime) {
  struct {
    int nFlags;
    float flDelay;
    bool bPinned;
    float flStart;
  } const cases[] = {
      {0x10, 0.05f, true, 10.0f + 0.05f - 2 * 0.015f},
      {0x10, -0.05f, true, 10.0f - 0.05f - 2 * 0.015f},
      {0x10, 0.1f, false, 0.0f},
      {0, 0.05f, false, 0.0f},
  };
  for (const auto &c : cases) {
    SoundInfo_t sound;
    sound.nFlags = c.nFlags;
    sound.fDelay = c.flDelay;
    float flStart = 0.0f;
    EXPECT_EQ(CL_ReceivedSoundStartTime(sound, 10.0f, 3, 0.015f, &flStart), c.bPinned);
    if (c.bPinned)
      EXPECT_NEAR(flStart, c.flStart, 1e-5);
  }
}

TEST(ClientStartup, RegistryRateIsClampedAndEmptyLeavesItAlone) {
  struct {
    const char *text;
    bool bSet;
    int nRate;
  } const cases[] = {{"500", true, 1000}, {"50000", true, 30000}, {"20000", true, 20000}, {"", false, 0}};
  for (const auto &c : cases) {
    int nRate = 0;
    EXPECT_EQ(CL_RateFromRegistryText(c.text, &nRate), c.bSet) << c.text;
    if (c.bSet)
      EXPECT_EQ(nRate, c.nRate) << c.text;
  }
}

TEST(ClientStartup, LanguageKeepsLettersAndDigits) {
  struct {
    const char *text;
    const char *language;
  } const cases[] = {{"en-GB", "enGB"}, {"  \n-- ", "unknown"}, {"", "unknown"}, {"german\r\n", "german"}};
  for (const auto &c : cases)
    EXPECT_EQ(CL_LanguageFromConfigText(c.text), c.language) << c.text;
  EXPECT_EQ(CL_LanguageFromConfigText(std::string(100, 'a').c_str()).size(), 63u);
}

} // namespace
