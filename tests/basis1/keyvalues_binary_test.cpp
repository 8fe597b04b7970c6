// The binary form: exact bytes, round trips of every type, byte swapping
// and refusals.
#include "keyvalues_test_util.h"

#include "basis1/utlbuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const CUtlBuffer &buf) {
  const uint8_t *p = static_cast<const uint8_t *>(buf.Base());
  return std::vector<uint8_t>(p, p + buf.TellPut());
}

TEST(KeyValuesBinary, OneStringChildIsByteExact) {
  KeyValuesPtr kv(new KeyValues("root", "a", "b"));
  CUtlBuffer buf;
  ASSERT_TRUE(kv->GetFirstSubKey()->WriteAsBinary(buf));
  EXPECT_EQ(Bytes(buf), (std::vector<uint8_t>{0x01, 'a', 0x00, 'b', 0x00, 0x0B}));
}

TEST(KeyValuesBinary, EveryTypeHasItsLayout) {
  KeyValuesPtr kv(new KeyValues("r"));
  kv->SetInt("i", 0x01020304);
  kv->SetFloat("f", 1.0f);
  int dummy;
  kv->SetPtr("p", &dummy);
  kv->SetWString("w", u"hi");
  kv->SetColor("c", Color(1, 2, 3, 4));
  kv->SetUint64("u", 0x0102030405060708ull);
  kv->FindKey("e", true);
  CUtlBuffer buf;
  ASSERT_TRUE(kv->WriteAsBinary(buf));
  const std::vector<uint8_t> expected = {
      0x00, 'r', 0,                                       // a block...
      0x02, 'i', 0, 0x04, 0x03, 0x02, 0x01,               // int, little-endian
      0x03, 'f', 0, 0x00, 0x00, 0x80, 0x3F,               // float 1.0
      0x04, 'p', 0, 0x00, 0x00, 0x00, 0x00,               // a pointer is 4 zero bytes
      0x05, 'w', 0, 0x02, 0x00, 'h',  0,    'i', 0,       // count, then UTF-16 units
      0x06, 'c', 0, 1,    2,    3,    4,                  // red, green, blue, alpha
      0x07, 'u', 0, 8,    7,    6,    5,    4,   3, 2, 1, // 64-bit
      0x00, 'e', 0, 0x0B,                                 // an empty block
      0x0B,                                               // ...ends its children
      0x0B,                                               // and the top-level list ends
  };
  EXPECT_EQ(Bytes(buf), expected);

  KeyValuesPtr back(new KeyValues("x"));
  ASSERT_TRUE(back->ReadAsBinary(buf));
  EXPECT_STREQ(back->GetName(), "r");
  EXPECT_EQ(back->GetInt("i"), 0x01020304);
  EXPECT_FLOAT_EQ(back->GetFloat("f"), 1.0f);
  EXPECT_EQ(back->GetDataType("p"), KeyValues::TYPE_PTR);
  EXPECT_EQ(back->GetPtr("p", &dummy), nullptr); // read back as null
  EXPECT_EQ(std::u16string(back->GetWString("w")), u"hi");
  EXPECT_EQ(back->GetColor("c"), Color(1, 2, 3, 4));
  EXPECT_EQ(back->GetUint64("u"), 0x0102030405060708ull);
  // An empty block comes back empty.
  KeyValues *e = back->FindKey("e");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetDataType(), KeyValues::TYPE_NONE);
  EXPECT_EQ(e->GetFirstSubKey(), nullptr);
  EXPECT_EQ(e->GetNextKey(), nullptr);
}

// Writing what was read gives the same bytes again: a childless block does
// not gain an empty-named child (and a level) per round trip.
TEST(KeyValuesBinary, RewritingWhatWasReadIsStable) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0x00, 'e', 0, 0x0B, 0x0B},                                    // one empty block
      {0x00, 0, 0x0B, 0x0B},                                         // unnamed and empty
      {0x00, 'a', 0, 0x00, 'b', 0, 0x0B, 0x0B, 0x0B},                // empty block inside a block
      {0x00, 'a', 0, 0x0B, 0x01, 's', 0, 'v', 0, 0x00, 'c', 0, 0x0B, 0x0B}, // empty blocks among siblings
      {0x00, 'a', 0, 0x00, 0, 0x0B, 0x0B, 0x0B},                     // a real unnamed empty child stays
  };
  for (const std::vector<uint8_t> &bytes : cases) {
    std::vector<uint8_t> current = bytes;
    for (int trip = 0; trip < 3; ++trip) {
      CUtlBuffer in(current.data(), int(current.size()), CUtlBuffer::READ_ONLY);
      KeyValuesPtr kv(new KeyValues("x"));
      ASSERT_TRUE(kv->ReadAsBinary(in));
      EXPECT_EQ(in.GetBytesRemaining(), 0);
      CUtlBuffer out;
      ASSERT_TRUE(kv->WriteAsBinary(out));
      current = Bytes(out);
      EXPECT_EQ(current, bytes) << "trip " << trip;
    }
  }
}

TEST(KeyValuesBinary, SiblingsRoundTripAndReplaceTheOldTree) {
  KeyValuesPtr first(new KeyValues("one", "k", 1));
  KeyValues *second = new KeyValues("two");
  second->SetString("deep/er/est", "x");
  first->SetNextKey(second);
  CUtlBuffer buf;
  ASSERT_TRUE(first->WriteAsBinary(buf));

  KeyValuesPtr back(new KeyValues("old", "stale", "value"));
  back->SetNextKey(new KeyValues("stale sibling"));
  ASSERT_TRUE(back->ReadAsBinary(buf));
  EXPECT_STREQ(back->GetName(), "one");
  EXPECT_EQ(back->FindKey("stale"), nullptr);
  ASSERT_NE(back->GetNextKey(), nullptr);
  EXPECT_STREQ(back->GetNextKey()->GetString("deep/er/est"), "x");
  EXPECT_EQ(back->GetNextKey()->GetNextKey(), nullptr);
  EXPECT_EQ(buf.GetBytesRemaining(), 0);
}

TEST(KeyValuesBinary, ByteSwappingReversesNumbers) {
  KeyValuesPtr kv(new KeyValues("r", "i", 0x01020304));
  kv->SetWString("w", u"A");
  CUtlBuffer buf;
  buf.ActivateByteSwapping(true);
  ASSERT_TRUE(kv->WriteAsBinary(buf));
  EXPECT_EQ(Bytes(buf), (std::vector<uint8_t>{0x00, 'r', 0, 0x02, 'i', 0, 0x01, 0x02, 0x03, 0x04, 0x05, 'w',
                                              0, 0x00, 0x01, 0x00, 'A', 0x0B, 0x0B}));
  KeyValuesPtr back(new KeyValues("x"));
  ASSERT_TRUE(back->ReadAsBinary(buf));
  EXPECT_EQ(back->GetInt("i"), 0x01020304);
  EXPECT_EQ(std::u16string(back->GetWString("w")), u"A");
}

TEST(KeyValuesBinary, RefusesTextAndFailedBuffers) {
  KeyValuesPtr kv(new KeyValues("r", "a", "b"));
  CUtlBuffer text(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_FALSE(kv->WriteAsBinary(text));
  EXPECT_FALSE(kv->ReadAsBinary(text));
  EXPECT_STREQ(kv->GetString("a"), "b"); // untouched

  CUtlBuffer empty;
  EXPECT_FALSE(kv->ReadAsBinary(empty)); // nothing to read is an error
  EXPECT_FALSE(kv->ReadAsBinary(empty)); // and stays one

  const uint8_t endOnly[] = {0x0B};
  CUtlBuffer end(endOnly, sizeof(endOnly), CUtlBuffer::READ_ONLY);
  KeyValuesPtr emptyTree(new KeyValues("x", "a", 1));
  EXPECT_TRUE(emptyTree->ReadAsBinary(end));
  EXPECT_STREQ(emptyTree->GetName(), "");
  EXPECT_EQ(emptyTree->GetFirstSubKey(), nullptr);

  const uint8_t badType[] = {0x09, 'a', 0, 0x0B};
  const uint8_t negativeCount[] = {0x05, 'w', 0, 0xFF, 0xFF, 0x0B};
  const uint8_t countTooBig[] = {0x05, 'w', 0, 0x10, 0x00, 'a', 0, 0x0B};
  const uint8_t noEnd[] = {0x01, 'a', 0, 'b', 0};
  const uint8_t cutInt[] = {0x02, 'i', 0, 1, 2};
  struct Bad {
    const uint8_t *data;
    int size;
  };
  for (const Bad &bad :
       {Bad{badType, sizeof(badType)}, Bad{negativeCount, sizeof(negativeCount)},
        Bad{countTooBig, sizeof(countTooBig)}, Bad{noEnd, sizeof(noEnd)}, Bad{cutInt, sizeof(cutInt)}}) {
    CUtlBuffer buf(bad.data, bad.size, CUtlBuffer::READ_ONLY);
    KeyValuesPtr tree(new KeyValues("x"));
    EXPECT_FALSE(tree->ReadAsBinary(buf)) << int(bad.data[0]) << " size " << bad.size;
  }
}

TEST(KeyValuesBinary, LongTextsAndDeepNesting) {
  // Names and strings keep 1022 characters; the rest is skipped.
  KeyValuesPtr kv(new KeyValues(std::string(2000, 'n').c_str()));
  kv->SetString(std::string(1500, 'k').c_str(), std::string(3000, 'v').c_str());
  kv->SetInt("after", 9);
  CUtlBuffer buf;
  ASSERT_TRUE(kv->WriteAsBinary(buf));
  KeyValuesPtr back(new KeyValues("x"));
  ASSERT_TRUE(back->ReadAsBinary(buf));
  EXPECT_EQ(std::string(back->GetName()), std::string(1022, 'n'));
  EXPECT_EQ(std::string(back->GetString(std::string(1022, 'k').c_str())), std::string(1022, 'v'));
  EXPECT_EQ(back->GetInt("after"), 9);

  // Nesting deeper than the readers allow is refused, not recursed into.
  std::vector<uint8_t> deep;
  for (int i = 0; i < 100000; ++i)
    deep.insert(deep.end(), {0x00, 'd', 0});
  deep.insert(deep.end(), 100001, 0x0B);
  CUtlBuffer deepBuf(deep.data(), int(deep.size()), CUtlBuffer::READ_ONLY);
  KeyValuesPtr tree(new KeyValues("x"));
  EXPECT_FALSE(tree->ReadAsBinary(deepBuf));
}

// Type bytes run from 0 to 7; 11 ends a sequence. Any other byte, first,
// after a sibling or inside a child, is no tree: the read fails.
TEST(KeyValuesBinary, TypeBytesOutsideTheTypesAreRefusedWherever) {
  struct Case {
    uint8_t type;
    bool accepted;
  } const cases[] = {{7, true}, {8, false}, {9, false}, {10, false}, {12, false}, {255, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.type));
    std::vector<uint8_t> value(c.type == 7 ? 8 : 0, 1);
    std::vector<uint8_t> key{c.type, 'k', 0};
    key.insert(key.end(), value.begin(), value.end());
    const std::vector<uint8_t> firstKey = [&] {
      std::vector<uint8_t> b = key;
      b.push_back(0x0B);
      return b;
    }();
    const std::vector<uint8_t> sibling = [&] {
      std::vector<uint8_t> b{0x02, 'i', 0, 4, 0, 0, 0};
      b.insert(b.end(), key.begin(), key.end());
      b.push_back(0x0B);
      return b;
    }();
    const std::vector<uint8_t> child = [&] {
      std::vector<uint8_t> b{0x00, 'c', 0};
      b.insert(b.end(), key.begin(), key.end());
      b.insert(b.end(), {0x0B, 0x0B});
      return b;
    }();
    const std::pair<const char *, const std::vector<uint8_t> *> placements[] = {
        {"first", &firstKey}, {"after a sibling", &sibling}, {"inside a child", &child}};
    for (const auto &[where, bytes] : placements) {
      CUtlBuffer buf(bytes->data(), int(bytes->size()), CUtlBuffer::READ_ONLY);
      KeyValuesPtr tree(new KeyValues("x"));
      EXPECT_EQ(tree->ReadAsBinary(buf), c.accepted) << where;
      if (c.accepted) {
        EXPECT_EQ(buf.TellGet(), int(bytes->size())) << where << ": read to its end byte";
      }
    }
  }
}

} // namespace
