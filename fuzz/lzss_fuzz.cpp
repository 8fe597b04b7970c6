// LZSS containers from outside: the header queries and the bounded decoder.
// A decode yields exactly the size the header promises or fails with 0; it
// never writes past that size nor past the room it is given (a canary
// behind the promised size, and the address sanitizer behind the room).
// What decodes, compressed again and decoded, gives the same bytes. The
// compressor's match search gives the bytes of the plain search it stands
// for, on the fuzzer's bytes and on what they decode to.
#include "../tests/support/lzss_plain.h"
#include "basis0/memalloc.h"
#include "basis1/lzss.h"
#include "fuzz_container.h"

namespace {

// More than an input of the fuzzer's usual size (4096 bytes) can expand
// to (a two-byte reference yields at most 16 bytes).
constexpr unsigned int kMaxOutput = 1u << 16;

// The form for outside bytes, which the container checks call.
unsigned int Decode(const unsigned char *pInput, unsigned int inputSize, unsigned char *pOutput,
                    unsigned int outputCapacity) {
  return CLZSS::SafeUncompress(pInput, inputSize, pOutput, outputCapacity);
}

// The plain search tries the whole window for each item, so it sees only
// as much as it searches quickly.
constexpr unsigned int kMaxPlainWork = 1u << 24; // input bytes x window

void CheckSameAsPlain(const unsigned char *pInput, unsigned int size, int nWindow) {
  size = std::min(size, kMaxPlainWork / unsigned(nWindow));
  std::vector<unsigned char> packed(size);
  unsigned int packedSize = 0;
  const bool bPacked = CLZSS(nWindow).CompressNoAlloc(pInput, size, packed.data(), &packedSize) != nullptr;
  packed.resize(bPacked ? packedSize : 0);
  FUZZ_CHECK(packed == LzssPlainCompress(pInput, size, unsigned(nWindow)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const unsigned int inputSize = unsigned(std::min<size_t>(size, UINT32_MAX));
  const bool bCompressed = CLZSS::IsCompressed(data, inputSize);
  const unsigned int promised = CLZSS::GetActualSize(data, inputSize);
  FUZZ_CHECK(bCompressed == (inputSize >= 4 && memcmp(data, "LZSS", 4) == 0));
  FUZZ_CHECK(promised == 0 || (bCompressed && inputSize >= LZSS_HEADER_SIZE));
  CheckSameAsPlain(data, inputSize, 1 << (inputSize ? data[inputSize - 1] % 13 : 12)); // windows 1..4096

  const std::vector<uint8_t> out = FuzzCheckBoundedDecode(Decode, data, inputSize, promised, kMaxOutput);
  if (out.empty())
    return 0;
  const unsigned int got = unsigned(out.size());
  CheckSameAsPlain(out.data(), got, LZSS_WINDOW_SIZE);
  CheckSameAsPlain(out.data(), got, 64); // many turns of the search's ring

  // A container cut in half is read only up to the cut (the sanitizer
  // watches the end of the copy) and still succeeds only with the same
  // bytes, when its end marker came before the cut.
  const unsigned int cut = inputSize / 2;
  const std::vector<uint8_t> head(data, data + cut);
  std::vector<uint8_t> again(got);
  const unsigned int headGot = Decode(head.data(), cut, again.data(), got);
  FUZZ_CHECK(headGot == 0 || (headGot == got && again == out));

  // Round trip through the compressor, which may decline.
  CLZSS lzss;
  unsigned int packedSize = 0;
  unsigned char *packed = lzss.Compress(out.data(), got, &packedSize);
  if (packed) {
    FUZZ_CHECK(packedSize < got);
    FUZZ_CHECK(CLZSS::GetActualSize(packed, packedSize) == got);
    FUZZ_CHECK(Decode(packed, packedSize, again.data(), got) == got);
    FUZZ_CHECK(again == out);
    g_pMemAlloc->Free(packed);
  }
  return 0;
}

// --- Seeds: containers the compressor made, with both window sizes.

namespace {

std::vector<uint8_t> Packed(const std::string &text, int nWindow) {
  CLZSS lzss(nWindow);
  unsigned int packedSize = 0;
  unsigned char *packed =
      lzss.Compress(reinterpret_cast<const unsigned char *>(text.data()), unsigned(text.size()), &packedSize);
  FUZZ_CHECK(packed);
  std::vector<uint8_t> out(packed, packed + packedSize);
  g_pMemAlloc->Free(packed);
  return out;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::string words;
  for (int i = 0; i < 24; ++i)
    words += "entity " + std::to_string(i * 7 % 11) + " origin 0 0 " + std::to_string(i) + "\n";
  std::string binary;
  for (int i = 0; i < 600; ++i)
    binary += char(i * i % 251 < 40 ? i : 0);
  std::string state;
  for (int i = 0; i < 60; ++i)
    state += "m_iHealth " + std::to_string(100 - i) + " m_vecOrigin " + std::to_string(i * 31 % 97) + "\n";
  std::vector<FuzzSeed> seeds = {
      {"words", Packed(words, 4096)},
      {"state_2048", Packed(state, 2048)},
      {"run", Packed(std::string(300, 'a'), 4096)},
      {"binary", Packed(binary, 4096)},
  };
  // Bytes after the end marker are not part of the stream.
  FuzzSeed trailing = {"trailing", Packed(std::string(64, 'z') + "end", 4096)};
  trailing.bytes.insert(trailing.bytes.end(), {0xde, 0xad});
  seeds.push_back(trailing);
  return seeds;
}
