// The texts and screen effects as bytes on the wire: each message's name,
// recipients, reliability and fields in order, the shake falloff and the
// fade's time units.
#include "player_world.h"

#include "recipients/recipientfilter.h"
#include "util/util_messages.h"

#include "mathlib/qangle.h"

#include <gtest/gtest.h>

namespace {

std::string ReadString(bf_read &reader) {
  char text[512];
  reader.ReadString(text, sizeof(text));
  return text;
}

TEST(UtilMessages, HudMessageGoesReliablyWithEveryField) {
  PlayerWorld world(4);
  world.AddPlayer(1);
  world.AddPlayer(3);
  HudMessageParameters params;
  params.channel = 0x105; // only the low byte goes
  params.x = 0.25f;
  params.y = 0.75f;
  params.r1 = 1, params.g1 = 2, params.b1 = 3, params.a1 = 4;
  params.r2 = 5, params.g2 = 6, params.b2 = 7, params.a2 = 8;
  params.effect = 2;
  params.fadeinTime = 0.5f, params.fadeoutTime = 1.5f, params.holdTime = 3, params.fxTime = 0.25f;
  UTIL_HudMessageAll(params, "hello");

  ASSERT_EQ(world.m_Engine.m_Sent.size(), 1u);
  const SentUserMessage &msg = world.m_Engine.m_Sent[0];
  EXPECT_EQ(msg.name, "HudMsg");
  EXPECT_EQ(msg.type, 6);
  EXPECT_TRUE(msg.reliable);
  EXPECT_EQ(msg.recipients, (std::vector<int>{1, 3}));
  bf_read reader = msg.Reader();
  EXPECT_EQ(reader.ReadByte(), 5);
  EXPECT_EQ(reader.ReadFloat(), 0.25f);
  EXPECT_EQ(reader.ReadFloat(), 0.75f);
  for (int expected = 1; expected <= 8; ++expected)
    EXPECT_EQ(reader.ReadByte(), expected);
  EXPECT_EQ(reader.ReadByte(), 2);
  for (float expected : {0.5f, 1.5f, 3.0f, 0.25f})
    EXPECT_EQ(reader.ReadFloat(), expected);
  EXPECT_EQ(ReadString(reader), "hello");
  EXPECT_EQ(msg.bytes.size(), size_t(1 + 8 + 8 + 1 + 16 + 6));
}

TEST(UtilMessages, PrintsAndChatFillMissingParametersWithEmptyStrings) {
  PlayerWorld world(4);
  CBasePlayer *p2 = world.AddPlayer(2);
  ClientPrint(nullptr, 3, "ignored");
  ClientPrint(p2, 3, "#Game_over", "a");
  CRecipientFilter filter;
  filter.AddRecipient(p2);
  UTIL_SayText2Filter(filter, p2, true, "#Chat", "x", nullptr, "z");
  UTIL_SayTextFilter(filter, "hi", nullptr, false);

  ASSERT_EQ(world.m_Engine.m_Sent.size(), 3u);
  const SentUserMessage &text = world.m_Engine.m_Sent[0];
  EXPECT_EQ(text.name, "TextMsg");
  EXPECT_TRUE(text.reliable);
  EXPECT_EQ(text.recipients, (std::vector<int>{2}));
  bf_read reader = text.Reader();
  EXPECT_EQ(reader.ReadByte(), 3);
  for (const char *expected : {"#Game_over", "a", "", "", ""})
    EXPECT_EQ(ReadString(reader), expected);

  const SentUserMessage &say2 = world.m_Engine.m_Sent[1];
  EXPECT_EQ(say2.name, "SayText2");
  EXPECT_FALSE(say2.reliable); // the caller's filter decides
  reader = say2.Reader();
  EXPECT_EQ(reader.ReadByte(), 2);
  EXPECT_EQ(reader.ReadByte(), 1);
  for (const char *expected : {"#Chat", "x", "", "z", ""})
    EXPECT_EQ(ReadString(reader), expected);

  const SentUserMessage &say = world.m_Engine.m_Sent[2];
  reader = say.Reader();
  EXPECT_EQ(reader.ReadByte(), 0); // no speaker
  EXPECT_EQ(ReadString(reader), "hi");
  EXPECT_EQ(reader.ReadByte(), 0);
}

TEST(UtilMessages, ShakeFallsOffWithDistanceAndStopsAtTheRadius) {
  PlayerWorld world(8);
  // World-space centres are the origins (the players have no box).
  world.AddPlayer(1, Vector(0, 0, 0));
  world.AddPlayer(2, Vector(50, 0, 0));
  world.AddPlayer(3, Vector(0, 100, 0));
  world.AddPlayer(4, Vector(0, 0, 200));
  world.AddPlayer(5, Vector(10, 0, 0))->RemoveFlag(FL_ONGROUND);
  UTIL_ScreenShake(Vector(0, 0, 0), 20, 40, 2, 100, SHAKE_START);

  struct Expected {
    int player;
    float amplitude;
  };
  const Expected expected[] = {{1, 16}, {2, 8}}; // 3 is at the radius: 0, not sent
  ASSERT_EQ(world.m_Engine.m_Sent.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const SentUserMessage &msg = world.m_Engine.m_Sent[i];
    EXPECT_EQ(msg.name, "Shake");
    EXPECT_TRUE(msg.reliable);
    EXPECT_EQ(msg.recipients, (std::vector<int>{expected[i].player}));
    ASSERT_EQ(msg.bytes.size(), 13u);
    bf_read reader = msg.Reader();
    EXPECT_EQ(reader.ReadByte(), SHAKE_START);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), expected[i].amplitude);
    EXPECT_EQ(reader.ReadFloat(), 40.0f);
    EXPECT_EQ(reader.ReadFloat(), 2.0f);
  }

  // A stop goes with amplitude 0 to everyone in range, airborne or not.
  world.m_Engine.m_Sent.clear();
  UTIL_ScreenShake(Vector(0, 0, 0), 0, 0, 0, 100, SHAKE_STOP);
  std::vector<int> stopped;
  for (const SentUserMessage &msg : world.m_Engine.m_Sent) {
    stopped.push_back(msg.recipients.at(0));
    bf_read reader = msg.Reader();
    EXPECT_EQ(reader.ReadByte(), SHAKE_STOP);
    EXPECT_EQ(reader.ReadFloat(), 0.0f);
  }
  EXPECT_EQ(stopped, (std::vector<int>{1, 2, 3, 5}));
}

TEST(UtilMessages, FadeTimesInFiveHundredTwelfthsClampedToSixteenBits) {
  struct Case {
    float seconds;
    uint16_t units;
  };
  const Case cases[] = {{0, 0}, {1, 512}, {0.5f, 256}, {200, 65535}, {-1, 0}, {127.99f, 65530}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seconds);
    ScreenFadeRecord fade;
    UTIL_ScreenFadeBuild(fade, color32{1, 2, 3, 4}, c.seconds, c.seconds, 0x11);
    EXPECT_EQ(fade.duration, c.units);
    EXPECT_EQ(fade.holdTime, c.units);
    EXPECT_EQ(fade.fadeFlags, 0x11);
  }
}

TEST(UtilMessages, FadeAndTiltPayloadsMatchTheirTableSizes) {
  PlayerWorld world(4);
  CBasePlayer *p1 = world.AddPlayer(1);
  world.AddPlayer(2);
  UTIL_ScreenFade(nullptr, color32{1, 2, 3, 4}, 1, 1, 0);
  UTIL_ScreenFadeAll(color32{10, 20, 30, 40}, 1, 2, 0x4);
  UTIL_ScreenTiltPlayer(p1, QAngle(1, 2, 3), 4, 5, SHAKE_START, true);

  ASSERT_EQ(world.m_Engine.m_Sent.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    const SentUserMessage &fade = world.m_Engine.m_Sent[size_t(i)];
    EXPECT_EQ(fade.name, "Fade");
    EXPECT_EQ(fade.recipients, (std::vector<int>{i + 1}));
    EXPECT_EQ(int(fade.bytes.size()), usermessages->GetUserMessageSize(fade.type));
    bf_read reader = fade.Reader();
    EXPECT_EQ(reader.ReadWord(), 512);
    EXPECT_EQ(reader.ReadWord(), 1024);
    EXPECT_EQ(reader.ReadWord(), 4);
    for (int expected : {10, 20, 30, 40})
      EXPECT_EQ(reader.ReadByte(), expected);
  }
  const SentUserMessage &tilt = world.m_Engine.m_Sent[2];
  EXPECT_EQ(tilt.name, "Tilt");
  EXPECT_EQ(int(tilt.bytes.size()), usermessages->GetUserMessageSize(tilt.type));
}

TEST(UtilMessages, PunchScalesWithDistanceFromThePoint) {
  PlayerWorld world(4);
  CBasePlayer *near = world.AddPlayer(1, Vector(25, 0, 0));
  CBasePlayer *far = world.AddPlayer(2, Vector(200, 0, 0));
  CBasePlayer *air = world.AddPlayer(3, Vector(0, 0, 0));
  air->RemoveFlag(FL_ONGROUND);
  UTIL_PunchViewsNearPoint(Vector(0, 0, 0), QAngle(8, 0, 4), 100, false);
  EXPECT_FLOAT_EQ(near->GetPunchAngle().x, 6);
  EXPECT_FLOAT_EQ(near->GetPunchAngle().z, 3);
  EXPECT_EQ(far->GetPunchAngle().x, 0);
  EXPECT_EQ(air->GetPunchAngle().x, 0);
  UTIL_PunchViewsNearPoint(Vector(0, 0, 0), QAngle(1, 0, 0), 0, true);
  EXPECT_FLOAT_EQ(far->GetPunchAngle().x, 1);
  EXPECT_FLOAT_EQ(air->GetPunchAngle().x, 1);
}

} // namespace
