// The bit-stream encodings, bit for bit: variable-length integers, angles,
// the coordinate variants, normals and strings.
#include "basis1/bitbuf.h"
#include "mathlib/vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// What a write produced: its bits in stream order as '0'/'1' text.
struct Written {
  unsigned char buf[64] = {};
  int nBits = 0;
  std::string Bits() const {
    std::string s;
    for (int i = 0; i < nBits; ++i)
      s += ((buf[i >> 3] >> (i & 7)) & 1) ? '1' : '0';
    return s;
  }
  bf_read Reader() const { return bf_read(buf, (nBits + 7) / 8); }
};

Written Write(const std::function<void(bf_write &)> &fn) {
  Written out;
  bf_write w(out.buf, sizeof(out.buf));
  fn(w);
  EXPECT_FALSE(w.IsOverflowed());
  out.nBits = w.GetNumBitsWritten();
  return out;
}

// n bits of v, least significant first, as stream text.
std::string Field(uint32 v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += ((v >> i) & 1) ? '1' : '0';
  return s;
}

TEST(BitBufEncodingTest, UBitVarSizesAndRoundTrip) {
  const struct {
    uint32 value;
    int bits;
  } cases[] = {{0, 6},    {15, 6},    {16, 10},   {255, 10},       {256, 14},
               {300, 14}, {4095, 14}, {4096, 34}, {0xFFFFFFFF, 34}};
  for (const auto &c : cases) {
    const Written out = Write([&](bf_write &w) { w.WriteUBitVar(c.value); });
    EXPECT_EQ(out.nBits, c.bits) << c.value;
    bf_read r = out.Reader();
    EXPECT_EQ(r.ReadUBitVar(), c.value);
  }
  // 300: low nibble 12, selector 2, then 18 in 8 bits.
  const Written out = Write([](bf_write &w) { w.WriteUBitVar(300); });
  bf_read r = out.Reader();
  EXPECT_EQ(r.ReadUBitLong(14), 0x4ACu);
}

TEST(BitBufEncodingTest, BitCoord) {
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoord(0.0f); }).Bits(), "00");
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoord(-0.01f); }).Bits(), "00");
  // Flags 1 1, sign 0, integer - 1 = 0 in 14 bits, fraction 16 in 5 bits.
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoord(1.5f); }).Bits(), "110" + Field(0, 14) + Field(16, 5));

  for (float f : {0.0f, 1.5f, -1.03125f, 0.03125f, -0.5f, 7.0f, -16384.96875f, 16384.0f, 1234.5625f}) {
    const Written out = Write([&](bf_write &w) { w.WriteBitCoord(f); });
    bf_read r = out.Reader();
    EXPECT_EQ(r.ReadBitCoord(), f);
  }
  // Below the resolution the value is dropped, the sign with it.
  const Written tiny = Write([](bf_write &w) { w.WriteBitCoord(-0.03f); });
  EXPECT_EQ(tiny.Bits(), "00");
}

TEST(BitBufEncodingTest, BitCoordMP) {
  // 3000.5 does not fit the short form: in-bounds 0, 14 integer bits.
  const Written big = Write([](bf_write &w) { w.WriteBitCoordMP(3000.5f, BITCOORD_FULL); });
  EXPECT_EQ(big.Bits(), "010" + Field(2999, 14) + Field(16, 5));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoordMP(-0.5f, BITCOORD_INTEGRAL); }).Bits(), "10");
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoordMP(-0.5f, BITCOORD_FULL); }).Bits(), "101" + Field(16, 5));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCoordMP(-5.75f, BITCOORD_LOWPRECISION); }).Bits(),
            "111" + Field(4, 11) + Field(6, 3));

  const struct {
    float in;
    BitCoordKind kind;
    float out;
  } cases[] = {
      {3000.5f, BITCOORD_FULL, 3000.5f},
      {-2047.96875f, BITCOORD_FULL, -2047.96875f},
      {-0.5f, BITCOORD_INTEGRAL, 0.0f},
      {-2048.9f, BITCOORD_INTEGRAL, -2048.0f},
      {12.3f, BITCOORD_LOWPRECISION, 12.25f},
      {-0.1f, BITCOORD_LOWPRECISION, 0.0f},
      {0.0f, BITCOORD_FULL, 0.0f},
      {-16000.125f, BITCOORD_LOWPRECISION, -16000.125f},
  };
  for (const auto &c : cases) {
    const Written out = Write([&](bf_write &w) { w.WriteBitCoordMP(c.in, c.kind); });
    bf_read r = out.Reader();
    EXPECT_EQ(r.ReadBitCoordMP(c.kind), c.out) << c.in << " kind " << c.kind;
    EXPECT_EQ(r.GetNumBitsRead(), out.nBits);
  }
}

TEST(BitBufEncodingTest, BitCellCoord) {
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCellCoord(5.5f, 6, BITCOORD_FULL); }).Bits(),
            Field(5, 6) + Field(16, 5));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCellCoord(5.5f, 6, BITCOORD_LOWPRECISION); }).Bits(),
            Field(5, 6) + Field(4, 3));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitCellCoord(5.5f, 6, BITCOORD_INTEGRAL); }).Bits(), Field(5, 6));
  for (BitCoordKind kind : {BITCOORD_FULL, BITCOORD_LOWPRECISION, BITCOORD_INTEGRAL}) {
    const Written out = Write([&](bf_write &w) { w.WriteBitCellCoord(63.875f, 6, kind); });
    bf_read r = out.Reader();
    EXPECT_EQ(r.ReadBitCellCoord(6, kind), kind == BITCOORD_INTEGRAL ? 63.0f : 63.875f);
  }
}

TEST(BitBufEncodingTest, BitAngle) {
  const Written out = Write([](bf_write &w) { w.WriteBitAngle(-90.0f, 8); });
  EXPECT_EQ(out.Bits(), Field(192, 8));
  bf_read r = out.Reader();
  EXPECT_EQ(r.ReadBitAngle(8), 270.0f);

  const struct {
    float in;
    int bits;
    float out;
  } cases[] = {{0.0f, 8, 0.0f},     {360.0f, 8, 0.0f},  {45.0f, 3, 45.0f}, {359.0f, 1, 180.0f},
               {-720.0f, 16, 0.0f}, {90.0f, 32, 90.0f}, {10.0f, 4, 0.0f}};
  for (const auto &c : cases) {
    const Written o = Write([&](bf_write &w) { w.WriteBitAngle(c.in, c.bits); });
    EXPECT_EQ(o.nBits, c.bits);
    bf_read rr = o.Reader();
    EXPECT_EQ(rr.ReadBitAngle(c.bits), c.out) << c.in << " in " << c.bits << " bits";
  }
}

TEST(BitBufEncodingTest, BitVec3Coord) {
  const std::string coord15 = "110" + Field(0, 14) + Field(16, 5);
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitVec3Coord(Vector(1.5f, 0.0f, -0.01f)); }).Bits(),
            "100" + coord15);
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitVec3Coord(Vector(0.0f, 0.0f, 1.5f)); }).Bits(),
            "001" + coord15);
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitVec3Coord(Vector(0.0f, 0.02f, 0.0f)); }).Bits(), "000");

  const Vector v(-0.03125f, 4000.25f, 0.03125f);
  const Written out = Write([&](bf_write &w) { w.WriteBitVec3Coord(v); });
  bf_read r = out.Reader();
  Vector back(9.0f, 9.0f, 9.0f);
  r.ReadBitVec3Coord(back);
  EXPECT_EQ(back, v);
  const Written zeros = Write([](bf_write &w) { w.WriteBitVec3Coord(Vector(0.0f, 0.0f, 0.0f)); });
  bf_read rz = zeros.Reader();
  rz.ReadBitVec3Coord(back);
  EXPECT_EQ(back, Vector(0.0f, 0.0f, 0.0f));
}

TEST(BitBufEncodingTest, BitNormal) {
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitNormal(1.0f); }).Bits(), "0" + Field(2047, 11));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitNormal(-1.0f); }).Bits(), "1" + Field(2047, 11));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitNormal(1.5f); }).Bits(), "0" + Field(2047, 11));
  EXPECT_EQ(Write([](bf_write &w) { w.WriteBitNormal(-0.0001f); }).Bits(), "0" + Field(0, 11));
  for (float f : {1.0f, -1.0f, 0.5f, -0.25f, 0.0f}) {
    const Written out = Write([&](bf_write &w) { w.WriteBitNormal(f); });
    bf_read r = out.Reader();
    EXPECT_NEAR(r.ReadBitNormal(), f, 1.0 / 2047);
  }
}

TEST(BitBufEncodingTest, Strings) {
  EXPECT_EQ(Write([](bf_write &w) { w.WriteString(nullptr); }).Bits(), Field(0, 8));

  const Written out = Write([](bf_write &w) {
    w.WriteOneBit(1); // unaligned
    w.WriteString("hello");
    w.WriteString("line one\nline two");
    w.WriteString("");
    w.WriteByte(0x5A);
  });
  bf_read r = out.Reader();
  r.ReadOneBit();
  char small[4];
  int nChars = -1;
  EXPECT_FALSE(r.ReadString(small, sizeof(small), false, &nChars));
  EXPECT_STREQ(small, "hel");
  EXPECT_EQ(nChars, 3);
  char line[64];
  EXPECT_TRUE(r.ReadString(line, sizeof(line), true));
  EXPECT_STREQ(line, "line one");
  bool bOverflow = true;
  char *pRest = r.ReadAndAllocateString(&bOverflow);
  EXPECT_STREQ(pRest, "line two");
  EXPECT_FALSE(bOverflow);
  delete[] pRest;
  EXPECT_TRUE(r.ReadString(line, sizeof(line)));
  EXPECT_STREQ(line, "");
  EXPECT_EQ(r.ReadByte(), 0x5A);
  EXPECT_FALSE(r.IsOverflowed());
}

TEST(BitBufEncodingTest, UnterminatedStringOverflows) {
  const unsigned char data[3] = {'a', 'b', 'c'};
  bf_read r(data, 3);
  bool bOverflow = false;
  char *p = r.ReadAndAllocateString(&bOverflow);
  EXPECT_STREQ(p, "abc");
  EXPECT_TRUE(bOverflow);
  delete[] p;
}

TEST(BitBufEncodingTest, LongStringsAreCutAt2047Characters) {
  std::vector<unsigned char> buf(4096);
  bf_write w(buf.data(), 4096);
  const std::string text(3000, 'x');
  w.WriteString(text.c_str());
  bf_read r(buf.data(), 4096);
  bool bOverflow = false;
  char *p = r.ReadAndAllocateString(&bOverflow);
  EXPECT_EQ(strlen(p), 2047u);
  EXPECT_TRUE(bOverflow);
  delete[] p;
  EXPECT_EQ(r.GetNumBitsRead(), 3001 * 8) << "the whole string is consumed";
}

} // namespace
