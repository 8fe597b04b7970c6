// The compressor's match search against the plain one it stands for: try
// every window position from the closest back, keep a match only when it is
// strictly longer. Both must give the same bytes (and fail alike) on inputs
// that stress long chains, ties, the window's edge, the chains' ring and
// the input's end.
#include "basis1/lzss.h"

#include <gtest/gtest.h>

#include "support/lzss_plain.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes PlainCompress(const Bytes &in, uint32 nWindow) {
  return LzssPlainCompress(in.data(), uint32(in.size()), nWindow);
}

Bytes Compress(const Bytes &in, int nWindow) {
  Bytes out(in.size());
  unsigned int size = 0;
  if (!CLZSS(nWindow).CompressNoAlloc(in.data(), uint32(in.size()), out.data(), &size))
    return {};
  out.resize(size);
  return out;
}

struct Input {
  const char *name;
  Bytes bytes;
};

std::vector<Input> Inputs() {
  std::mt19937 rng(11);
  std::vector<Input> inputs;
  auto add = [&](const char *name, Bytes bytes) { inputs.push_back({name, std::move(bytes)}); };

  Bytes ab(12000); // long chains on every level, ties everywhere
  for (auto &b : ab)
    b = "ab"[rng() & 1];
  add("random a/b", ab);

  Bytes six(9000); // chains of every 3 bytes too long to walk, rarely 8 equal bytes
  for (auto &b : six)
    b = uint8('a' + rng() % 6);
  add("random over six letters", six);

  Bytes text; // source-like text: words, indentation, repeated lines
  static const char *kWords[] = {"int",      "const",   "return", "if", "(", ")",   "{",    "}", ";",
                                 "m_nCount", "pEntity", "->",     "=",  "0", "for", "auto", "&", "nullptr"};
  while (text.size() < 12000) {
    text.insert(text.end(), 2 * (rng() % 4), ' ');
    for (int w = 1 + rng() % 8; w > 0; --w) {
      const char *word = kWords[rng() % std::size(kWords)];
      text.insert(text.end(), word, word + strlen(word));
      text.push_back(' ');
    }
    text.push_back('\n');
  }
  add("text", text);

  Bytes runs;
  while (runs.size() < 6000)
    runs.insert(runs.end(), 1 + rng() % 40, uint8(rng() % 3));
  add("short runs", runs);
  add("zeros", Bytes(5000, 0));

  // A random block repeated to n bytes, with a bit flipped at random gaps of
  // up to maxGap bytes to break the matches.
  auto periodic = [&](size_t period, size_t n, unsigned maxGap) {
    Bytes block(period);
    for (auto &b : block)
      b = uint8(rng());
    Bytes in;
    while (in.size() < n)
      in.insert(in.end(), block.begin(), block.end());
    for (size_t i = 0; i < in.size(); i += 1 + rng() % maxGap)
      in[i] ^= 1;
    return in;
  };
  // Periods that straddle the window sizes, so the best match sits at or
  // just past the window's edge.
  for (int period : {63, 64, 65, 2047, 2048, 2049, 4095, 4096, 4097})
    add("period", periodic(period, 9000, 97));
  // Past 64 KiB: positions beyond what 16 bits hold, many turns of the ring.
  add("long", periodic(1000, 70000, 61));
  // Zeros with rare bytes whose last sighting is exactly 64 K back, or 64 K
  // and a little more (a stale 16-bit head that reads as a near one).
  Bytes sparse(70000, 0);
  for (size_t at : {100u, 100u + 65536u})
    memcpy(&sparse[at], "Q7#", 3);
  for (size_t at : {300u, 300u + 65536u + 40u})
    memcpy(&sparse[at], "W5%", 3);
  add("sparse past 64 K", sparse);

  Bytes noise(3000); // does not shrink: both fail
  for (auto &b : noise)
    b = uint8(rng());
  add("noise", noise);

  Bytes mostlyNoise(noise); // fails late, near the limit
  for (size_t i = 0; i + 40 < mostlyNoise.size(); i += 41)
    memcpy(&mostlyNoise[i + 20], &mostlyNoise[i], 4);
  add("mostly noise", mostlyNoise);

  // Refused without a search.
  add("empty", {});
  add("one byte", {'a'});
  add("16 bytes", Bytes(16, 'a'));

  for (size_t n : {17, 18, 19, 20, 24, 31, 32, 33, 40}) { // short inputs end inside the look-ahead
    Bytes small(n);
    for (size_t i = 0; i < n; ++i)
      small[i] = "aab"[rng() % 3];
    add("short", small);
  }
  return inputs;
}

TEST(LzssSearch, SameBytesAsThePlainSearch) {
  const std::vector<Input> inputs = Inputs();
  // Windows below the 8-byte chains' key and the look-ahead too.
  for (int nWindow : {4096, 2048, 64, 8, 1}) {
    for (const Input &input : inputs) {
      const Bytes expected = PlainCompress(input.bytes, uint32(nWindow));
      EXPECT_EQ(Compress(input.bytes, nWindow), expected)
          << input.name << ", " << input.bytes.size() << " bytes, window " << nWindow;
    }
  }
}

} // namespace
