// Property codecs: every type round-trips at its bounds with the specified
// bit costs.
#include "dt_test_util.h"

#include <climits>
#include <cmath>

namespace {

DVariant IntValue(int v) {
  DVariant d;
  d.m_Int = v;
  d.m_Type = DPT_Int;
  return d;
}
DVariant Int64Value(int64 v) {
  DVariant d;
  d.m_Int64 = v;
  d.m_Type = DPT_Int64;
  return d;
}
DVariant FloatValue(float f) { return DVariant(f); }

TEST(DtEncodeTest, IntegersRoundTripAtTheirBounds) {
  struct Case {
    SendProp prop;
    int value;
  } cases[] = {
      {DtProp(DPT_Int, "s5", 5), -3},
      {DtProp(DPT_Int, "s5", 5), -16},
      {DtProp(DPT_Int, "s5", 5), 15},
      {DtProp(DPT_Int, "s32", 32), INT_MIN},
      {DtProp(DPT_Int, "s32", 32), INT_MAX},
      {DtProp(DPT_Int, "u32", 32, SPROP_UNSIGNED), -1},
      {DtProp(DPT_Int, "u1", 1, SPROP_UNSIGNED), 1},
  };
  for (const Case &c : cases) {
    const EncodedValue enc = DtEncode(c.prop, IntValue(c.value));
    EXPECT_EQ(enc.bits, c.prop.m_nBits);
    EXPECT_EQ(DtDecode(c.prop, enc).m_Int, c.value) << c.prop.m_pVarName;
  }
  // -3 in 5 bits: the low four bits of -3 (1101), then the sign bit.
  EXPECT_EQ(DtEncode(DtProp(DPT_Int, "s5", 5), IntValue(-3)).bytes[0], 0x1D);
}

TEST(DtEncodeTest, Int64RoundTripsAtItsBounds) {
  struct Case {
    SendProp prop;
    int64 value;
  } cases[] = {
      {DtProp(DPT_Int64, "s64", 64), -1},
      {DtProp(DPT_Int64, "s64", 64), INT64_MAX},
      {DtProp(DPT_Int64, "s48", 48), -(int64(1) << 46)},
      {DtProp(DPT_Int64, "u64", 64, SPROP_UNSIGNED), int64(UINT64_MAX)},
      {DtProp(DPT_Int64, "u40", 40, SPROP_UNSIGNED), (int64(1) << 40) - 1},
  };
  for (const Case &c : cases) {
    const EncodedValue enc = DtEncode(c.prop, Int64Value(c.value));
    EXPECT_EQ(enc.bits, c.prop.m_nBits);
    EXPECT_EQ(DtDecode(c.prop, enc).m_Int64, c.value) << c.prop.m_pVarName;
  }
  // -1: sign 1, low word 1, high part 0.
  const EncodedValue enc = DtEncode(DtProp(DPT_Int64, "s64", 64), Int64Value(-1));
  EXPECT_EQ(enc.bytes[0], 0x03);
  EXPECT_EQ(enc.bytes[1] | enc.bytes[2] | enc.bytes[3] | enc.bytes[4] | enc.bytes[5], 0);
}

TEST(DtEncodeTest, FloatsTakeTheFormTheirFlagsSelect) {
  struct Case {
    SendProp prop;
    float value;
    int bits;
    float decoded;
  } cases[] = {
      {DtProp(DPT_Float, "coord", 0, SPROP_COORDINATE), 0.0f, 2, 0.0f},
      {DtProp(DPT_Float, "coord", 0, SPROP_COORDINATE), -0.01f, 2, 0.0f},
      {DtProp(DPT_Float, "coord", 0, SPROP_COORDINATE), -0.04f, 8, -1.0f / 32},
      {DtProp(DPT_Float, "coord", 0, SPROP_COORDINATE), 16383.96875f, 22, 16383.96875f},
      {DtProp(DPT_Float, "mp", 0, SPROP_COORDINATE_MP), 2047.5f, 19, 2047.5f},
      {DtProp(DPT_Float, "mp", 0, SPROP_COORDINATE_MP), -2048.0f, 22, -2048.0f},
      {DtProp(DPT_Float, "mplow", 0, SPROP_COORDINATE_MP_LOW), -1.125f, 17, -1.125f},
      {DtProp(DPT_Float, "mpint", 0, SPROP_COORDINATE_MP_INT), 0.5f, 2, 0.0f},
      {DtProp(DPT_Float, "mpint", 0, SPROP_COORDINATE_MP_INT), 3000.0f, 17, 3000.0f},
      {DtProp(DPT_Float, "raw", 0, SPROP_RAWBITS), -1.0e30f, 32, -1.0e30f},
      {DtProp(DPT_Float, "normal", 0, SPROP_UNIT_NORMAL), 1.5f, 12, 1.0f},
      {DtProp(DPT_Float, "normal", 0, SPROP_UNIT_NORMAL), -1.0f, 12, -1.0f},
      {DtProp(DPT_Float, "cell", 10, SPROP_CELLCOORD), 1023.96875f, 15, 1023.96875f},
      {DtProp(DPT_Float, "celllow", 10, SPROP_CELLCOORD_LOW), 5.125f, 13, 5.125f},
      {DtProp(DPT_Float, "cellint", 10, SPROP_CELLCOORD_INT), 7.9f, 10, 7.0f},
      {DtQuantised(8, 0, 1), 1.0f, 8, 1.0f},
      {DtQuantised(8, 0, 1), 2.0f, 8, 1.0f},
      {DtQuantised(8, -1, 1), -5.0f, 8, -1.0f},
      {DtQuantised(12, 0, 100), 50.0f, 12, 50.0f},
  };
  for (const Case &c : cases) {
    const EncodedValue enc = DtEncode(c.prop, FloatValue(c.value));
    EXPECT_EQ(enc.bits, c.bits) << c.prop.m_pVarName << " " << c.value;
    EXPECT_NEAR(DtDecode(c.prop, enc).m_Float, c.decoded, std::fabs(c.decoded) * 1e-3f + 1e-2f)
        << c.prop.m_pVarName << " " << c.value;
  }
  // The bounded coordinate's in-bounds bit clears at 2048.
  EXPECT_EQ(DtEncode(DtProp(DPT_Float, "mp", 0, SPROP_COORDINATE_MP), FloatValue(2047.0f)).bytes[0] & 1, 1);
  EXPECT_EQ(DtEncode(DtProp(DPT_Float, "mp", 0, SPROP_COORDINATE_MP), FloatValue(2048.0f)).bytes[0] & 1, 0);
}

TEST(DtEncodeTest, OutOfRangeQuantisedFloatsWarnUnlessOpen) {
  const SendProp closed = DtQuantised(4, 0, 1);
  const SendProp open = DtQuantised(4, 0, 1, SPROP_OPEN_HIGH);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(DtEncode(open, FloatValue(9.0f)).bytes[0], 0x0F);
  EXPECT_EQ(DtEncode(closed, FloatValue(1.0f)).bytes[0], 0x0F);
  std::string quiet = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
  EXPECT_EQ(quiet.find("Out-of-range"), std::string::npos);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(DtEncode(closed, FloatValue(9.0f)).bytes[0], 0x0F);
  std::string loud = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
  EXPECT_NE(loud.find("Out-of-range value (9.000000) in SendPropFloat 'f', clamping."), std::string::npos)
      << loud;
}

TEST(DtEncodeTest, VectorsRebuildUnitNormalZ) {
  SendProp normal = DtProp(DPT_Vector, "dir", 0, SPROP_UNIT_NORMAL);
  DVariant v;
  v.m_Type = DPT_Vector;
  v.m_Vector[0] = 0.6f;
  v.m_Vector[1] = 0.0f;
  v.m_Vector[2] = -0.8f;
  EncodedValue enc = DtEncode(normal, v);
  EXPECT_EQ(enc.bits, 25);
  DVariant out = DtDecode(normal, enc);
  EXPECT_NEAR(out.m_Vector[2], -0.8f, 1e-3f);
  // z = -0.0004 is above -1/2047: sign bit 0.
  v.m_Vector[2] = -0.0004f;
  enc = DtEncode(normal, v);
  EXPECT_EQ((enc.bytes[3] >> 0) & 1, 0);
  EXPECT_GT(DtDecode(normal, enc).m_Vector[2], 0.0f);

  SendProp xy = DtQuantised(8, -1, 1);
  xy.m_Type = DPT_VectorXY;
  v.m_Vector[0] = -1.0f;
  v.m_Vector[1] = 1.0f;
  enc = DtEncode(xy, v);
  EXPECT_EQ(enc.bits, 16);
  out = DtDecode(xy, enc);
  EXPECT_FLOAT_EQ(out.m_Vector[0], -1.0f);
  EXPECT_FLOAT_EQ(out.m_Vector[1], 1.0f);
}

TEST(DtEncodeTest, StringsAreCutTo511Bytes) {
  const std::string text(600, 'q');
  DVariant v;
  v.m_Type = DPT_String;
  v.m_pString = text.c_str();
  const SendProp prop = DtProp(DPT_String, "s");
  const EncodedValue enc = DtEncode(prop, v);
  EXPECT_EQ(enc.bits, 9 + 511 * 8);
  PropDecodeState state;
  bf_read in(enc.bytes.data(), int(enc.bytes.size()), enc.bits);
  state.m_pIn = &in;
  state.m_pProp = &prop;
  g_PropTypeCodecs[DPT_String].Decode(&state);
  EXPECT_EQ(std::string(state.m_RecvProxyData.m_Value.m_pString), std::string(511, 'q'));
  v.m_pString = "";
  EXPECT_EQ(DtEncode(prop, v).bits, 9);
}

int g_LengthProxyResult = 0;
int LengthProxy(const void *, int) { return g_LengthProxyResult; }

TEST(DtEncodeTest, ArraysSendAtMostTheirElementCount) {
  int32 values[4] = {1, 2, 3, 4};
  SendProp props[2] = {DtProp(DPT_Int, "elem", 8, SPROP_UNSIGNED), DtProp(DPT_Array, "arr")};
  props[0].m_ProxyFn = SendProxy_Int32ToInt32;
  props[1].m_nElements = 4;
  props[1].m_ElementStride = 4;
  props[1].m_pArrayProp = &props[0];
  props[1].m_ArrayLengthProxy = LengthProxy;
  g_LengthProxyResult = 10;
  DVariant unused;
  EncodedValue enc;
  enc.bytes.assign(64, 0);
  bf_write out(enc.bytes.data(), 64);
  g_PropTypeCodecs[DPT_Array].Encode(reinterpret_cast<const unsigned char *>(values), &unused, &props[1],
                                     &out, 1);
  enc.bits = out.GetNumBitsWritten();
  EXPECT_EQ(enc.bits, 3 + 4 * 8); // 4 needs 3 length bits
  bf_read in(enc.bytes.data(), 64, enc.bits);
  EXPECT_EQ(in.ReadUBitLong(3), 4u);

  EXPECT_EQ(NumBitsForCount(1), 1);
  EXPECT_EQ(NumBitsForCount(3), 2);
  EXPECT_EQ(NumBitsForCount(64), 7);
  EXPECT_EQ(NumBitsForCount(1023), 10);

  // A length beyond the element count (from a corrupt stream) stops the reader.
  uint8 bad[4] = {0x7, 0, 0, 0}; // 7 elements in 3 bits
  bf_read corrupt(bad, 4);
  g_PropTypeCodecs[DPT_Array].Skip(&props[1], &corrupt);
  EXPECT_TRUE(corrupt.IsOverflowed());
}

TEST(DtEncodeTest, DVariantText) {
  DVariant v;
  v.m_Type = SendPropType(9);
  EXPECT_STREQ(v.ToString(), "DVariant type 9 unknown");
  v.m_Type = DPT_String;
  v.m_pString = nullptr;
  EXPECT_STREQ(v.ToString(), "NULL");
  EXPECT_STREQ(DVariant().ToString(), "0.000");
  SendProp prop;
  EXPECT_EQ(prop.m_nElements, 1);
  EXPECT_EQ(prop.m_ElementStride, -1);
  EXPECT_EQ(prop.m_priority, 128);
  prop.m_Offset = 0x200000 | 12;
  EXPECT_EQ(prop.GetOffset(), 12);
}

} // namespace
