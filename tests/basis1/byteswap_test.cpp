// The byte swapper: values, arrays and described structures.
#include "basis1/byteswap.h"

#include "datamap.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ByteswapTest, DefaultsToMachineOrderAndFollowsTarget) {
  CByteswap swapper;
  EXPECT_FALSE(swapper.IsSwappingBytes());
  EXPECT_EQ(swapper.IsTargetBigEndian(), CByteswap::IsMachineBigEndian());

  swapper.SetTargetBigEndian(!CByteswap::IsMachineBigEndian());
  EXPECT_TRUE(swapper.IsSwappingBytes());
  swapper.ActivateByteSwapping(false);
  EXPECT_FALSE(swapper.IsSwappingBytes());
  EXPECT_NE(swapper.IsTargetBigEndian(), CByteswap::IsMachineBigEndian());
}

TEST(ByteswapTest, SwapsValuesAndUnalignedArraysInPlace) {
  EXPECT_EQ(CByteswap::SwapValue<uint16>(0x1234), 0x3412);
  EXPECT_EQ(CByteswap::SwapValue<uint32>(0x12345678u), 0x78563412u);
  EXPECT_EQ(CByteswap::SwapValue<uint64>(0x0102030405060708ull), 0x0807060504030201ull);

  CByteswap swapper;
  swapper.ActivateByteSwapping(true);
  unsigned char raw[9] = {0xEE, 1, 2, 3, 4, 5, 6, 7, 8};
  swapper.SwapBufferToTargetEndian(raw + 1, raw + 1, 2, 4); // odd address, in place
  const unsigned char want[9] = {0xEE, 4, 3, 2, 1, 8, 7, 6, 5};
  EXPECT_EQ(memcmp(raw, want, sizeof(raw)), 0);
}

// A record with every kind of field the swapper knows, a base class and an
// embedded array, plus fields it must leave alone.
struct Inner {
  int16 s;
  unsigned char pad[2];
  float f;
};
struct Base {
  int32 baseInt;
};
struct Record {
  Base base; // first, as a base class would lie
  float flt[2];
  float vec[3];
  float quat[4];
  int16 shorts[2];
  bool flag;
  char text[3];
  unsigned char color[4];
  Inner inner[2];
  float pair[2];
  int64 big;
  int32 untouched; // described with a type the swapper skips
};

typedescription_t g_InnerFields[] = {
    {FIELD_SHORT, "s", offsetof(Inner, s), 1, 0, nullptr, nullptr, nullptr, nullptr, 2},
    {FIELD_FLOAT, "f", offsetof(Inner, f), 1, 0, nullptr, nullptr, nullptr, nullptr, 4},
};
datamap_t g_InnerMap = {g_InnerFields, 2, "Inner", nullptr};

typedescription_t g_BaseFields[] = {
    {FIELD_INTEGER, "baseInt", offsetof(Base, baseInt), 1, 0, nullptr, nullptr, nullptr, nullptr, 4},
};
datamap_t g_BaseMap = {g_BaseFields, 1, "Base", nullptr};

#define FIELD(type, name, count, bytes)                                                                      \
  typedescription_t {                                                                                        \
    fieldtype_t(type), #name, int(offsetof(Record, name)), count, 0, nullptr, nullptr, nullptr, nullptr,     \
        bytes                                                                                                \
  }
typedescription_t g_RecordFields[] = {
    FIELD(FIELD_FLOAT, flt, 2, 8),
    FIELD(FIELD_VECTOR, vec, 1, 12),
    FIELD(FIELD_QUATERNION, quat, 1, 16),
    FIELD(FIELD_SHORT, shorts, 2, 4),
    FIELD(FIELD_BOOLEAN, flag, 1, 1),
    FIELD(FIELD_CHARACTER, text, 3, 3),
    FIELD(FIELD_COLOR32, color, 1, 4),
    typedescription_t{FIELD_EMBEDDED, "inner", int(offsetof(Record, inner)), 2, 0, nullptr, nullptr, nullptr,
                      &g_InnerMap, int(sizeof(Inner))},
    FIELD(28, pair, 1, 8),
    FIELD(29, big, 1, 8),
    FIELD(FIELD_EHANDLE, untouched, 1, 4),
};
#undef FIELD
datamap_t g_RecordMap = {g_RecordFields, int(ARRAYSIZE(g_RecordFields)), "Record", &g_BaseMap};

// Fills every byte of the record with its own offset, so any copy, swap or
// skip shows in the bytes.
Record NumberedRecord() {
  Record r;
  auto *bytes = reinterpret_cast<unsigned char *>(&r);
  for (size_t i = 0; i < sizeof(r); ++i)
    bytes[i] = static_cast<unsigned char>(i + 1);
  return r;
}

// Byte ranges of every described field with the width of its values
// (1 = copied as bytes).
struct Span {
  size_t offset, length, width;
};
const Span g_Described[] = {
    {offsetof(Record, base), 4, 4},
    {offsetof(Record, flt), 8, 4},
    {offsetof(Record, vec), 12, 4},
    {offsetof(Record, quat), 16, 4},
    {offsetof(Record, shorts), 4, 2},
    {offsetof(Record, flag), 1, 1},
    {offsetof(Record, text), 3, 1},
    {offsetof(Record, color), 4, 1},
    {offsetof(Record, inner) + offsetof(Inner, s), 2, 2},
    {offsetof(Record, inner) + offsetof(Inner, f), 4, 4},
    {offsetof(Record, inner) + sizeof(Inner) + offsetof(Inner, s), 2, 2},
    {offsetof(Record, inner) + sizeof(Inner) + offsetof(Inner, f), 4, 4},
    {offsetof(Record, pair), 8, 4},
    {offsetof(Record, big), 8, 8},
};

// The bytes the swapper should produce from `in` over an output that held
// `before`.
std::vector<unsigned char> Expected(const Record &in, bool swap, const Record &before) {
  auto *old = reinterpret_cast<const unsigned char *>(&before);
  std::vector<unsigned char> out(old, old + sizeof(Record));
  auto *src = reinterpret_cast<const unsigned char *>(&in);
  for (const Span &s : g_Described) {
    for (size_t v = 0; v < s.length; v += s.width)
      for (size_t b = 0; b < s.width; ++b)
        out[s.offset + v + b] = src[s.offset + v + (swap ? s.width - 1 - b : b)];
  }
  return out;
}

TEST(ByteswapTest, DataDescCopyLeavesUnlistedBytesAlone) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapping" : "copying");
    CByteswap swapper;
    swapper.ActivateByteSwapping(swap);
    const Record in = NumberedRecord();
    Record out;
    memset(&out, 0xCC, sizeof(out));
    const std::vector<unsigned char> want = Expected(in, swap, out);
    swapper.SwapDataDescFields(&out, &in, &g_RecordMap);

    EXPECT_EQ(memcmp(&out, want.data(), sizeof(out)), 0);
    EXPECT_EQ(out.untouched, int32(0xCCCCCCCC));
  }
}

TEST(ByteswapTest, DataDescInPlaceSwapRoundTrips) {
  CByteswap swapper;
  swapper.SetTargetBigEndian(true);
  swapper.ActivateByteSwapping(true);
  const Record original = NumberedRecord();
  Record r = original;
  swapper.SwapDataDescFields(&r, &r, &g_RecordMap);
  const std::vector<unsigned char> once = Expected(original, true, original);
  EXPECT_EQ(memcmp(&r, once.data(), sizeof(r)), 0);

  swapper.SwapDataDescFields(&r, &r, &g_RecordMap);
  EXPECT_EQ(memcmp(&r, &original, sizeof(r)), 0);
}

} // namespace
