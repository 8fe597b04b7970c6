// Key-value files from outside (scripts, resource files, configuration and
// their binary form). The first byte picks the form. What loads writes out,
// and what was written loads again. (Byte equality after a second round is
// not checked yet: some trees, e.g. a text with an unclosed brace or a
// binary stream that ends its own level early, do not settle.)
#include "basis1/keyvalues.h"
#include "basis1/utlbuffer.h"
#include "fuzz_support.h"

#include <string>

namespace {

std::string SaveText(KeyValues *kv) {
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  for (KeyValues *key = kv; key; key = key->GetNextKey())
    key->RecursiveSaveToFile(buf, 0);
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
}

std::string SaveBinary(KeyValues *kv) {
  CUtlBuffer buf;
  kv->WriteAsBinary(buf);
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellPut()));
}

// Loads text and saves it again; false when it does not load.
bool TextRoundTrip(const std::string &text, std::string &out) {
  // The sized form that file bytes take, UTF-16 (FF FE) included.
  KeyValues *kv = new KeyValues("fuzz");
  bool ok = kv->LoadFromBytes("fuzz.txt", text.data(), int(text.size()));
  if (ok)
    out = SaveText(kv);
  kv->deleteThis();
  return ok;
}

bool BinaryRoundTrip(const std::string &bytes, std::string &out) {
  CUtlBuffer in(bytes.data(), int(bytes.size()), CUtlBuffer::READ_ONLY);
  KeyValues *kv = new KeyValues("fuzz");
  bool ok = kv->ReadAsBinary(in);
  if (ok)
    out = SaveBinary(kv);
  kv->deleteThis();
  return ok;
}

void CheckText(const std::string &text) {
  std::string once, twice, thrice;
  if (!TextRoundTrip(text, once))
    return;
  FUZZ_CHECK(TextRoundTrip(once, twice));
  FUZZ_CHECK(TextRoundTrip(twice, thrice));
}

void CheckBinary(const uint8_t *data, size_t size) {
  std::string once, twice, thrice;
  if (!BinaryRoundTrip(std::string(reinterpret_cast<const char *>(data), size), once))
    return;
  FUZZ_CHECK(BinaryRoundTrip(once, twice));
  FUZZ_CHECK(BinaryRoundTrip(twice, thrice));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  if (data[0] & 1) {
    CheckText(FuzzText(data + 1, size - 1));
  } else {
    // An exact-size copy, so any read past the end shows.
    std::vector<uint8_t> copy(data + 1, data + size);
    CheckBinary(copy.data(), copy.size());
  }
  return 0;
}

// --- Seeds: trees written by our own writers, in both forms.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  const char *const kTexts[] = {
      "\"root\"\n{\n\t\"a\"\t\"b\"\n\t\"n\"\t\"3\"\n\t\"f\"\t\"3.5\"\n}\n",
      "root { sub { x 1 } y \"esc\\\"aped\\n\" }",
      "root { a b [$WIN32] c d [!$X360 && $WIN32] }",
      "root { #base \"other.txt\" big 0x0123456789ABCDEF }",
      "// comment only\n",
      "root { unterminated \"",
  };
  int i = 0;
  for (const char *text : kTexts)
    seeds.push_back({"text" + std::to_string(i++), FuzzBytes(std::string("\x01") + text)});

  KeyValues *kv = new KeyValues("root");
  kv->SetString("a", "b");
  kv->SetInt("n", 3);
  kv->SetFloat("f", 2.5f);
  kv->FindKey("sub", true)->SetString("deep", "value");
  seeds.push_back({"binary0", FuzzBytes(std::string("\x00", 1) + SaveBinary(kv))});
  kv->deleteThis();
  return seeds;
}
