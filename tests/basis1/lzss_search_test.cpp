// The compressor's match search against the plain one it stands for: try
// every window position from the closest back, keep a match only when it is
// strictly longer. Both must give the same bytes (and fail alike) on inputs
// that stress long chains, ties, the window's edge and the input's end.
#include "basis1/lzss.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The container written with the plain search; empty where it fails.
Bytes PlainCompress(const Bytes &in, uint32 nWindow) {
  const uint32 n = uint32(in.size());
  if (n <= 16)
    return {};
  Bytes out(n);
  const char magic[4] = {'L', 'Z', 'S', 'S'};
  memcpy(out.data(), magic, 4);
  for (int i = 0; i < 4; ++i)
    out[4 + i] = uint8(n >> (8 * i));
  uint32 cursor = 8, control = 0, pos = 0;
  int items = 0;
  while (pos < n) {
    if (items == 0) {
      control = cursor++;
      out[control] = 0;
    }
    items = (items + 1) % 8;
    const uint32 lookAhead = std::min<uint32>(n - pos, 16);
    uint32 best = 0, bestDistance = 0;
    for (uint32 d = 1; d <= nWindow && d <= pos && best < lookAhead; ++d) {
      uint32 len = 0;
      while (len < lookAhead && in[pos - d + len] == in[pos + len])
        ++len;
      if (len > best) {
        best = len;
        bestDistance = d;
      }
    }
    if (best >= 3) {
      out[control] = uint8(out[control] >> 1 | 0x80);
      out[cursor++] = uint8((bestDistance - 1) >> 4);
      out[cursor++] = uint8(((bestDistance - 1) & 15) << 4 | (best - 1));
    } else {
      best = 1;
      out[control] = uint8(out[control] >> 1);
      out[cursor++] = in[pos];
    }
    pos += best;
    if (cursor >= n - 16)
      return {};
  }
  if (items == 0)
    out[cursor++] = 1;
  else
    out[control] = uint8(((out[control] + 256u) >> 1) >> (7 - items));
  out[cursor++] = 0;
  out[cursor++] = 0;
  out.resize(cursor);
  return out;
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

  Bytes text; // source-like text: words, indentation, repeated lines
  static const char *kWords[] = {"int",  "const", "return", "if", "(", ")",   "{",     "}",      ";",
                                 "m_nCount", "pEntity", "->", "=", "0", "for", "auto", "&", "nullptr"};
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

  // Periods that straddle the window sizes, so the best match sits at or
  // just past the window's edge.
  for (int period : {63, 64, 65, 2047, 2048, 2049, 4095, 4096, 4097}) {
    Bytes block(period);
    for (auto &b : block)
      b = uint8(rng());
    Bytes in;
    while (in.size() < 9000)
      in.insert(in.end(), block.begin(), block.end());
    for (size_t i = 0; i < in.size(); i += 1 + rng() % 97)
      in[i] ^= 1; // breaks the matches at random places
    add("period", in);
  }

  Bytes noise(3000); // does not shrink: both fail
  for (auto &b : noise)
    b = uint8(rng());
  add("noise", noise);

  Bytes mostlyNoise(noise); // fails late, near the limit
  for (size_t i = 0; i + 40 < mostlyNoise.size(); i += 41)
    memcpy(&mostlyNoise[i + 20], &mostlyNoise[i], 4);
  add("mostly noise", mostlyNoise);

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
  for (int nWindow : {4096, 2048, 64}) {
    for (const Input &input : inputs) {
      const Bytes expected = PlainCompress(input.bytes, uint32(nWindow));
      EXPECT_EQ(Compress(input.bytes, nWindow), expected)
          << input.name << ", " << input.bytes.size() << " bytes, window " << nWindow;
    }
  }
}

} // namespace
