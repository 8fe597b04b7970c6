// CUtlBuffer in text use: strings, lines, tokens, delimited strings with
// escapes, numbers, scanning and tab indentation.
#include "basis1/utlbuffer.h"

#include "basis1/characterset.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A read-only text buffer over the bytes of the string.
struct TextIn {
  explicit TextIn(const std::string &text, int flags = CUtlBuffer::TEXT_BUFFER)
      : bytes(text), buf(bytes.data(), int(bytes.size()), flags | CUtlBuffer::READ_ONLY) {}
  std::string bytes;
  CUtlBuffer buf;
};

std::string Written(const CUtlBuffer &buf) {
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellMaxPut()));
}

TEST(UtlBufferTextTest, GetStringStopsAtWhiteSpaceAndCutsToTheDestination) {
  TextIn in("  hello world");
  char word[16];
  in.buf.GetString(word);
  EXPECT_STREQ(word, "hello");
  EXPECT_EQ(in.buf.TellGet(), 7); // at the blank before world
  in.buf.GetString(word);
  EXPECT_STREQ(word, "world");
  EXPECT_TRUE(in.buf.IsValid());
  in.buf.GetString(word); // nothing left
  EXPECT_STREQ(word, "");
  EXPECT_FALSE(in.buf.IsValid());

  TextIn longWord("abcdefg next");
  char four[4];
  longWord.buf.GetString(four, sizeof(four));
  EXPECT_STREQ(four, "abc");
  EXPECT_EQ(longWord.buf.TellGet(), 7); // the whole word is consumed

  // Binary strings end at their 0, which is consumed; the last one may run
  // to the end of the data.
  TextIn binary(std::string("one\0two words\0tail", 19), 0);
  binary.buf.GetString(word);
  EXPECT_STREQ(word, "one");
  binary.buf.GetString(word);
  EXPECT_STREQ(word, "two words");
  binary.buf.GetString(word);
  EXPECT_STREQ(word, "tail");
  EXPECT_TRUE(binary.buf.IsValid());
}

TEST(UtlBufferTextTest, GetLineKeepsTheBreak) {
  TextIn in("first\r\nsecond line that is long\nlast");
  char line[12];
  const char *const expected[] = {"first\r", "\n", "second line", "last"};
  for (const char *want : expected) {
    in.buf.GetLine(line, sizeof(line));
    EXPECT_STREQ(line, want);
  }
  EXPECT_TRUE(in.buf.IsValid());
  EXPECT_EQ(in.buf.GetBytesRemaining(), 0);
}

TEST(UtlBufferTextTest, TokensAndComments) {
  TextIn in("  Alpha BETA gamma // note\n  next");
  EXPECT_TRUE(in.buf.GetToken("beta"));
  EXPECT_EQ(in.buf.TellGet(), 12);
  EXPECT_FALSE(in.buf.GetToken("delta"));
  EXPECT_EQ(in.buf.TellGet(), 12);
  EXPECT_EQ(in.buf.PeekWhiteSpace(0), 1);
  in.buf.EatWhiteSpace();
  char word[16];
  in.buf.GetString(word);
  in.buf.EatWhiteSpace();
  EXPECT_TRUE(in.buf.EatCPPComment());
  EXPECT_FALSE(in.buf.EatCPPComment());
  in.buf.GetString(word);
  EXPECT_STREQ(word, "next");
}

TEST(UtlBufferTextTest, ParseTokenWithBreakSet) {
  characterset_t breaks;
  CharacterSetBuild(&breaks, "{}");
  TextIn in("{key} \"quoted text\" // comment\n  longtoken");
  char token[6];
  struct {
    int result;
    const char *text;
  } const expected[] = {
      {1, "{"}, {3, "key"}, {1, "}"}, {6, "quote"}, {6, "longt"}, {-1, ""},
  };
  for (const auto &e : expected) {
    EXPECT_EQ(in.buf.ParseToken(&breaks, token, sizeof(token)), e.result);
    EXPECT_STREQ(token, e.text);
  }
}

TEST(UtlBufferTextTest, ParseTokenBetweenDelimiters) {
  TextIn in("  <TAG> some value  </tag> rest");
  char value[32];
  EXPECT_TRUE(in.buf.ParseToken("<tag>", "</tag>", value, sizeof(value)));
  EXPECT_STREQ(value, " some value"); // only trailing white space goes
  EXPECT_EQ(in.buf.TellGet(), 26);

  const int before = in.buf.TellGet();
  EXPECT_FALSE(in.buf.ParseToken("<tag>", "</tag>", value, sizeof(value)));
  EXPECT_STREQ(value, "");
  EXPECT_EQ(in.buf.TellGet(), before);

  TextIn unclosed("<tag> never closed");
  EXPECT_FALSE(unclosed.buf.ParseToken("<tag>", "</tag>", value, sizeof(value)));
  EXPECT_EQ(unclosed.buf.TellGet(), 0);
  EXPECT_TRUE(unclosed.buf.IsValid());
}

TEST(UtlBufferTextTest, CStringDelimitedStringsRoundTrip) {
  CUtlCharConversion *conv = GetCStringCharConversion();
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  out.PutDelimitedString(conv, "say \"hi\"\n");
  EXPECT_EQ(Written(out), "\"say \\\"hi\\\"\\n\"");

  const std::string every = "\n\t\v\b\r\f\a\\?'\" plain";
  out.PutChar(' ');
  out.PutDelimitedString(conv, every.c_str());

  TextIn in(Written(out));
  EXPECT_EQ(in.buf.PeekDelimitedStringLength(conv, true), 10);  // say "hi"\n + 1
  EXPECT_EQ(in.buf.PeekDelimitedStringLength(conv, false), 15); // raw, delimiters too, + 1
  char text[64];
  in.buf.GetDelimitedString(conv, text, sizeof(text));
  EXPECT_STREQ(text, "say \"hi\"\n");
  in.buf.GetDelimitedString(conv, text, sizeof(text));
  EXPECT_EQ(std::string(text), every);
  EXPECT_TRUE(in.buf.IsValid());
}

TEST(UtlBufferTextTest, DelimitedStringEdgeCases) {
  CUtlCharConversion *conv = GetCStringCharConversion();
  char text[8];

  // An unknown escape stays as it is; the string is cut to the destination.
  TextIn unknown("  \"a\\qbcdefghij\" after");
  unknown.buf.GetDelimitedString(conv, text, sizeof(text));
  EXPECT_STREQ(text, "a\\qbcde");
  EXPECT_TRUE(unknown.buf.IsValid());
  EXPECT_EQ(unknown.buf.TellGet(), 16);

  // No opening delimiter: nothing read, destination untouched.
  TextIn bare("bare");
  strcpy(text, "keep");
  bare.buf.GetDelimitedString(conv, text, sizeof(text));
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(bare.buf.TellGet(), 0);
  EXPECT_EQ(bare.buf.PeekDelimitedStringLength(conv), 0);

  // No closing delimiter: what was there, and an error.
  TextIn open("\"open\\");
  open.buf.GetDelimitedString(conv, text, sizeof(text));
  EXPECT_STREQ(text, "open\\");
  EXPECT_FALSE(open.buf.IsValid());

  // No escapes: backslashes are plain characters.
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  out.PutDelimitedString(GetNoEscCharConversion(), "a\\n");
  EXPECT_EQ(Written(out), "\"a\\n\"");
  TextIn noEsc(Written(out));
  noEsc.buf.GetDelimitedString(GetNoEscCharConversion(), text, sizeof(text));
  EXPECT_STREQ(text, "a\\n");

  // Without text mode a delimited string is a plain string.
  CUtlBuffer bin;
  bin.PutDelimitedString(conv, "x y");
  EXPECT_EQ(Written(bin), std::string("x y\0", 4));
}

TEST(UtlBufferTextTest, TabsIndentWrittenLines) {
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  out.PushTab();
  out.PushTab();
  out.PutString("a\nb");
  EXPECT_EQ(Written(out), "a\n\t\tb");
  out.PutString("\n");
  out.PopTab();
  out.Printf("%s=%d\n", "key", 5);
  out.PutDelimitedString(GetCStringCharConversion(), "q");
  EXPECT_EQ(Written(out), "a\n\t\tb\n\tkey=5\n\t\"q\"");

  CUtlBuffer plain(0, 0, CUtlBuffer::TEXT_BUFFER);
  plain.PushTab();
  plain.EnableTabs(false);
  plain.PutString("a\nb");
  plain.PutTabs();
  EXPECT_EQ(Written(plain), "a\nb");

  // Binary strings carry their terminator; null writes just the 0.
  CUtlBuffer bin;
  bin.PutString("hi");
  bin.PutString(nullptr);
  EXPECT_EQ(Written(bin), std::string("hi\0\0", 4));
}

TEST(UtlBufferTextTest, NumbersAsText) {
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  out.PutInt(-42);
  out.PutChar(' ');
  out.PutFloat(0.1f);
  out.PutChar(' ');
  out.PutDouble(1e-300);
  out.PutChar(' ');
  out.PutUnsignedInt(4000000000u);
  out.PutChar(' ');
  out.PutInt64(-9000000000ll);
  EXPECT_EQ(Written(out), "-42 0.100000001 1e-300 4000000000 -9000000000");

  TextIn in(Written(out) + " ff x");
  EXPECT_EQ(in.buf.GetInt(), -42);
  EXPECT_EQ(in.buf.GetFloat(), 0.1f);
  EXPECT_EQ(in.buf.GetDouble(), 1e-300);
  EXPECT_EQ(in.buf.GetUnsignedInt(), 4000000000u);
  EXPECT_EQ(in.buf.GetInt64(), -9000000000ll);
  EXPECT_EQ(in.buf.GetIntHex(), 0xff);
  EXPECT_TRUE(in.buf.IsValid());
  EXPECT_EQ(in.buf.GetInt(), 0); // "x" is no number
  EXPECT_FALSE(in.buf.IsValid());
}

TEST(UtlBufferTextTest, Scanf) {
  TextIn in("  7 -3 ff 2.5 1e3 65000 -12 x=Q name rest");
  int i = 0;
  unsigned u = 0, h = 0;
  float f = 0;
  double d = 0;
  uint16 us = 0;
  int16 s = 0;
  char c = 0;
  char name[5];
  EXPECT_EQ(in.buf.Scanf("%d %u %x %f %lf %hu %hd x=%c %4s", &i, &u, &h, &f, &d, &us, &s, &c, name), 9);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(u, unsigned(-3));
  EXPECT_EQ(h, 0xffu);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(d, 1000.0);
  EXPECT_EQ(us, 65000);
  EXPECT_EQ(s, -12);
  EXPECT_EQ(c, 'Q');
  EXPECT_STREQ(name, "name");

  // A failed conversion stops the scan without an error.
  int64 big = 0;
  EXPECT_EQ(in.buf.Scanf(" %lld", &big), 0);
  EXPECT_TRUE(in.buf.IsValid());
  TextIn numbers("123456789012 %");
  EXPECT_EQ(numbers.buf.Scanf("%I64d %%", &big), 1);
  EXPECT_EQ(big, 123456789012ll);
  EXPECT_EQ(numbers.buf.GetBytesRemaining(), 0);
}

} // namespace

namespace {

// A conversion of its own with longer sequences, found by the general
// search of the base class.
const CUtlCharConversion::ConversionArray_t g_EntityRows[] = {{'&', "amp;"}, {'<', "lt;"}};
CUtlCharConversion g_Entities('&', "'", 2, g_EntityRows);

TEST(UtlBufferTextTest, LongerEscapeSequencesNeverReadPastTheData) {
  EXPECT_EQ(g_Entities.MaxConversionLength(), 4);
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  out.PutDelimitedString(&g_Entities, "a<b&c");
  EXPECT_EQ(Written(out), "'a&lt;b&amp;c'");

  TextIn in(Written(out));
  char text[16];
  in.buf.GetDelimitedString(&g_Entities, text, sizeof(text));
  EXPECT_STREQ(text, "a<b&c");

  // A sequence cut off by the end of the data is no sequence.
  TextIn cut("'x&am");
  EXPECT_EQ(cut.buf.PeekDelimitedStringLength(&g_Entities), 5);
  cut.buf.GetDelimitedString(&g_Entities, text, sizeof(text));
  EXPECT_STREQ(text, "x&am");
  EXPECT_FALSE(cut.buf.IsValid());
}

} // namespace
