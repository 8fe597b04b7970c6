// User commands on the wire: the layout bit by bit, what an unsent field
// keeps, the seed, a short buffer, and batches written and read back the way
// the client writes and the server reads them.
#include "usercmd_batch.h"
#include "usercmd/usercmd.h"

#include "basis1/bitbuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct Encoded {
  uint8_t bytes[64] = {};
  int bits = 0;
};

Encoded Encode(const CUserCmd &to, const CUserCmd &from) {
  Encoded out;
  bf_write buf(out.bytes, sizeof(out.bytes));
  WriteUsercmd(&buf, &to, &from);
  EXPECT_FALSE(buf.IsOverflowed());
  out.bits = buf.GetNumBitsWritten();
  return out;
}

CUserCmd Decode(const Encoded &in, const CUserCmd &from, bool *pOverflowed = nullptr) {
  bf_read buf(in.bytes, sizeof(in.bytes), in.bits);
  CUserCmd to;
  ReadUsercmd(&buf, &to, &from);
  if (pOverflowed)
    *pOverflowed = buf.IsOverflowed();
  else
    EXPECT_FALSE(buf.IsOverflowed());
  EXPECT_EQ(buf.GetNumBitsRead(), in.bits);
  return to;
}

// The sent fields and the seed; the two never-sent groups are checked apart.
void ExpectSameSentFields(const CUserCmd &a, const CUserCmd &b) {
  EXPECT_EQ(a.command_number, b.command_number);
  EXPECT_EQ(a.tick_count, b.tick_count);
  EXPECT_EQ(a.viewangles, b.viewangles);
  EXPECT_EQ(a.forwardmove, b.forwardmove);
  EXPECT_EQ(a.sidemove, b.sidemove);
  EXPECT_EQ(a.upmove, b.upmove);
  EXPECT_EQ(a.buttons, b.buttons);
  EXPECT_EQ(a.impulse, b.impulse);
  EXPECT_EQ(a.weaponselect, b.weaponselect);
  EXPECT_EQ(a.weaponsubtype, b.weaponsubtype);
  EXPECT_EQ(a.command_seed, b.command_seed);
  EXPECT_EQ(a.mousedx, b.mousedx);
  EXPECT_EQ(a.mousedy, b.mousedy);
}

CUserCmd Moving(int number) {
  CUserCmd cmd;
  cmd.command_number = number;
  cmd.tick_count = 100 + number;
  cmd.viewangles.Init(10.5f, -90.0f, 0.0f);
  cmd.forwardmove = 450.0f;
  cmd.buttons = 0x21;
  cmd.command_seed = UserCmdSeed(number);
  return cmd;
}

} // namespace

TEST(UserCmd, ANewCommandIsAllZeroAndACopyTakesEveryField) {
  CUserCmd cmd = Moving(7);
  cmd.predicted = true;
  cmd.headangles.Init(1, 2, 3);
  cmd.headoffset.Init(4, 5, 6);
  const CUserCmd copy(cmd);
  ExpectSameSentFields(copy, cmd);
  EXPECT_TRUE(copy.predicted);
  EXPECT_EQ(copy.headangles, cmd.headangles);
  EXPECT_EQ(copy.headoffset, cmd.headoffset);
  const CUserCmd &alias = cmd;
  cmd = alias;
  EXPECT_EQ(cmd.command_number, 7);

  const CUserCmd zero;
  ExpectSameSentFields(zero, CUserCmd(CUserCmd()));
  EXPECT_EQ(zero.command_number, 0);
  EXPECT_EQ(zero.viewangles, QAngle(0, 0, 0));
  EXPECT_FALSE(zero.predicted);
  EXPECT_EQ(zero.headoffset, Vector(0, 0, 0));
}

// The layout rebuilt field by field with the bit writer's primitives: a
// command changing every sent field, and one changing only its counters.
TEST(UserCmd, TheLayoutIsTheFieldsInOrderEachBehindAChangeBit) {
  CUserCmd from = Moving(41);
  CUserCmd to = from;
  to.command_number = 50; // not from + 1: sent
  to.tick_count = 7;
  to.viewangles.Init(1.0f, 2.0f, 3.0f);
  to.forwardmove = -1.0f;
  to.sidemove = 2.5f;
  to.upmove = 3.5f;
  to.buttons = int(0x80000001u);
  to.impulse = 201;
  to.weaponselect = 2047;
  to.weaponsubtype = 63;
  to.mousedx = -1;
  to.mousedy = 300;

  uint8_t expected[64] = {};
  bf_write want(expected, sizeof(expected));
  want.WriteOneBit(1), want.WriteUBitLong(50, 32);
  want.WriteOneBit(1), want.WriteUBitLong(7, 32);
  for (float f : {1.0f, 2.0f, 3.0f, -1.0f, 2.5f, 3.5f})
    want.WriteOneBit(1), want.WriteFloat(f);
  want.WriteOneBit(1), want.WriteUBitLong(0x80000001u, 32);
  want.WriteOneBit(1), want.WriteUBitLong(201, 8);
  want.WriteOneBit(1), want.WriteUBitLong(2047, 11), want.WriteOneBit(1), want.WriteUBitLong(63, 6);
  want.WriteOneBit(1), want.WriteUBitLong(0xffff, 16);
  want.WriteOneBit(1), want.WriteUBitLong(300, 16);

  const Encoded got = Encode(to, from);
  EXPECT_EQ(got.bits, 359) << "the largest command without head tracking";
  ASSERT_EQ(got.bits, want.GetNumBitsWritten());
  EXPECT_EQ(memcmp(got.bytes, expected, sizeof(expected)), 0);
  const CUserCmd back = Decode(got, from);
  to.command_seed = UserCmdSeed(50);
  ExpectSameSentFields(back, to);
  EXPECT_EQ(back.mousedx, -1);

  // Only the counters advanced by one: 13 zero bits, decoded to a copy.
  CUserCmd next = to;
  next.command_number = 51;
  next.tick_count = 8;
  next.command_seed = UserCmdSeed(51);
  const Encoded small = Encode(next, to);
  EXPECT_EQ(small.bits, 13);
  EXPECT_EQ(small.bytes[0] | small.bytes[1], 0);
  ExpectSameSentFields(Decode(small, to), next);
}

// What a field keeps when it is not sent, and what is not sent at all.
TEST(UserCmd, UnsentFieldsKeepThePreviousCommandsValues) {
  CUserCmd from = Moving(9);
  from.impulse = 101;
  from.weaponselect = 12;
  from.weaponsubtype = 3;
  const struct {
    const char *what;
    void (*change)(CUserCmd &);
    int bits;
    void (*check)(const CUserCmd &);
  } cases[] = {
      {"an impulse stays until a 0 is sent", [](CUserCmd &) {}, 13,
       [](const CUserCmd &c) { EXPECT_EQ(c.impulse, 101); }},
      {"no impulse after one is sent as 0", [](CUserCmd &c) { c.impulse = 0; }, 13 + 8,
       [](const CUserCmd &c) { EXPECT_EQ(c.impulse, 0); }},
      {"a sub-type alone is not sent", [](CUserCmd &c) { c.weaponsubtype = 5; }, 13,
       [](const CUserCmd &c) { EXPECT_EQ(c.weaponsubtype, 3); }},
      {"a sub-type behind a new weapon", [](CUserCmd &c) { c.weaponselect = 13, c.weaponsubtype = 5; },
       13 + 11 + 1 + 6,
       [](const CUserCmd &c) {
         EXPECT_EQ(c.weaponselect, 13);
         EXPECT_EQ(c.weaponsubtype, 5);
       }},
      {"a new weapon with the same sub-type", [](CUserCmd &c) { c.weaponselect = 0; }, 13 + 11 + 1,
       [](const CUserCmd &c) {
         EXPECT_EQ(c.weaponselect, 0);
         EXPECT_EQ(c.weaponsubtype, 3);
       }},
      {"-0 equals 0", [](CUserCmd &c) { c.sidemove = -0.0f; }, 13,
       [](const CUserCmd &c) { EXPECT_EQ(c.sidemove, 0.0f); }},
      {"a NaN always goes", [](CUserCmd &c) { c.upmove = std::numeric_limits<float>::quiet_NaN(); }, 13 + 32,
       [](const CUserCmd &c) { EXPECT_TRUE(std::isnan(c.upmove)); }},
      {"prediction and head tracking are never sent",
       [](CUserCmd &c) { c.predicted = true, c.headangles.Init(5, 5, 5), c.headoffset.Init(1, 1, 1); }, 13,
       [](const CUserCmd &c) {
         EXPECT_FALSE(c.predicted);
         EXPECT_EQ(c.headangles, QAngle(0, 0, 0));
         EXPECT_EQ(c.headoffset, Vector(0, 0, 0));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CUserCmd to = from;
    to.command_number = from.command_number + 1;
    to.tick_count = from.tick_count + 1;
    c.change(to);
    const Encoded enc = Encode(to, from);
    EXPECT_EQ(enc.bits, c.bits);
    const CUserCmd back = Decode(enc, from);
    EXPECT_EQ(back.command_number, 10);
    EXPECT_EQ(back.tick_count, 110);
    c.check(back);
  }
}

TEST(UserCmd, TheSeedDependsOnlyOnTheNumberAndIsNeverNegative) {
  CUserCmd a = Moving(0), b = Moving(0);
  b.command_number = 1000;
  a.command_number = 999;
  b.forwardmove = -200.0f; // other fields do not matter
  const CUserCmd decodedA = Decode(Encode(b, a), a);
  const CUserCmd decodedB = Decode(Encode(b, CUserCmd()), CUserCmd());
  EXPECT_EQ(decodedA.command_seed, decodedB.command_seed);
  EXPECT_EQ(decodedA.command_seed, UserCmdSeed(1000));
  // 0x7fffffff's digest word has its top bit set (0xedf71c10).
  EXPECT_EQ(UserCmdSeed(0x7fffffff), 0x6df71c10);
  for (int n : {0, 1, -1, 12345})
    EXPECT_GE(UserCmdSeed(n), 0) << n;
}

// A cut command reads the missing bits as zero and says so.
TEST(UserCmd, AShortBufferDecodesZerosAndOverflows) {
  CUserCmd to = Moving(5);
  to.mousedx = 77;
  Encoded enc = Encode(to, CUserCmd());
  const struct {
    const char *what;
    int keep;
  } cases[] = {{"nothing", 0}, {"inside the number", 10}, {"before the mouse", enc.bits - 17}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The reader runs dry at the end of its bytes.
    bf_read buf(enc.bytes, c.keep / 8);
    CUserCmd back;
    ReadUsercmd(&buf, &back, &to);
    EXPECT_TRUE(buf.IsOverflowed());
    EXPECT_EQ(back.mousedx, 77) << "a missing change bit reads as unchanged";
  }
  bf_read none(enc.bytes, 0);
  CUserCmd back;
  ReadUsercmd(&none, &back, &to);
  EXPECT_TRUE(none.IsOverflowed());
  EXPECT_EQ(back.command_number, 6) << "the counters still advance";
}

// A batch as the client sends one: oldest first, the first against an
// all-zero command, each later one against the one before it.
TEST(UserCmd, ABatchRoundTripsCommandByCommand) {
  std::vector<CUserCmd> sent;
  for (int i = 1; i <= 8; ++i) {
    CUserCmd cmd = Moving(i);
    cmd.viewangles.y += float(i) * 0.25f;
    cmd.impulse = i == 3 ? 100 : 0;
    cmd.weaponselect = i >= 5 ? 40 : 0;
    cmd.weaponsubtype = i >= 5 ? 2 : 0;
    cmd.mousedy = int16(-i);
    sent.push_back(cmd);
  }
  uint8_t data[512] = {};
  bf_write out(data, sizeof(data));
  WriteUsercmdBatch(out, sent);
  ASSERT_FALSE(out.IsOverflowed());

  bf_read in(data, sizeof(data), out.GetNumBitsWritten());
  CUserCmd prev;
  for (const CUserCmd &cmd : sent) {
    CUserCmd got;
    ReadUsercmd(&in, &got, &prev);
    ExpectSameSentFields(got, cmd);
    EXPECT_EQ(got.GetChecksum(), cmd.GetChecksum());
    prev = got;
  }
  EXPECT_FALSE(in.IsOverflowed());
  EXPECT_EQ(in.GetNumBitsLeft(), 0);
}

TEST(UserCmd, TheChecksumCoversTheSentFieldsAndTheSeedOnly) {
  const CUserCmd base = Moving(3);
  const uint32 sum = base.GetChecksum();
  EXPECT_EQ(sum, CUserCmd(base).GetChecksum());
  CUserCmd other = base;
  other.predicted = true;
  other.headangles.Init(9, 9, 9);
  EXPECT_EQ(other.GetChecksum(), sum);
  other = base;
  other.command_seed ^= 1;
  EXPECT_NE(other.GetChecksum(), sum);
  other = base;
  other.mousedy = 1;
  EXPECT_NE(other.GetChecksum(), sum);
  // 53 bytes of an all-zero command; computed independently.
  EXPECT_EQ(CUserCmd().GetChecksum(), 0x19af770eu);
}
