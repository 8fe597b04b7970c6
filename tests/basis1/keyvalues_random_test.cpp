// Outside input: every reader of key-value text, binary trees, conditions
// and one-line strings is fed truncated, mutated and random bytes. Each
// must finish with a usable tree (or a clear failure) and no sanitizer
// report; whatever was read must survive writing, copying and freeing.
#include "basis1/keyvalues.h"
#include "basis1/keyvalues_conditional.h"

#include "basis1/utlbuffer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

const char kSampleText[] = "#base \"missing_base.txt\"\n"
                           "Resource [!$X360]\n"
                           "{\n"
                           "  // a comment\n"
                           "  \"name\" \"value with \\\"escapes\\\" and \\n\" [$WIN32]\n"
                           "  int 3 float 3.0 u64 0x0123456789ABCDEF str 3x\n"
                           "  cond [$WIN32 || ($X360 && !$PS3)] { inner 1 }\n"
                           "  bare value//kept\n"
                           "  \"{\" \"}\"\n"
                           "}\n"
                           "#include \"missing_include.txt\"\n"
                           "Second { a { b { c 1 } } }\n";

// Reads text as a whole buffer (zero bytes included) and uses the result.
void ParseText(const std::string &text, bool escapes) {
  KeyValues *kv = new KeyValues("fuzz");
  kv->UsesEscapeSequences(escapes);
  CUtlBuffer buf(text.data(), int(text.size()), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER);
  EXPECT_TRUE(kv->LoadFromBuffer("fuzz.txt", buf));
  CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
  for (KeyValues *k = kv; k; k = k->GetNextKey())
    k->RecursiveSaveToFile(out, 0);
  CUtlBuffer binary;
  EXPECT_TRUE(kv->WriteAsBinary(binary));
  kv->MakeCopy()->deleteThis();
  kv->deleteThis();
}

// Reads bytes as a binary tree; a failure is allowed, a crash is not.
bool ParseBinary(const std::vector<uint8_t> &bytes) {
  KeyValues *kv = new KeyValues("fuzz");
  CUtlBuffer buf(bytes.data(), int(bytes.size()), CUtlBuffer::READ_ONLY);
  const bool ok = kv->ReadAsBinary(buf);
  CUtlBuffer text(0, 0, CUtlBuffer::TEXT_BUFFER);
  kv->RecursiveSaveToFile(text, 0);
  kv->deleteThis();
  return ok;
}

std::string RandomText(std::mt19937 &rng, const std::string &alphabet, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char &c : text)
    c = alphabet[pick(rng)];
  return text;
}

TEST(KeyValuesRandomInput, TruncatedText) {
  const std::string sample(kSampleText);
  for (size_t length = 0; length <= sample.size(); ++length) {
    ParseText(sample.substr(0, length), false);
    ParseText(sample.substr(0, length), true);
  }
}

TEST(KeyValuesRandomInput, MutatedAndRandomText) {
  std::mt19937 rng(12345);
  const std::string sample(kSampleText);
  std::uniform_int_distribution<size_t> position(0, sample.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 400; ++i) {
    std::string mutated = sample;
    for (int n = 0; n < 1 + i % 8; ++n)
      mutated[position(rng)] = char(byte(rng));
    ParseText(mutated, i % 2 == 0);
  }
  // Text made of the characters that matter to the reader, and raw bytes.
  const std::string tokens = "{}{}\"\"[]$!&|() \n\t/\\#ab01x.-";
  std::string rawBytes;
  for (int c = 0; c < 256; ++c)
    rawBytes += char(c);
  for (int i = 0; i < 400; ++i) {
    ParseText(RandomText(rng, tokens, 300), i % 2 == 0);
    ParseText(RandomText(rng, rawBytes, 300), i % 2 == 1);
  }
}

TEST(KeyValuesRandomInput, TruncatedAndMutatedBinary) {
  KeyValues *kv = new KeyValues("r");
  ASSERT_TRUE(kv->LoadFromBuffer("sample.txt", kSampleText));
  kv->SetWString("wide", u"w\u00E9");
  kv->SetColor("colour", Color(1, 2, 3, 4));
  int dummy;
  kv->SetPtr("pointer", &dummy);
  CUtlBuffer buf;
  ASSERT_TRUE(kv->WriteAsBinary(buf));
  kv->deleteThis();
  const uint8_t *base = static_cast<const uint8_t *>(buf.Base());
  const std::vector<uint8_t> whole(base, base + buf.TellPut());
  EXPECT_TRUE(ParseBinary(whole));
  // Every cut before the last byte leaves a tree without its end: refused.
  for (size_t length = 0; length < whole.size(); ++length)
    EXPECT_FALSE(ParseBinary(std::vector<uint8_t>(whole.begin(), whole.begin() + length))) << length;

  std::mt19937 rng(777);
  std::uniform_int_distribution<size_t> position(0, whole.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 1000; ++i) {
    std::vector<uint8_t> mutated = whole;
    for (int n = 0; n < 1 + i % 6; ++n)
      mutated[position(rng)] = uint8_t(byte(rng));
    ParseBinary(mutated);
  }
  // Random bytes biased towards type bytes and terminators.
  std::uniform_int_distribution<int> small(0, 12);
  for (int i = 0; i < 1000; ++i) {
    std::vector<uint8_t> bytes(size_t(byte(rng)));
    for (uint8_t &b : bytes)
      b = uint8_t(i % 2 ? small(rng) : byte(rng));
    ParseBinary(bytes);
  }
}

TEST(KeyValuesRandomInput, RandomConditionsAndOneLineStrings) {
  std::mt19937 rng(4242);
  const std::string conditionChars = "[]()!&|$ 01_aWIN32X";
  CConditionalEvaluator evaluator;
  auto quiet = [](const char *) {};
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomText(rng, conditionChars, 40);
    bool result = false;
    evaluator.Evaluate(result, text.c_str(), nullptr, quiet);
  }
  const std::string words = "{}{} \n#int#5 #empty# ab";
  for (int i = 0; i < 1000; ++i) {
    const std::string text = RandomText(rng, words, 200);
    KeyValues *kv = KeyValues::FromString("line", text.c_str());
    CUtlBuffer out(0, 0, CUtlBuffer::TEXT_BUFFER);
    kv->RecursiveSaveToFile(out, 0);
    kv->deleteThis();
  }
}

} // namespace
