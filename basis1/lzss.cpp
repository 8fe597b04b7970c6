// CLZSS compressor and decoders.
#include "basis1/lzss.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "basis0/dbg.h"
#include "basis0/memalloc.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "MatchLength reads words as little-endian");

namespace {

constexpr unsigned char kMagic[4] = {'L', 'Z', 'S', 'S'};
constexpr int kLookAhead = 16;          // longest reference
constexpr int kMinMatch = 3;            // shorter matches are written as literals
constexpr unsigned int kMinShrink = 16; // compression must save more than this

uint32 LoadLE32(const unsigned char *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32(p[3]) << 24); }

void StoreLE32(unsigned char *p, uint32 v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Equal leading bytes of pCand and pCur, up to nLookAhead; pCand comes
// before pCur, so both have nLookAhead bytes. Full look-aheads compare eight
// bytes at a time.
int MatchLength(const unsigned char *pCand, const unsigned char *pCur, int nLookAhead) {
  int n = 0;
  if (nLookAhead == kLookAhead) {
    for (; n < kLookAhead; n += 8) {
      uint64 a, b;
      memcpy(&a, pCand + n, 8);
      memcpy(&b, pCur + n, 8);
      if (a != b)
        return n + __builtin_ctzll(a ^ b) / 8; // little-endian: the first differing byte
    }
    return n;
  }
  while (n < nLookAhead && pCand[n] == pCur[n])
    ++n;
  return n;
}

// The compressor's search structure. The container's rule is the longest
// match among the window's positions (the last window-size input positions),
// up to the look-ahead, the newest (closest) among equal lengths. Instead of
// trying every position that starts with the same byte, positions are kept
// on hash chains of their first 3, 6, 10 and 16 bytes, newest first. Every
// position sharing k bytes with the current one is on the current position's
// level-k chain, so when a level's chain holds a match of at least k bytes
// the longest and newest match is on that chain; otherwise the next shorter
// level is tried. Hash collisions only add real window positions, which the
// length and distance comparison ranks like any other.
constexpr int kLevels = 4;
constexpr int kLevelBytes[kLevels] = {16, 10, 6, kMinMatch}; // longest first
constexpr int kMaxHashBits = 12;
constexpr uint16 kNoLink = 0;
constexpr uint64 kMul = 0x9E3779B97F4A7C15ull;
constexpr uint64 kMulHigh = 0xC2B2AE3D27D4EB4Full; // mixes the second word in

uint64 Load64(const unsigned char *p) {
  uint64 v;
  memcpy(&v, p, 8);
  return v;
}

struct SearchTables {
  // head: newest position + 1 per hash (0: none); link: distance back to the
  // next older position on the same chain (0: none), per window slot.
  uint32 heads[kLevels][1 << kMaxHashBits];
  uint16 links[kLevels][LZSS_WINDOW_SIZE];
  const unsigned char *pInput;
  uint32 inputLength;
  uint32 windowMask;
  int hashShift; // 64 - hash bits

  SearchTables(const unsigned char *pIn, uint32 nLength, int nWindowSize)
      : pInput(pIn), inputLength(nLength), windowMask(uint32(nWindowSize - 1)) {
    // Small inputs use (and clear) small tables: a packet is far shorter
    // than the window.
    int hashBits = 8;
    while (hashBits < kMaxHashBits && (1u << hashBits) < nLength)
      ++hashBits;
    hashShift = 64 - hashBits;
    for (uint32(&h)[1 << kMaxHashBits] : heads)
      memset(h, 0, sizeof(uint32) << hashBits);
  }

  // Hash of the first kLevelBytes[level] bytes at pos; the caller makes sure
  // that many bytes remain.
  static uint64 Key(int level, const unsigned char *p) {
    switch (level) {
    case 0: // 16 bytes
      return Load64(p) ^ (Load64(p + 8) * kMulHigh);
    case 1: { // 10 bytes
      uint16 tail;
      memcpy(&tail, p + 8, 2);
      return Load64(p) ^ (uint64(tail) * kMulHigh);
    }
    case 2: { // 6 bytes
      uint32 lo;
      uint16 hi;
      memcpy(&lo, p, 4);
      memcpy(&hi, p + 4, 2);
      return lo | uint64(hi) << 32;
    }
    default: // 3 bytes
      return uint64(p[0]) | uint64(p[1]) << 8 | uint64(p[2]) << 16;
    }
  }
  uint32 Bucket(uint64 key) const { return uint32((key * kMul) >> hashShift); }

  void Insert(int level, uint64 key, uint32 pos) {
    uint32 &head = heads[level][Bucket(key)];
    const uint32 distance = head ? pos + 1 - head : 0;
    links[level][pos & windowMask] = distance <= windowMask ? uint16(distance) : kNoLink;
    head = pos + 1;
  }

  void Add(uint32 pos) {
    const unsigned char *p = pInput + pos;
    const uint32 left = inputLength - pos;
    if (left >= 16) { // the usual case: every level from two loads
      const uint64 a = Load64(p), b = Load64(p + 8);
      Insert(0, a ^ (b * kMulHigh), pos);
      Insert(1, a ^ ((b & 0xFFFF) * kMulHigh), pos);
      Insert(2, a & 0xFFFFFFFFFFFFull, pos);
      Insert(3, a & 0xFFFFFF, pos);
      return;
    }
    // A position with fewer bytes left than a level's length can never
    // match that many bytes of a later position.
    for (int level = 0; level < kLevels; ++level)
      if (left >= uint32(kLevelBytes[level]))
        Insert(level, Key(level, p), pos);
  }

  // Longest earlier match for pos within nWindow positions back, up to
  // nLookAhead bytes; among equal lengths the newest wins. The comparison
  // may run on into pos itself, which is how runs become references at
  // distance 1. Lengths below the minimum match are not reported.
  int FindMatch(uint32 pos, int nLookAhead, uint32 *pMatchPos) const {
    const unsigned char *pCur = pInput + pos;
    const uint32 nWindow = windowMask + 1;
    for (int level = 0; level < kLevels; ++level) {
      if (nLookAhead < kLevelBytes[level])
        continue;
      const uint32 head = heads[level][Bucket(Key(level, pCur))];
      if (!head)
        continue;
      // The levels above found no match of their length, so none is longer
      // than this.
      const int nLongest = level == 0 ? nLookAhead : std::min(nLookAhead, kLevelBytes[level - 1] - 1);
      int nBest = 0;
      uint32 bestPos = 0;
      uint32 cand = head - 1;
      while (pos - cand <= nWindow) {
        const unsigned char *pCand = pInput + cand;
        // Only a candidate that also matches at nBest can be strictly longer;
        // the chain runs newest first, so equal lengths keep the newer one.
        if (pCand[nBest] == pCur[nBest]) {
          const int n = MatchLength(pCand, pCur, nLookAhead);
          if (n > nBest) {
            nBest = n;
            bestPos = cand;
            if (n >= nLongest)
              break;
          }
        }
        const uint16 link = links[level][cand & windowMask];
        if (link == kNoLink || link > cand)
          break;
        cand -= link;
      }
      if (nBest >= kLevelBytes[level]) {
        *pMatchPos = bestPos;
        return nBest;
      }
    }
    return 0;
  }
};

// Decodes a container of at most inputSize bytes into at most unBufSize bytes.
unsigned int Decode(const unsigned char *pInput, size_t inputSize, unsigned char *pOutput, size_t unBufSize) {
  if (!pInput || inputSize < LZSS_HEADER_SIZE || memcmp(pInput, kMagic, sizeof(kMagic)) != 0)
    return 0;
  const uint32 actualSize = LoadLE32(pInput + 4);
  if (actualSize == 0 || actualSize > unBufSize || !pOutput)
    return 0;

  size_t in = LZSS_HEADER_SIZE;
  uint32 out = 0;
  unsigned int control = 0;
  int nControlBits = 0;
  for (;;) {
    if (nControlBits == 0) {
      if (in >= inputSize)
        return 0;
      control = pInput[in++];
      nControlBits = 8;
    }
    const bool bReference = control & 1;
    control >>= 1;
    --nControlBits;

    if (!bReference) {
      if (in >= inputSize || out >= actualSize)
        return 0;
      pOutput[out++] = pInput[in++];
      continue;
    }
    if (inputSize - in < 2)
      return 0;
    const uint32 b1 = pInput[in], b2 = pInput[in + 1];
    in += 2;
    const uint32 distance = (b1 << 4 | b2 >> 4) + 1;
    const uint32 length = (b2 & 15) + 1;
    if (length == 1) // the end marker
      return out == actualSize ? actualSize : 0;
    if (distance > out || length > actualSize - out)
      return 0;
    const unsigned char *pSrc = pOutput + out - distance;
    for (uint32 i = 0; i < length; ++i) // byte by byte: the ranges may overlap
      pOutput[out + i] = pSrc[i];
    out += length;
  }
}

} // namespace

CLZSS::CLZSS(int nWindowSize) : m_nWindowSize(nWindowSize) {
  AssertMsg(nWindowSize > 0 && nWindowSize <= LZSS_WINDOW_SIZE && (nWindowSize & (nWindowSize - 1)) == 0,
            "LZSS window must be a power of two up to 4096");
  // Distances are 12 bits, so a larger window could not be encoded.
  if (m_nWindowSize <= 0 || m_nWindowSize > LZSS_WINDOW_SIZE)
    m_nWindowSize = LZSS_WINDOW_SIZE;
}

unsigned char *CLZSS::CompressNoAlloc(const unsigned char *pInput, unsigned int inputLength,
                                      unsigned char *pOutput, unsigned int *pOutputSize) {
  if (!pInput || !pOutput || inputLength <= kMinShrink)
    return nullptr;

  SearchTables tables(pInput, inputLength, m_nWindowSize);

  memcpy(pOutput, kMagic, sizeof(kMagic));
  StoreLE32(pOutput + 4, inputLength);
  const unsigned int outputLimit = inputLength - kMinShrink;
  unsigned int out = LZSS_HEADER_SIZE;

  unsigned char *pControl = nullptr;
  int nItems = 0; // items in the open group
  uint32 pos = 0;
  while (pos < inputLength) {
    if (nItems == 0) {
      pControl = pOutput + out++;
      *pControl = 0;
    }
    nItems = (nItems + 1) & 7;

    // Flags enter at the top and move down one place per item, so a full
    // group ends with its first item in bit 0.
    const int nLookAhead = static_cast<int>(inputLength - pos < kLookAhead ? inputLength - pos : kLookAhead);
    uint32 matchPos = 0;
    int nLength = tables.FindMatch(pos, nLookAhead, &matchPos);
    if (nLength >= kMinMatch) {
      const uint32 distance1 = pos - matchPos - 1; // 0..4095
      *pControl = static_cast<unsigned char>((*pControl >> 1) | 0x80);
      pOutput[out++] = static_cast<unsigned char>(distance1 >> 4);
      pOutput[out++] = static_cast<unsigned char>(((distance1 & 15) << 4) | (nLength - 1));
    } else {
      nLength = 1;
      *pControl >>= 1;
      pOutput[out++] = pInput[pos];
    }

    for (int i = 0; i < nLength; ++i)
      tables.Add(pos + i);
    pos += nLength;

    // Each item adds at most 3 bytes and closing at most 3 more, so stopping
    // here keeps every write inside the inputLength-byte output.
    if (out >= outputLimit)
      return nullptr;
  }

  // End marker: a set flag after the items of the open group, whose flags
  // are then brought down so that its first item sits in bit 0.
  if (nItems == 0)
    pOutput[out++] = 1;
  else
    *pControl = static_cast<unsigned char>(((*pControl + 256u) >> 1) >> (7 - nItems));
  pOutput[out++] = 0;
  pOutput[out++] = 0;

  if (pOutputSize)
    *pOutputSize = out;
  return pOutput;
}

unsigned char *CLZSS::Compress(const unsigned char *pInput, unsigned int inputLength,
                               unsigned int *pOutputSize) {
  if (inputLength <= kMinShrink)
    return nullptr;
  unsigned char *pOutput = static_cast<unsigned char *>(g_pMemAlloc->Alloc(inputLength));
  if (!CompressNoAlloc(pInput, inputLength, pOutput, pOutputSize)) {
    g_pMemAlloc->Free(pOutput);
    return nullptr;
  }
  return pOutput;
}

bool CLZSS::IsCompressed(const unsigned char *pInput) {
  return pInput && memcmp(pInput, kMagic, sizeof(kMagic)) == 0;
}

bool CLZSS::IsCompressed(const unsigned char *pInput, unsigned int inputSize) {
  return inputSize >= sizeof(kMagic) && IsCompressed(pInput);
}

unsigned int CLZSS::GetActualSize(const unsigned char *pInput) {
  return IsCompressed(pInput) ? LoadLE32(pInput + 4) : 0;
}

unsigned int CLZSS::GetActualSize(const unsigned char *pInput, unsigned int inputSize) {
  return inputSize >= LZSS_HEADER_SIZE ? GetActualSize(pInput) : 0;
}

unsigned int CLZSS::Uncompress(const unsigned char *pInput, unsigned char *pOutput) {
  return Decode(pInput, SIZE_MAX, pOutput, SIZE_MAX);
}

unsigned int CLZSS::SafeUncompress(const unsigned char *pInput, unsigned char *pOutput,
                                   unsigned int unBufSize) {
  return Decode(pInput, SIZE_MAX, pOutput, unBufSize);
}

unsigned int CLZSS::SafeUncompress(const unsigned char *pInput, unsigned int inputSize,
                                   unsigned char *pOutput, unsigned int unBufSize) {
  return Decode(pInput, inputSize, pOutput, unBufSize);
}
