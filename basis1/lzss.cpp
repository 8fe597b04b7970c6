// CLZSS compressor and decoders.
#include "basis1/lzss.h"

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
constexpr int16 kNone = -1;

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

// The compressor's search structure: for every byte value, a list of the
// window's positions that hold it, newest first. Each window slot owns one
// node; a position reuses the slot of the position one window back, which is
// always the oldest entry of its list.
struct SearchNode {
  uint32 pos;  // input offset, or UINT32_MAX while unused
  int16 newer; // node index
  int16 older;
};
struct SearchList {
  int16 newest;
  int16 oldest;
};

struct SearchTables {
  SearchList lists[256];
  SearchNode nodes[LZSS_WINDOW_SIZE];
  int nWindow;

  explicit SearchTables(int nWindowSize) : nWindow(nWindowSize) {
    for (SearchList &l : lists)
      l = {kNone, kNone};
    for (int i = 0; i < nWindow; ++i)
      nodes[i] = {UINT32_MAX, kNone, kNone};
  }

  void Add(const unsigned char *pInput, uint32 pos) {
    const int16 idx = static_cast<int16>(pos % static_cast<uint32>(nWindow));
    SearchNode &node = nodes[idx];
    if (node.pos != UINT32_MAX) {
      SearchList &old = lists[pInput[node.pos]];
      Assert(old.oldest == idx);
      old.oldest = node.newer;
      if (old.oldest != kNone)
        nodes[old.oldest].older = kNone;
      else
        old.newest = kNone;
    }
    SearchList &list = lists[pInput[pos]];
    node = {pos, kNone, list.newest};
    if (list.newest != kNone)
      nodes[list.newest].newer = idx;
    else
      list.oldest = idx;
    list.newest = idx;
  }

  // Longest earlier match for pos, up to nLookAhead bytes; among equal
  // lengths the newest (closest) wins. The comparison may run on into pos
  // itself, which is how runs become references at distance 1.
  int FindMatch(const unsigned char *pInput, uint32 pos, int nLookAhead, uint32 *pMatchPos) const {
    const unsigned char *pCur = pInput + pos;
    int nBest = 0;
    for (int16 idx = lists[pInput[pos]].newest; idx != kNone; idx = nodes[idx].older) {
      const unsigned char *pCand = pInput + nodes[idx].pos;
      // Only a candidate that also matches at nBest can be strictly longer.
      if (pCand[nBest] != pCur[nBest])
        continue;
      const int n = MatchLength(pCand, pCur, nLookAhead);
      if (n > nBest) {
        nBest = n;
        *pMatchPos = nodes[idx].pos;
        if (n == nLookAhead)
          break;
      }
    }
    return nBest;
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

  SearchTables tables(m_nWindowSize);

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
    int nLength = tables.FindMatch(pInput, pos, nLookAhead, &matchPos);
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
      tables.Add(pInput, pos + i);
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
