// Typed serialisation of strings and binary blocks: text layouts, escapes,
// outside lengths, and random input.
#include "basis1/serializationsettings.h"
#include "basis1/utlbuffer.h"
#include "basis1/utlbufferutil.h"
#include "basis1/utlstring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Written(const CUtlBuffer &buf) {
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
}

CUtlBinaryBlock Block(const std::string &bytes) {
  CUtlBinaryBlock block;
  block.Set(bytes.data(), int(bytes.size()));
  return block;
}

class UtlBufferUtilStringTest : public testing::Test {
protected:
  ~UtlBufferUtilStringTest() override { SetSerializationDelimiter(nullptr); }
};

TEST_F(UtlBufferUtilStringTest, TextStringsUseTheSerialisationConversion) {
  SetSerializationDelimiter(GetCStringCharConversion());
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(Serialize(buf, CUtlString("say \"hi\"\n")));
  EXPECT_TRUE(Serialize(buf, CUtlString("")));
  EXPECT_EQ(Written(buf), "\"say \\\"hi\\\"\\n\"\"\"");

  CUtlString a("junk"), b("junk");
  EXPECT_TRUE(Unserialize(buf, a));
  EXPECT_TRUE(Unserialize(buf, b));
  EXPECT_STREQ(a.Get(), "say \"hi\"\n");
  EXPECT_EQ(a.Length(), 9);
  EXPECT_EQ(b.Length(), 0);
  // Nothing delimited is left: a failed read, not an empty string.
  EXPECT_FALSE(Unserialize(buf, a));

  CUtlBuffer open("\"no end", 7, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
  EXPECT_FALSE(Unserialize(open, a));
}

TEST_F(UtlBufferUtilStringTest, PlainAndBinaryStrings) {
  CUtlBuffer text(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(Serialize(text, CUtlString("word")));
  EXPECT_EQ(Written(text), "word");
  CUtlString s;
  EXPECT_TRUE(Unserialize(text, s));
  EXPECT_STREQ(s.Get(), "word");

  CUtlBuffer bin;
  EXPECT_TRUE(Serialize(bin, CUtlString("two words")));
  EXPECT_TRUE(Serialize(bin, CUtlString()));
  EXPECT_EQ(bin.TellPut(), 11);
  EXPECT_TRUE(Unserialize(bin, s));
  EXPECT_STREQ(s.Get(), "two words");
  EXPECT_TRUE(Unserialize(bin, s));
  EXPECT_EQ(s.Length(), 0);
  EXPECT_FALSE(Unserialize(bin, s));
}

TEST_F(UtlBufferUtilStringTest, BlockTextBreaksALineEvery40Bytes) {
  std::string bytes(41, '\0');
  for (int i = 0; i < 41; ++i)
    bytes[size_t(i)] = char(i * 7);
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(Serialize(buf, Block(bytes)));
  const std::string text = Written(buf);
  ASSERT_EQ(text.size(), 1 + 80 + 1 + 2 + 1u);
  EXPECT_EQ(text[0], '\n');
  EXPECT_EQ(text.substr(1, 6), "00070E");
  EXPECT_EQ(text[81], '\n');
  EXPECT_EQ(text.substr(82), "18\n"); // byte 40: 280 & 0xFF

  CUtlBinaryBlock back;
  EXPECT_TRUE(Unserialize(buf, back));
  EXPECT_EQ(back, Block(bytes));

  CUtlBuffer empty(0, 0, CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(Serialize(empty, CUtlBinaryBlock()));
  EXPECT_EQ(Written(empty), "\n");
  back = Block("x");
  EXPECT_TRUE(Unserialize(empty, back));
  EXPECT_EQ(back.Length(), 0);
}

TEST_F(UtlBufferUtilStringTest, BlockTextLinesAreIndented) {
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  buf.PushTab();
  EXPECT_TRUE(Serialize(buf, Block("\x01\xAB")));
  EXPECT_EQ(Written(buf), "\n\t01AB\n");
}

TEST_F(UtlBufferUtilStringTest, HexReadingTakesPairsUntilTheFirstNonPair) {
  struct Case {
    const char *text;
    std::string bytes;
  } const cases[] = {
      {"\n0a 0B\n\t ff\n", std::string("\x0A\x0B\xFF", 3)},
      {"0102 0G", std::string("\x01\x02", 2)},
      {"010", std::string("\x01", 1)},
      {"zz", ""},
      {"", ""},
  };
  for (const Case &c : cases) {
    CUtlBuffer buf(c.text, int(strlen(c.text)), CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
    CUtlBinaryBlock block;
    EXPECT_TRUE(Unserialize(buf, block)) << c.text;
    EXPECT_EQ(block, Block(c.bytes)) << c.text;
  }
}

TEST_F(UtlBufferUtilStringTest, BinaryBlocksCheckTheirLengthAgainstTheData) {
  CUtlBuffer buf;
  EXPECT_TRUE(Serialize(buf, Block("abc")));
  EXPECT_EQ(buf.TellPut(), 4 + 3);
  CUtlBinaryBlock block;
  EXPECT_TRUE(Unserialize(buf, block));
  EXPECT_EQ(block, Block("abc"));

  for (int length : {0x7FFFFFFF, 4, -1}) {
    CUtlBuffer bad;
    bad.PutInt(length);
    bad.Put("abc", 3);
    CUtlBinaryBlock out;
    EXPECT_FALSE(Unserialize(bad, out)) << length;
    EXPECT_LE(out.NumAllocated(), 3) << "sized from the claimed length " << length;
  }
}

// Random bytes in each form: a text always matches its length, and what a
// successful read returns is never longer than what it consumed.
TEST_F(UtlBufferUtilStringTest, RandomInputIsReadSafely) {
  std::mt19937 rng(7);
  const char alphabet[] = "0123456789abcdefABCDEFG \n\t\"\\xnz";
  for (int round = 0; round < 3000; ++round) {
    const int mode = round % 3; // binary, text with escapes, plain text
    std::string bytes(rng() % 64, '\0');
    for (char &ch : bytes)
      ch = mode ? alphabet[rng() % (sizeof(alphabet) - 1)] : char(rng() % 8 ? rng() % 16 : rng());
    SetSerializationDelimiter(mode == 1 ? GetCStringCharConversion() : nullptr);
    CUtlBuffer buf(bytes.data(), int(bytes.size()),
                   CUtlBuffer::READ_ONLY | (mode ? CUtlBuffer::TEXT_BUFFER : 0));
    CUtlString s;
    CUtlBinaryBlock block;
    for (int i = 0; i < 4 && buf.IsValid(); ++i) {
      const int before = buf.TellGet();
      const bool ok = i % 2 ? Unserialize(buf, block) : Unserialize(buf, s);
      const int consumed = buf.TellGet() - before;
      EXPECT_EQ(int(strlen(s.Get())), s.Length());
      if (!ok)
        break;
      // Nothing read is longer than the bytes it came from.
      if (i % 2 == 0)
        EXPECT_LE(s.Length(), consumed);
      else if (mode == 0)
        EXPECT_EQ(int(sizeof(int)) + block.Length(), consumed) << "a length, then that many bytes";
      else
        EXPECT_LE(2 * block.Length(), consumed) << "two hex digits a byte";
    }
  }
}

} // namespace
