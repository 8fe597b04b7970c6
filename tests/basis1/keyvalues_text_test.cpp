// The key-value text form: tokens, value typing, conditions, escapes, error
// recovery, the writer and the one-line form.
#include "keyvalues_test_util.h"

#include "basis1/utlbuffer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

KeyValuesPtr Parse(const char *text, bool escapes = false) {
  KeyValuesPtr kv(new KeyValues("unnamed"));
  kv->UsesEscapeSequences(escapes);
  EXPECT_TRUE(kv->LoadFromBuffer("test.txt", text));
  return kv;
}

std::string Save(KeyValues *kv) {
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  kv->RecursiveSaveToFile(buf, 0);
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
}

TEST(KeyValuesText, ValuesAreTyped) {
  struct Case {
    const char *value;
    KeyValues::types_t type;
  };
  const Case cases[] = {
      {"3", KeyValues::TYPE_INT},
      {"\"3\"", KeyValues::TYPE_INT},
      {"-2147483648", KeyValues::TYPE_INT},
      {"2147483647", KeyValues::TYPE_INT},
      {"2147483648", KeyValues::TYPE_STRING}, // does not fit 32 bits
      {"-2147483649", KeyValues::TYPE_STRING},
      {"99999999999999999999", KeyValues::TYPE_STRING},
      {"3.0", KeyValues::TYPE_FLOAT},
      {"\"3.\"", KeyValues::TYPE_FLOAT},
      {".5", KeyValues::TYPE_FLOAT},
      {"1e5", KeyValues::TYPE_FLOAT},
      {"-2.5E-3", KeyValues::TYPE_FLOAT},
      {"3x", KeyValues::TYPE_STRING},
      {"3.0.0", KeyValues::TYPE_STRING},
      {"inf", KeyValues::TYPE_STRING}, // texts, not the C library's special floats
      {"nan", KeyValues::TYPE_STRING},
      {"0x10", KeyValues::TYPE_STRING},
      {"\"\"", KeyValues::TYPE_STRING},
      {"0x0123456789abcdef", KeyValues::TYPE_UINT64},
      {"0xFEDCBA9876543210", KeyValues::TYPE_UINT64},
      {"0x0123456789abcde", KeyValues::TYPE_STRING},   // 15 digits
      {"0x0123456789abcdefa", KeyValues::TYPE_STRING}, // 17 digits
      {"0X0123456789abcdef", KeyValues::TYPE_STRING},
      {"0x0123456789abcdeg", KeyValues::TYPE_STRING},
      // The number parsers skip white space in front and stop at any after.
      {"\" 5\"", KeyValues::TYPE_INT},
      {"\" 2.5\"", KeyValues::TYPE_FLOAT},
      {"\"5 \"", KeyValues::TYPE_STRING},
      {"\"0 0 64\"", KeyValues::TYPE_STRING},
      {"\"1.5\t2\"", KeyValues::TYPE_STRING},
  };
  for (const Case &c : cases) {
    const std::string text = std::string("r { k ") + c.value + " }";
    KeyValuesPtr kv = Parse(text.c_str());
    EXPECT_EQ(kv->GetDataType("k"), c.type) << c.value;
  }
  // Signs and digits only, around the nine digits that always fit an int.
  const struct {
    const char *value;
    KeyValues::types_t type;
    int asInt;
  } ints[] = {
      {"0", KeyValues::TYPE_INT, 0},
      {"+5", KeyValues::TYPE_INT, 5},
      {"-0", KeyValues::TYPE_INT, 0},
      {"007", KeyValues::TYPE_INT, 7},
      {"123456789", KeyValues::TYPE_INT, 123456789},
      {"-987654321", KeyValues::TYPE_INT, -987654321},
      {"+999999999", KeyValues::TYPE_INT, 999999999},
      {"1234567890", KeyValues::TYPE_INT, 1234567890},
      {"0000000000000000001", KeyValues::TYPE_INT, 1},
      {"-", KeyValues::TYPE_STRING, 0},
      {"+", KeyValues::TYPE_STRING, 0},
      {"+-1", KeyValues::TYPE_STRING, 0},
      {"5-", KeyValues::TYPE_STRING, 5},
      {"\"1 2\"", KeyValues::TYPE_STRING, 1},
  };
  for (const auto &c : ints) {
    const std::string text = std::string("r { k ") + c.value + " }";
    KeyValuesPtr kv = Parse(text.c_str());
    EXPECT_EQ(kv->GetDataType("k"), c.type) << c.value;
    EXPECT_EQ(kv->GetInt("k"), c.asInt) << c.value;
  }
  KeyValuesPtr kv = Parse("r { i 3 f 3.0 u 0xFEDCBA9876543210 s 3x e \"\" big 2147483648 }");
  EXPECT_EQ(kv->GetInt("i"), 3);
  EXPECT_FLOAT_EQ(kv->GetFloat("f"), 3.0f);
  EXPECT_EQ(kv->GetUint64("u"), 0xFEDCBA9876543210ull);
  EXPECT_STREQ(kv->GetString("s"), "3x");
  EXPECT_STREQ(kv->GetString("e", "dflt"), "");
  EXPECT_STREQ(kv->GetString("big"), "2147483648");
}

// A float value is the C library's float of the text, to the bit, whatever
// path reads it: short decimals, long ones, exponents, signed zeros, values
// between two floats.
TEST(KeyValuesText, FloatsAreTheCLibrarysFloats) {
  const char *const texts[] = {"0.1",       "0.3",      "-0.0",        "+.5",        "5.",
                               "1.0000001", "8388609.", "16777217.0",  "9999999.",   "0.0000001",
                               "3.4028235", "1234.567", "-7654.321",   "0.00000001", "16777216.5",
                               "1.5e3",     "2.5E-3",   "123456789.5", "0.9999999",  ".0000005",
                               "-.25",      "00000.5"};
  for (const char *text : texts) {
    const std::string source = std::string("r { k ") + text + " }";
    KeyValuesPtr kv = Parse(source.c_str());
    ASSERT_EQ(kv->GetDataType("k"), KeyValues::TYPE_FLOAT) << text;
    const float expected = strtof(text, nullptr), got = kv->GetFloat("k");
    uint32_t expectedBits, gotBits;
    memcpy(&expectedBits, &expected, 4);
    memcpy(&gotBits, &got, 4);
    EXPECT_EQ(gotBits, expectedBits) << text;
  }
}

TEST(KeyValuesText, TokensQuotingAndComments) {
  KeyValuesPtr kv = Parse("// leading comment\n"
                          "Resource // after the name\n"
                          "{\n"
                          "  \"quoted name\" \"value with { } [ ] // inside\"\n"
                          "  bare value//kept\n"
                          "  \"{\" \"}\"\n" // quoted braces are text
                          "  tight\"q\"\n"  // a quote ends a bare token
                          "  nested{inner 1}\n"
                          "}\n");
  EXPECT_STREQ(kv->GetName(), "Resource");
  EXPECT_STREQ(kv->GetString("quoted name"), "value with { } [ ] // inside");
  EXPECT_STREQ(kv->GetString("bare"), "value//kept");
  EXPECT_STREQ(kv->GetString("{"), "}");
  EXPECT_STREQ(kv->GetString("tight"), "q");
  EXPECT_EQ(kv->GetInt("nested/inner"), 1);
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"quoted name", "bare", "{", "tight", "nested"}));
}

// Quoted texts of every length up to a few scan steps end at their own
// quote, and with escapes on, at the first unescaped one.
TEST(KeyValuesText, QuotedTextsOfEveryLengthEndAtTheirQuote) {
  for (int n = 0; n <= 20; ++n) {
    std::string v;
    for (int i = 0; i < n; ++i)
      v += char('a' + i % 26);
    KeyValuesPtr plain = Parse(("r { k \"" + v + "\" next 1 }").c_str());
    EXPECT_EQ(plain->GetString("k"), v);
    EXPECT_EQ(plain->GetInt("next"), 1) << n;
    KeyValuesPtr escaped = Parse(("r { k \"" + v + "\\\"tail\" next 1 }").c_str(), true);
    EXPECT_EQ(escaped->GetString("k"), v + "\"tail");
    EXPECT_EQ(escaped->GetInt("next"), 1) << n;
  }
}

TEST(KeyValuesText, TopLevelKeysBecomeSiblings) {
  KeyValuesPtr kv = Parse("first { a 1 } second { b 2 } third { }");
  EXPECT_STREQ(kv->GetName(), "first");
  KeyValues *second = kv->GetNextKey();
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetName(), "second");
  EXPECT_EQ(second->GetInt("b"), 2);
  ASSERT_NE(second->GetNextKey(), nullptr);
  EXPECT_STREQ(second->GetNextKey()->GetName(), "third");
  EXPECT_EQ(second->GetNextKey()->GetNextKey(), nullptr);
}

TEST(KeyValuesText, ConditionsKeepOrDropEntries) {
  KeyValuesPtr kv = Parse("Resource\n"
                          "{\n"
                          "  win \"yes\" [$WIN32]\n"
                          "  console \"yes\" [$X360]\n"
                          "  either \"yes\" [$WIN32 || $OSX]\n"
                          "  linux \"yes\" [$LINUX]\n"
                          "  block [!$X360] { inner 1 }\n"
                          "  gone [$X360] { inner 1 }\n"
                          "  named [$WIN32] value\n"
                          "  both [$WIN32] value2 [$X360]\n"
                          "  bad \"x\" [WIN32]\n"
                          "  after 1\n"
                          "}\n");
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"win", "either", "block", "named", "after"}));
  EXPECT_EQ(kv->GetInt("block/inner"), 1);
  EXPECT_STREQ(kv->GetString("named"), "value");

  // Top-level entries: a rejected one is emptied and its key reused.
  KeyValuesPtr top = Parse("dropped [$X360] { a 1 } kept [$WIN32] { b 2 } alsoDropped [$PS3] { c 3 }");
  EXPECT_STREQ(top->GetName(), "kept");
  EXPECT_EQ(top->GetInt("b"), 2);
  EXPECT_EQ(top->FindKey("a"), nullptr);
  EXPECT_EQ(top->GetNextKey(), nullptr);
}

TEST(KeyValuesText, ConditionsUseTheGivenSymbolFunction) {
  KeyValuesPtr kv(new KeyValues("r"));
  auto onlyCustom = [](const char *symbol) { return strcmp(symbol, "$CUSTOM") == 0; };
  ASSERT_TRUE(kv->LoadFromBuffer("t", "r { a 1 [$CUSTOM] b 2 [$WIN32] }", nullptr, nullptr, onlyCustom));
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"a"}));
}

TEST(KeyValuesText, EscapesOnlyWhenTheKeyUsesThem) {
  const char *text = "r { k \"a\\nb\" q \"say \\\"hi\\\"\" }";
  KeyValuesPtr plain = Parse("r { k \"a\\nb\" path \"c:\\dir\\\" }");
  EXPECT_STREQ(plain->GetString("k"), "a\\nb");
  EXPECT_STREQ(plain->GetString("path"), "c:\\dir\\");
  KeyValuesPtr escaped = Parse(text, true);
  EXPECT_STREQ(escaped->GetString("k"), "a\nb");
  EXPECT_STREQ(escaped->GetString("q"), "say \"hi\"");
  // Keys read under an escaping key escape too.
  EXPECT_EQ(Save(escaped.get()), "\"r\"\n{\n\t\"k\"\t\t\"a\nb\"\n\t\"q\"\t\t\"say \\\"hi\\\"\"\n}\n");
}

TEST(KeyValuesText, ErrorsAbandonABlockAndLoadingGoesOn) {
  // Each case parses to the children and top-level keys given; none crashes
  // or loops. After an abandoned block the enclosing level reads on from
  // where it stopped.
  struct Case {
    const char *text;
    std::vector<std::string> children;
    std::vector<std::string> topLevel;
  };
  const Case cases[] = {
      {"r { a 1 b }", {"a", "b"}, {"r"}},                 // got } in key
      {"r { a 1 b", {"a", "b"}, {"r"}},                   // got NULL key
      {"r { a 1", {"a"}, {"r"}},                          // got EOF instead of keyname
      {"r { a [$WIN32] [$WIN32] 1 }", {"a"}, {"r", "1"}}, // conditional between key and value
      {"r a 1 }", {}, {"r", "1"}},                        // missing {
      {"r { a \"unterminated", {"a"}, {"r"}},
      {"r { \"\" 1 } s { b 2 }", {}, {"r", "1", "s"}}, // got empty keyname
      {"r { a [oops] 1 b 2 }", {"b"}, {"r"}},          // a bad condition drops the entry
      {"#include", {}, {"unnamed"}},                   // #include is NULL
      {"#base \"\" r { a 1 }", {"a"}, {"r"}},          // #base is NULL
  };
  for (const Case &c : cases) {
    KeyValuesPtr kv = Parse(c.text);
    EXPECT_EQ(ChildNames(kv.get()), c.children) << c.text;
    std::vector<std::string> top;
    for (KeyValues *k = kv.get(); k; k = k->GetNextKey())
      top.push_back(k->GetName());
    EXPECT_EQ(top, c.topLevel) << c.text;
  }

  // A zero byte inside the data ends it, as an empty token.
  const std::string bytes("r { a 1 }\0 ignored { x 1 }", 26);
  CUtlBuffer buf(bytes.data(), int(bytes.size()), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
  KeyValuesPtr kv(new KeyValues("x"));
  EXPECT_TRUE(kv->LoadFromBuffer("t", buf));
  EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(kv->GetNextKey(), nullptr);
  const std::string inBlock("r { a 1 \0 b 2 }", 15);
  CUtlBuffer buf2(inBlock.data(), int(inBlock.size()), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
  KeyValuesPtr kv2(new KeyValues("x"));
  EXPECT_TRUE(kv2->LoadFromBuffer("t", buf2));
  EXPECT_EQ(ChildNames(kv2.get()), (std::vector<std::string>{"a"}));
}

TEST(KeyValuesText, LoadsFromManyThreadsAtOnce) {
  // Loads are serialised by the process-wide lock; each thread gets its own
  // correct tree.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 50; ++i) {
        const std::string text = "r { n " + std::to_string(t * 1000 + i) +
                                 " w 1 [$WIN32 && !$X360] x 2 [$X360] s \"" + std::to_string(i) + "\" }";
        KeyValues *kv = new KeyValues("x");
        kv->LoadFromBuffer("threads.txt", text.c_str());
        if (kv->GetInt("n") != t * 1000 + i || kv->GetInt("w") != 1 || kv->FindKey("x") ||
            kv->GetInt("s") != i)
          ++wrong;
        kv->deleteThis();
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(KeyValuesText, LongTokensAreCut) {
  const std::string longBare(5000, 'v');
  const std::string longQuoted(3000, 'q');
  const std::string text = "r { bare " + longBare + " quoted \"" + longQuoted + "\" after 1 }";
  KeyValuesPtr kv = Parse(text.c_str());
  EXPECT_EQ(std::string(kv->GetString("bare")), std::string(1023, 'v'));
  EXPECT_EQ(std::string(kv->GetString("quoted")), std::string(1023, 'q'));
  EXPECT_EQ(kv->GetInt("after"), 1);
}

// A zero byte inside quotes ends the name or value there; the text is still
// read up to its closing quote, on either side of the eight-byte scan step.
TEST(KeyValuesText, AZeroByteEndsAQuotedTokenThatReadsOnToItsQuote) {
  const std::string letters = "abcdefghijklmnopq";
  for (size_t at = 0; at < letters.size(); ++at) {
    std::string name = "N" + letters, value = letters;
    name[at + 1] = 0;
    value[at] = 0;
    const std::string text = "r { \"" + name + "\" \"" + value + "\" next 1 }";
    KeyValuesPtr kv(new KeyValues("x"));
    ASSERT_TRUE(kv->LoadFromBytes("zero.txt", text.data(), int(text.size())));
    EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"N" + letters.substr(0, at), "next"})) << at;
    EXPECT_EQ(std::string(kv->GetFirstSubKey()->GetString()), letters.substr(0, at)) << at;
    EXPECT_EQ(kv->GetInt("next"), 1) << at;
  }
}

// A buffer is left where the text ended: at a zero byte that no token takes,
// or past the white space and comments after the last block.
TEST(KeyValuesText, ABufferIsLeftWhereTheTextEnded) {
  const struct {
    std::string text;
    int tell;
  } cases[] = {
      {std::string("r { a 1 }\0s { b 2 }", 19), 9},
      {"r { a 1 } // done\n\t ", 20},
      {"r { a 1 [$X] }", 14},
  };
  for (const auto &c : cases) {
    CUtlBuffer buf(c.text.data(), int(c.text.size()), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
    KeyValuesPtr kv(new KeyValues("x"));
    EXPECT_TRUE(kv->LoadFromBuffer("t", buf));
    EXPECT_EQ(kv->GetNextKey(), nullptr) << c.text;
    EXPECT_EQ(buf.TellGet(), c.tell) << c.text;
    EXPECT_TRUE(buf.IsValid()) << c.text;
  }
}

// Each spelling keeps its own case-sensitive symbol and all share the
// caseless one, in every load of the same names.
TEST(KeyValuesText, NamesKeepTheirSpellingFromLoadToLoad) {
  KeyValuesPtr named(new KeyValues("KEY"));
  for (int pass = 0; pass < 3; ++pass) {
    KeyValuesPtr kv = Parse("Root { Key 1 key 2 KEY 3 \"Key\" 4 }");
    EXPECT_STREQ(kv->GetName(), "Root");
    EXPECT_EQ(ChildNames(kv.get()), (std::vector<std::string>{"Key", "key", "KEY", "Key"}));
    for (KeyValues *sub = kv->GetFirstSubKey(); sub; sub = sub->GetNextKey())
      EXPECT_EQ(sub->GetNameSymbol(), named->GetNameSymbol());
    EXPECT_EQ(kv->GetInt("kEY"), 1);
  }
}

// More distinct names than the reader keeps at hand, read twice: every key
// still gets its own name, long names (past any short-name form) included.
TEST(KeyValuesText, ManyDistinctNamesReadAgain) {
  std::string text = "r {";
  constexpr int kKeys = 20000;
  for (int i = 0; i < kKeys; ++i)
    text += (i % 3 ? " k" : " a_rather_long_key_name_") + std::to_string(i) + " " + std::to_string(i);
  text += " }";
  for (int pass = 0; pass < 2; ++pass) {
    KeyValuesPtr kv = Parse(text.c_str());
    int i = 0, wrong = 0;
    for (KeyValues *sub = kv->GetFirstSubKey(); sub; sub = sub->GetNextKey(), ++i)
      wrong += sub->GetName() != (i % 3 ? "k" : "a_rather_long_key_name_") + std::to_string(i) ||
               sub->GetInt() != i;
    EXPECT_EQ(i, kKeys);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(KeyValuesText, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string text = "r ";
  for (int i = 0; i < 5000; ++i)
    text += "{ k ";
  text += "{ leaf 1 ";
  for (int i = 0; i < 5001; ++i)
    text += "} ";
  text += " next { ok 1 }";
  KeyValuesPtr kv = Parse(text.c_str());
  int depth = 0;
  for (KeyValues *k = kv.get(); (k = k->GetFirstSubKey());)
    ++depth;
  EXPECT_LE(depth, KEYVALUES_MAX_DEPTH);
  EXPECT_GE(depth, KEYVALUES_MAX_DEPTH - 2);
  ASSERT_NE(kv->GetNextKey(), nullptr);
  EXPECT_EQ(kv->GetNextKey()->GetInt("ok"), 1);
}

TEST(KeyValuesText, Utf16TextWithByteOrderMark) {
  const std::u16string source = u"r { name \"caf\u00E9\" n 5 }";
  std::string bytes = Utf16LeWithMark(source);
  bytes += std::string(2, '\0');
  KeyValuesPtr kv(new KeyValues("x"));
  ASSERT_TRUE(kv->LoadFromBuffer("utf16.txt", bytes.c_str()));
  EXPECT_STREQ(kv->GetString("name"), "caf\xC3\xA9");
  EXPECT_EQ(kv->GetInt("n"), 5);

  // A lone surrogate is malformed: refused.
  const std::string bad("\xFF\xFE\x01\xDCr\x00\x00\x00", 8);
  KeyValuesPtr refused(new KeyValues("x"));
  EXPECT_FALSE(refused->LoadFromBuffer("bad.txt", bad.c_str()));
}

TEST(KeyValuesText, LoadsFromABinaryModeBuffer) {
  const char text[] = "r { a 1 }";
  CUtlBuffer buf(text, int(sizeof(text) - 1), CUtlBuffer::READ_ONLY);
  KeyValuesPtr kv(new KeyValues("x"));
  EXPECT_TRUE(kv->LoadFromBuffer("t", buf));
  EXPECT_EQ(kv->GetInt("a"), 1);
  EXPECT_EQ(buf.TellGet(), int(sizeof(text) - 1));
  KeyValuesPtr none(new KeyValues("x"));
  EXPECT_TRUE(none->LoadFromBuffer("t", static_cast<const char *>(nullptr)));
}

TEST(KeyValuesText, WriterLayout) {
  KeyValuesPtr kv(new KeyValues("Root"));
  kv->SetString("s", "text");
  kv->SetString("empty", "");
  kv->SetInt("i", -3);
  kv->SetFloat("f", 1.5f);
  kv->SetUint64("u", 0xABCDEFull);
  kv->SetWString("w", u"wide");
  kv->SetColor("c", Color(1, 2, 3, 4));
  int dummy;
  kv->SetPtr("p", &dummy);
  kv->FindKey("nothing", true);
  kv->SetString("block/inner", "x");
  kv->SetString("quote", "a\"b\\c");
  EXPECT_EQ(Save(kv.get()), "\"Root\"\n"
                            "{\n"
                            "\t\"s\"\t\t\"text\"\n"
                            "\t\"i\"\t\t\"-3\"\n"
                            "\t\"f\"\t\t\"1.500000\"\n"
                            "\t\"u\"\t\t\"0x0000000000ABCDEF\"\n"
                            "\t\"w\"\t\t\"wide\"\n"
                            "\t\"block\"\n"
                            "\t{\n"
                            "\t\t\"inner\"\t\t\"x\"\n"
                            "\t}\n"
                            "\t\"quote\"\t\t\"a\\\"b\\c\"\n"
                            "}\n");
  kv->UsesEscapeSequences(true);
  EXPECT_NE(Save(kv.get()).find("\"a\\\"b\\\\c\""), std::string::npos);
}

TEST(KeyValuesText, WrittenTextReadsBack) {
  KeyValuesPtr kv(new KeyValues("Root"));
  kv->UsesEscapeSequences(true);
  kv->SetString("s", "line\none \"quoted\" back\\slash");
  kv->SetInt("i", 2147483647);
  kv->SetUint64("u", 0xFFFFFFFFFFFFFFFFull);
  kv->SetFloat("f", -0.125f);
  kv->SetWString("w", u"\u00E9\u20AC");
  kv->SetString("a/b/c", "deep");
  const std::string text = Save(kv.get());

  KeyValuesPtr back(new KeyValues("x"));
  back->UsesEscapeSequences(true);
  ASSERT_TRUE(back->LoadFromBuffer("t", text.c_str()));
  EXPECT_STREQ(back->GetName(), "Root");
  EXPECT_STREQ(back->GetString("s"), "line\none \"quoted\" back\\slash");
  EXPECT_EQ(back->GetInt("i"), 2147483647);
  EXPECT_EQ(back->GetUint64("u"), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_FLOAT_EQ(back->GetFloat("f"), -0.125f);
  EXPECT_STREQ(back->GetString("w"), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_STREQ(back->GetString("a/b/c"), "deep");
  EXPECT_EQ(Save(back.get()), text);
}

TEST(KeyValuesText, FromStringBuildsATree) {
  KeyValuesPtr kv(KeyValues::FromString("cmd", "name joe count #int#42 none #EMPTY# sub { x 1 { anon y } } "
                                               "name jim tail }"));
  EXPECT_STREQ(kv->GetName(), "cmd");
  EXPECT_STREQ(kv->GetString("name"), "jim"); // a repeated name overwrites
  EXPECT_EQ(kv->GetDataType("count"), KeyValues::TYPE_INT);
  EXPECT_EQ(kv->GetInt("count"), 42);
  EXPECT_STREQ(kv->GetString("none", "dflt"), "");
  EXPECT_STREQ(kv->GetString("sub/x"), "1");
  KeyValues *anon = kv->FindKey("sub")->GetFirstTrueSubKey();
  ASSERT_NE(anon, nullptr);
  EXPECT_STREQ(anon->GetName(), "");
  EXPECT_STREQ(anon->GetString("anon"), "y");
  EXPECT_STREQ(kv->GetString("tail", "dflt"), ""); // a value "}" ends the block

  KeyValuesPtr empty(KeyValues::FromString(nullptr, nullptr));
  EXPECT_STREQ(empty->GetName(), "");
  EXPECT_EQ(empty->GetFirstSubKey(), nullptr);
  std::string deep;
  for (int i = 0; i < 3000; ++i)
    deep += "{ ";
  KeyValuesPtr nested(KeyValues::FromString("n", deep.c_str()));
  EXPECT_NE(nested->GetFirstSubKey(), nullptr);
}

} // namespace
