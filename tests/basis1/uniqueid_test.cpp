// Unique ids: the GUID byte order, text parsing and its failure cases.
#include "basis1/uniqueid.h"

#include "basis1/utlbuffer.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const char kText[] = "00112233-4455-6677-8899-aabbccddeeff";

bool IsZero(const UniqueId_t &id) {
  UniqueId_t zero;
  InvalidateUniqueId(&zero);
  return IsUniqueIdEqual(id, zero);
}

TEST(UniqueId, TextFillsTheGuidFieldsInGuidByteOrder) {
  UniqueId_t id;
  ASSERT_TRUE(UniqueIdFromString(&id, kText));
  EXPECT_EQ(id.Data1, 0x00112233u);
  EXPECT_EQ(id.Data2, 0x4455u);
  EXPECT_EQ(id.Data3, 0x6677u);
  const uint8 raw[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                         0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  EXPECT_EQ(memcmp(&id, raw, 16), 0);
}

TEST(UniqueId, CreatedIdsAreRandomVersionFourInGuidOrder) {
  UniqueId_t a, b;
  CreateUniqueId(&a);
  CreateUniqueId(&b);
  EXPECT_FALSE(IsUniqueIdEqual(a, b));
  EXPECT_FALSE(IsZero(a));
  // The version sits in the top nibble of Data3 and the variant in the top
  // bits of Data4[0] only when the fields are in the GUID order.
  EXPECT_EQ(a.Data3 >> 12, 4);
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);

  UniqueId_t copy;
  CopyUniqueId(a, &copy);
  EXPECT_TRUE(IsUniqueIdEqual(a, copy));
  InvalidateUniqueId(&copy);
  EXPECT_TRUE(IsZero(copy));
}

TEST(UniqueId, TextParsingTrimsBlanksAndHonoursTheLength) {
  UniqueId_t expected, id;
  ASSERT_TRUE(UniqueIdFromString(&expected, kText));
  const char *accepted[] = {"  00112233-4455-6677-8899-aabbccddeeff",
                            "\t\r\n00112233-4455-6677-8899-AABBCCDDEEFF \v\f\n"};
  for (const char *text : accepted) {
    EXPECT_TRUE(UniqueIdFromString(&id, text)) << text;
    EXPECT_TRUE(IsUniqueIdEqual(id, expected)) << text;
  }
  // A length cuts trailing garbage off; a length beyond the text stops at
  // its terminator.
  EXPECT_TRUE(UniqueIdFromString(&id, "00112233-4455-6677-8899-aabbccddeeffXYZ", 36));
  EXPECT_TRUE(IsUniqueIdEqual(id, expected));
  EXPECT_TRUE(UniqueIdFromString(&id, kText, 1000));
  EXPECT_TRUE(IsUniqueIdEqual(id, expected));
}

TEST(UniqueId, MalformedTextLeavesTheIdZero) {
  const char *rejected[] = {
      "",
      "   ",
      "00112233-4455-6677-8899-aabbccddeef",   // short
      "00112233-4455-6677-8899-aabbccddeeff0", // long
      "00112233-4455-6677-8899-aabbccddeefg",  // not hex
      "001122334-455-6677-8899-aabbccddeeff",  // dash misplaced
      "{00112233-4455-6677-8899-aabbccddeeff}",
      "00112233-4455-6677-8899 aabbccddeeff",
  };
  for (const char *text : rejected) {
    UniqueId_t id;
    CreateUniqueId(&id);
    EXPECT_FALSE(UniqueIdFromString(&id, text)) << text;
    EXPECT_TRUE(IsZero(id)) << text;
  }
  UniqueId_t id;
  CreateUniqueId(&id);
  EXPECT_FALSE(UniqueIdFromString(&id, nullptr));
  EXPECT_TRUE(IsZero(id));
  EXPECT_FALSE(UniqueIdFromString(&id, kText, 35));
}

TEST(UniqueId, SerializesAsTextOrRawBytes) {
  UniqueId_t id, back;
  ASSERT_TRUE(UniqueIdFromString(&id, kText));

  CUtlBuffer text(0, 0, CUtlBuffer::TEXT_BUFFER);
  ASSERT_TRUE(Serialize(text, id));
  EXPECT_STREQ(text.String(), kText);
  CreateUniqueId(&id);
  text.SeekPut(CUtlBuffer::SEEK_HEAD, 0);
  ASSERT_TRUE(Serialize(text, id));
  ASSERT_TRUE(UniqueIdFromString(&back, text.String()));
  EXPECT_TRUE(IsUniqueIdEqual(back, id));

  CUtlBuffer binary;
  ASSERT_TRUE(Serialize(binary, id));
  ASSERT_EQ(binary.TellPut(), 16);
  EXPECT_EQ(memcmp(binary.Base(), &id, 16), 0);

  // A full fixed buffer reports the failed put.
  uint8 small[8];
  CUtlBuffer full(small, sizeof(small), 0);
  EXPECT_FALSE(Serialize(full, id));
}

} // namespace
