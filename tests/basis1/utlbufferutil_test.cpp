// Typed serialisation: exact text forms, round trips in both modes, byte
// order, and reads of short, malformed and random input.
#include "basis1/utlbufferutil.h"

#include "basis1/utlbuffer.h"
#include "color.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector.h"
#include "mathlib/vector2d.h"
#include "mathlib/vector4d.h"
#include "mathlib/vmatrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace {

template <class T> std::string TextOf(const T &value) {
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(Serialize(buf, value));
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
}

template <class T> bool FromText(const char *text, T &value) {
  CUtlBuffer buf(text, int(strlen(text)), CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
  return Unserialize(buf, value);
}

template <class T> T RoundTrip(const T &value, int flags) {
  CUtlBuffer buf(0, 0, flags);
  EXPECT_TRUE(Serialize(buf, value));
  T back{};
  EXPECT_TRUE(Unserialize(buf, back));
  if (!buf.IsText())
    EXPECT_EQ(buf.GetBytesRemaining(), 0);
  return back;
}

VMatrix Counting() {
  VMatrix m;
  for (int i = 0; i < 16; ++i)
    m.Base()[i] = float(i) + 0.5f;
  return m;
}

TEST(UtlBufferUtilTest, FloatTextDropsTrailingZerosAndPoint) {
  struct Case {
    float value;
    const char *text;
  } const cases[] = {
      {0.5f, "0.5"},     {100.0f, "100"},   {2.0f, "2"},
      {1.5f, "1.5"},     {-0.25f, "-0.25"}, {0.0f, "0"},
      {1e-11f, "0"},     {10.0f, "10"},     {1e20f, "100000002004087734272"},
      {INFINITY, "inf"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TextOf(c.value), c.text);
  EXPECT_EQ(TextOf(Vector(1, 2.5f, -3)), "1 2.5 -3");
  EXPECT_EQ(TextOf(Vector2D(0.5f, 4)), "0.5 4");
  EXPECT_EQ(TextOf(Quaternion(0, 0, 0, 1)), "0 0 0 1");
}

TEST(UtlBufferUtilTest, IntegerBoolAndColourTextForms) {
  EXPECT_EQ(TextOf(-42), "-42");
  EXPECT_EQ(TextOf(true), "1");
  EXPECT_EQ(TextOf(false), "0");
  EXPECT_EQ(TextOf(Color(1, 2, 3, 255)), "1 2 3 255");

  bool b = false;
  EXPECT_TRUE(FromText(" 5", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(FromText("x", b));
  Color c;
  EXPECT_TRUE(FromText("10 20 30 256", c));
  EXPECT_EQ(c, Color(10, 20, 30, 0));
  EXPECT_FALSE(FromText("10 20 30", c)); // all four are required
}

TEST(UtlBufferUtilTest, MatrixTextIsFourIndentedLines) {
  VMatrix identity;
  identity.Identity();
  EXPECT_EQ(TextOf(identity), "\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n");

  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  buf.PutString("m\n");
  buf.PushTab();
  EXPECT_TRUE(Serialize(buf, identity));
  EXPECT_STREQ(buf.String(), "m\n\t\n\t1 0 0 0\n\t0 1 0 0\n\t0 0 1 0\n\t0 0 0 1\n");

  VMatrix m;
  EXPECT_TRUE(FromText("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", m));
  EXPECT_EQ(m[3][3], 16);
  EXPECT_FALSE(FromText("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", m));
}

TEST(UtlBufferUtilTest, TimeIsSecondsWithFourDecimals) {
  EXPECT_EQ(TextOf(TenthMsTime_t{12345}), "1.2345");
  EXPECT_EQ(TextOf(TenthMsTime_t{-5}), "-0.0005");
  EXPECT_EQ(RoundTrip(TenthMsTime_t{12345}, CUtlBuffer::TEXT_BUFFER).m_nTenthMs, 12345);

  struct Case {
    const char *text;
    bool ok;
    int count;
  } const cases[] = {
      {"1.2345", true, 12345},
      {"  1.23456", true, 12346},
      {"1.23454", true, 12345},
      {"214748.3647", true, INT_MAX},
      {"-214748.3648", true, INT_MIN},
      {"214748.3648", false, 0}, // just past the int range (about 59.65 hours)
      {"1e30", false, 0},
      {"nan", false, 0},
      {"abc", false, 0},
      {"", false, 0},
  };
  for (const Case &c : cases) {
    TenthMsTime_t t;
    EXPECT_EQ(FromText(c.text, t), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(t.m_nTenthMs, c.count) << c.text;
  }
}

TEST(UtlBufferUtilTest, ValuesRoundTripInBothModes) {
  VMatrix m = Counting();
  for (int flags : {0, int(CUtlBuffer::TEXT_BUFFER)}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(RoundTrip(true, flags), true);
    EXPECT_EQ(RoundTrip(INT_MIN, flags), INT_MIN);
    EXPECT_EQ(RoundTrip(0.125f, flags), 0.125f);
    EXPECT_EQ(RoundTrip(Vector2D(1, -2), flags), Vector2D(1, -2));
    EXPECT_EQ(RoundTrip(Vector(1, 2, 3), flags), Vector(1, 2, 3));
    EXPECT_EQ(RoundTrip(Vector4D(1, 2, 3, 4), flags), Vector4D(1, 2, 3, 4));
    EXPECT_EQ(RoundTrip(Quaternion(0, 0.6f, 0, 0.8f), flags), Quaternion(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(RoundTrip(m, flags), m);
    EXPECT_EQ(RoundTrip(Color(9, 8, 7, 6), flags), Color(9, 8, 7, 6));
    EXPECT_EQ(RoundTrip(TenthMsTime_t{-7}, flags), TenthMsTime_t{-7});
  }
}

TEST(UtlBufferUtilTest, QuaternionsAreNormalisedWhenRead) {
  Quaternion q;
  EXPECT_TRUE(FromText("0 0 0 2", q));
  EXPECT_EQ(q, Quaternion(0, 0, 0, 1));

  CUtlBuffer buf;
  Serialize(buf, Vector4D(0, 3, 0, 4));
  EXPECT_TRUE(Unserialize(buf, q));
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
}

TEST(UtlBufferUtilTest, BinaryNumbersFollowTheByteSwapButTheMatrixDoesNot) {
  CUtlBuffer buf;
  buf.SetBigEndian(true);
  Serialize(buf, 0x01020304);
  Serialize(buf, TenthMsTime_t{0x0A0B0C0D});
  const VMatrix m = Counting();
  Serialize(buf, m);
  const unsigned char *bytes = static_cast<const unsigned char *>(buf.Base());
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[3], 0x04);
  EXPECT_EQ(bytes[4], 0x0A);
  EXPECT_EQ(memcmp(bytes + 8, m.Base(), 64), 0);
  EXPECT_EQ(buf.TellPut(), 8 + 64);

  int i = 0;
  TenthMsTime_t t;
  VMatrix back;
  EXPECT_TRUE(Unserialize(buf, i) && Unserialize(buf, t) && Unserialize(buf, back));
  EXPECT_EQ(i, 0x01020304);
  EXPECT_EQ(t.m_nTenthMs, 0x0A0B0C0D);
  EXPECT_EQ(back, m);
}

template <class T> bool ReadsFrom(const void *pData, int size) {
  CUtlBuffer buf(pData, size, CUtlBuffer::READ_ONLY);
  T value{};
  return Unserialize(buf, value);
}

TEST(UtlBufferUtilTest, ShortBinaryInputFails) {
  const unsigned char three[3] = {1, 2, 3};
  EXPECT_FALSE(ReadsFrom<bool>(three, 0));
  EXPECT_FALSE(ReadsFrom<int>(three, 3));
  EXPECT_FALSE(ReadsFrom<float>(three, 3));
  EXPECT_FALSE(ReadsFrom<Color>(three, 3));
  EXPECT_FALSE(ReadsFrom<Vector>(three, 3));
  EXPECT_FALSE(ReadsFrom<VMatrix>(three, 3));
  EXPECT_FALSE(ReadsFrom<TenthMsTime_t>(three, 3));
}

// Every reader over random and cut input, in both modes: no crash, no read
// outside the data (ASan), and a clear true or false.
TEST(UtlBufferUtilTest, RandomInputIsReadSafely) {
  std::mt19937 rng(99);
  const char alphabet[] = "0123456789 .-+eE\n\tnaif,x";
  for (int round = 0; round < 3000; ++round) {
    const bool text = round % 2 == 0;
    std::string bytes(rng() % 80, '\0');
    for (char &ch : bytes)
      ch = text ? alphabet[rng() % (sizeof(alphabet) - 1)] : char(rng());
    CUtlBuffer buf(bytes.data(), int(bytes.size()),
                   CUtlBuffer::READ_ONLY | (text ? CUtlBuffer::TEXT_BUFFER : 0));
    bool b;
    int i;
    float f;
    Vector2D v2;
    Vector v3;
    Vector4D v4;
    Quaternion q;
    VMatrix m;
    Color c;
    TenthMsTime_t t;
    // Stop at the first failure, as a file reader would.
    (void)(Unserialize(buf, b) && Unserialize(buf, i) && Unserialize(buf, f) && Unserialize(buf, v2) &&
           Unserialize(buf, v3) && Unserialize(buf, v4) && Unserialize(buf, q) && Unserialize(buf, m) &&
           Unserialize(buf, c) && Unserialize(buf, t));
  }
}

} // namespace
