// Pearson-style hashing with two 8-bit accumulators: each byte is mixed
// through a fixed permutation of 0..255 into alternately the odd and the
// even accumulator, which together form the 16-bit result.
#include "basis1/generichash.h"

#include "basis0/dbg.h"

#include <cctype>

namespace {

constexpr uint8 kPermutation[256] = {
    238, 164, 191, 168, 115, 16,  142, 11,  213, 214, 57,  151, 248, 252, 26,  198, //
    13,  105, 102, 25,  43,  42,  227, 107, 210, 251, 86,  66,  83,  193, 126, 108, //
    131, 3,   64,  186, 192, 81,  37,  158, 39,  244, 14,  254, 75,  30,  2,   88,  //
    172, 176, 255, 69,  0,   45,  116, 139, 23,  65,  183, 148, 33,  46,  203, 20,  //
    143, 205, 60,  197, 118, 9,   171, 51,  233, 135, 220, 49,  71,  184, 82,  109, //
    36,  161, 169, 150, 63,  96,  173, 125, 113, 67,  224, 78,  232, 215, 35,  219, //
    79,  181, 41,  229, 149, 153, 111, 217, 21,  72,  120, 163, 133, 40,  122, 140, //
    208, 231, 211, 200, 160, 182, 104, 110, 178, 237, 15,  101, 27,  50,  24,  189, //
    177, 130, 187, 92,  253, 136, 100, 212, 19,  174, 70,  22,  170, 206, 162, 74,  //
    247, 5,   47,  32,  179, 117, 132, 195, 124, 123, 245, 128, 236, 223, 12,  84,  //
    54,  218, 146, 228, 157, 94,  106, 31,  17,  29,  194, 34,  56,  134, 239, 246, //
    241, 216, 127, 98,  7,   204, 154, 152, 209, 188, 48,  61,  87,  97,  225, 85,  //
    90,  167, 155, 112, 145, 114, 141, 93,  250, 4,   201, 156, 38,  89,  226, 196, //
    1,   235, 44,  180, 159, 121, 119, 166, 190, 144, 10,  91,  76,  230, 221, 80,  //
    207, 55,  58,  53,  175, 8,   6,   52,  68,  242, 18,  222, 103, 249, 147, 129, //
    138, 243, 28,  185, 62,  59,  240, 202, 234, 99,  77,  73,  199, 137, 95,  165, //
};

constexpr bool IsPermutation(const uint8 (&t)[256]) {
  bool seen[256] = {};
  for (uint8 v : t) {
    if (seen[v])
      return false;
    seen[v] = true;
  }
  return true;
}
static_assert(IsPermutation(kPermutation), "every byte value must appear exactly once");

// The string hashes share one loop; Map turns each character into the byte
// that is hashed.
template <typename Map> unsigned HashText(const char *pszKey, Map map) {
  const uint8 *k = reinterpret_cast<const uint8 *>(pszKey);
  uint8 odd = 0, even = 0;
  for (;;) {
    const uint8 c = map(k[0]);
    if (!c)
      break;
    odd = kPermutation[even ^ c];
    const uint8 d = map(k[1]);
    if (!d)
      break;
    even = kPermutation[odd ^ d];
    k += 2;
  }
  return unsigned(odd) << 8 | even;
}

} // namespace

unsigned HashString(const char *pszKey) {
  return HashText(pszKey, [](uint8 c) { return c; });
}

unsigned HashStringCaseless(const char *pszKey) {
  return HashText(pszKey, [](uint8 c) { return uint8(toupper(c)); });
}

unsigned HashBlock(const void *pKey, int nSize) {
  Assert(nSize >= 0);
  const uint8 *k = static_cast<const uint8 *>(pKey);
  uint8 odd = 0, even = 0;
  for (int i = 0; i < nSize; i += 2) {
    odd = kPermutation[even ^ k[i]];
    if (i + 1 < nSize)
      even = kPermutation[odd ^ k[i + 1]];
  }
  return unsigned(odd) << 8 | even;
}

unsigned Hash12(const void *pKey) {
  const uint8 *k = static_cast<const uint8 *>(pKey);
  uint8 odd = kPermutation[k[1]];
  uint8 even = 0;
  // Each little-endian word from its most significant byte down; with 12
  // bytes every word starts on the even accumulator.
  for (int word = 0; word < 3; ++word) {
    const uint8 *w = k + 4 * word;
    even = kPermutation[odd ^ w[3]];
    odd = kPermutation[even ^ w[2]];
    even = kPermutation[odd ^ w[1]];
    odd = kPermutation[even ^ w[0]];
  }
  return unsigned(even) << 8 | odd;
}
