// LZMA containers from outside: the header queries and the bounded decoder.
// A decode yields exactly the size the header promises or fails with 0; it
// never writes past that size nor past the room it is given (a canary
// behind the promised size, and the address sanitizer behind the room),
// and never reads past the input, whatever stream size the header names.
#include "basis1/lzmadecoder.h"
#include "fuzz_container.h"

namespace {

// Promises above this are not given their room (they must then fail),
// which keeps each run fast; a long run of repeats still decodes.
constexpr unsigned int kMaxOutput = 1u << 16;

uint32 LoadLE32(const uint8_t *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32(p[3]) << 24); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const unsigned int inputSize = unsigned(std::min<size_t>(size, UINT32_MAX));
  const bool bCompressed = CLZMA::IsCompressed(data, inputSize);
  const unsigned int promised = CLZMA::GetActualSize(data, inputSize);
  FUZZ_CHECK(bCompressed == (inputSize >= 4 && memcmp(data, "LZMA", 4) == 0));
  FUZZ_CHECK(promised == (bCompressed && inputSize >= 8 ? LoadLE32(data + 4) : 0));

  const std::vector<uint8_t> out =
      FuzzCheckBoundedDecode(CLZMA::SafeUncompress, data, inputSize, promised, kMaxOutput);
  // A success needs its whole stream, which lies inside the input.
  if (!out.empty())
    FUZZ_CHECK(inputSize >= LZMA_HEADER_SIZE && LoadLE32(data + 8) <= inputSize - LZMA_HEADER_SIZE);

  // A container cut in half is read only up to the cut (the sanitizer
  // watches the end of the copy): it decodes as before when its stream
  // still lies inside, and fails otherwise.
  const unsigned int cut = inputSize / 2;
  const std::vector<uint8_t> head(data, data + cut);
  const bool bStreamInside = cut >= LZMA_HEADER_SIZE && LoadLE32(data + 8) <= cut - LZMA_HEADER_SIZE;
  std::vector<uint8_t> again(std::min(promised, kMaxOutput));
  const unsigned int headGot = CLZMA::SafeUncompress(head.data(), cut, again.data(), unsigned(again.size()));
  FUZZ_CHECK(headGot == (bStreamInside ? out.size() : 0));
  if (headGot)
    FUZZ_CHECK(again == out);
  return 0;
}

// --- Seeds: containers around streams from the LZMA SDK's encoder.

#include "LzmaEnc.h"

namespace {

void *SdkAlloc(void *, size_t size) { return malloc(size); }
void SdkFree(void *, void *address) { free(address); }
ISzAlloc g_SdkAlloc = {SdkAlloc, SdkFree};

void StoreLE32(uint8_t *p, uint32 v) {
  for (int i = 0; i < 4; ++i)
    p[i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> Packed(const std::string &text, int lc, int lp, int pb, bool bEndMark) {
  CLzmaEncProps props;
  LzmaEncProps_Init(&props);
  props.level = 5;
  props.dictSize = 1 << 16;
  props.lc = lc, props.lp = lp, props.pb = pb;
  props.numThreads = 1;
  std::vector<uint8_t> out(LZMA_HEADER_SIZE + text.size() + text.size() / 2 + 64);
  SizeT streamSize = out.size() - LZMA_HEADER_SIZE;
  SizeT propsSize = LZMA_PROPS_SIZE;
  const SRes res = LzmaEncode(out.data() + LZMA_HEADER_SIZE, &streamSize,
                              reinterpret_cast<const Byte *>(text.data()), text.size(), &props,
                              out.data() + 12, &propsSize, bEndMark, nullptr, &g_SdkAlloc, &g_SdkAlloc);
  FUZZ_CHECK(res == SZ_OK && propsSize == LZMA_PROPS_SIZE);
  memcpy(out.data(), "LZMA", 4);
  StoreLE32(out.data() + 4, uint32(text.size()));
  StoreLE32(out.data() + 8, uint32(streamSize));
  out.resize(LZMA_HEADER_SIZE + streamSize);
  return out;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::string table;
  for (int i = 0; i < 40; ++i)
    table += "string table entry " + std::to_string(i * 37 % 23) + "\n";
  std::string binary;
  for (int i = 0; i < 700; ++i)
    binary += char(i * i % 251 < 40 ? i : 0);
  return {
      {"table", Packed(table, 3, 0, 2, false)},
      {"table_endmark", Packed(table, 3, 0, 2, true)},
      {"binary_lp2", Packed(binary, 0, 2, 0, false)},
      {"run_lc4", Packed(std::string(3000, 'r'), 4, 0, 4, false)},
      {"one", Packed("!", 3, 0, 2, false)},
  };
}
