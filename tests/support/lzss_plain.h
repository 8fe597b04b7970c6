// The LZSS container written with the plain match search that the
// compressor's hash chains stand for: try every window position from the
// closest back, keep a match only when it is strictly longer, stop at a full
// look-ahead. The tests and the fuzz target hold CLZSS to the same bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The container for in[0..n) with the given window; empty where the
// compressor must refuse (16 bytes or fewer, or no saving of more than 16).
inline std::vector<unsigned char> LzssPlainCompress(const unsigned char *in, uint32_t n, uint32_t nWindow) {
  if (n <= 16)
    return {};
  std::vector<unsigned char> out(n);
  memcpy(out.data(), "LZSS", 4);
  for (int i = 0; i < 4; ++i)
    out[4 + i] = uint8_t(n >> (8 * i));
  uint32_t cursor = 8, control = 0, pos = 0;
  int items = 0;
  while (pos < n) {
    if (items == 0) {
      control = cursor++;
      out[control] = 0;
    }
    items = (items + 1) % 8;
    const uint32_t lookAhead = std::min<uint32_t>(n - pos, 16);
    uint32_t best = 0, bestDistance = 0;
    for (uint32_t d = 1; d <= nWindow && d <= pos && best < lookAhead; ++d) {
      uint32_t len = 0;
      while (len < lookAhead && in[pos - d + len] == in[pos + len])
        ++len;
      if (len > best) {
        best = len;
        bestDistance = d;
      }
    }
    if (best >= 3) {
      out[control] = uint8_t(out[control] >> 1 | 0x80);
      out[cursor++] = uint8_t((bestDistance - 1) >> 4);
      out[cursor++] = uint8_t(((bestDistance - 1) & 15) << 4 | (best - 1));
    } else {
      best = 1;
      out[control] = uint8_t(out[control] >> 1);
      out[cursor++] = in[pos];
    }
    pos += best;
    if (cursor >= n - 16)
      return {};
  }
  if (items == 0)
    out[cursor++] = 1;
  else
    out[control] = uint8_t(((out[control] + 256u) >> 1) >> (7 - items));
  out[cursor++] = 0;
  out[cursor++] = 0;
  out.resize(cursor);
  return out;
}
