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

uint64 Load64(const unsigned char *p) {
  uint64 v;
  memcpy(&v, p, 8);
  return v;
}

// Equal leading bytes of pCand and pCur, up to nLookAhead; pCand comes
// before pCur, so both have nLookAhead bytes. A full look-ahead is compared
// as two words without branches: a chain step then costs no misprediction.
template <bool kFull> int MatchLength(const unsigned char *pCand, const unsigned char *pCur, int nLookAhead) {
  if constexpr (kFull) {
    const uint64 x1 = Load64(pCand) ^ Load64(pCur);
    const uint64 x2 = Load64(pCand + 8) ^ Load64(pCur + 8);
    const int n1 = x1 ? __builtin_ctzll(x1) >> 3 : 8; // little-endian: the first differing byte
    const int n2 = x2 ? __builtin_ctzll(x2) >> 3 : 8;
    return n1 < 8 ? n1 : 8 + n2;
  }
  int n = 0;
  while (n < nLookAhead && pCand[n] == pCur[n])
    ++n;
  return n;
}

// The compressor's search structure. The container's rule is the longest
// match among the window's positions (the last window-size input
// positions), up to the look-ahead, the newest (closest) among equal
// lengths. Instead of trying every position that starts with the same byte,
// positions are kept on hash chains, newest first, of their first 3 bytes
// (every match of the minimum length) and of their first 8. A walk ranks
// candidates newest first and keeps one only when it is strictly longer,
// which is the tie rule. Once the short chain yields 8 equal bytes the walk
// moves to that candidate's long chain, which holds every older position
// that could still be longer. A short chain that runs long (repetitive
// input) is set aside for a walk of the long chain first; when that finds
// nothing of 8 bytes, the short walk resumes, stopping at 7. Hash
// collisions only add real window positions, which are ranked like any
// other.
//
// Chains are built ahead of the search, a block at a time, in one tight
// pass: a position's own link is then the head of its chain as it stood
// when the position was reached. Links live in a ring of twice the largest
// window, enough for a block and the window behind it.
constexpr int kLongBytes = 8;
constexpr int kShortSteps = 8; // short-chain candidates before the long chain is tried
constexpr int kHashBits = 13;
constexpr uint32 kRing = 2 * LZSS_WINDOW_SIZE;
constexpr uint32 kHeadBias = 0x8000; // heads hold position + bias: an empty head (0) first reads as 32 K back

class MatchFinder {
public:
  MatchFinder(const unsigned char *pInput, uint32 nLength, uint32 nWindow)
      : m_pInput(pInput), m_nLength(nLength), m_nWindow(nWindow) {
    // Small inputs use (and clear) small tables: a packet is far shorter
    // than the window.
    int hashBits = 8;
    while (hashBits < kHashBits && (1u << hashBits) < nLength)
      ++hashBits;
    m_nShift3 = 32 - hashBits;
    m_nShift8 = 64 - hashBits;
    memset(m_heads3, 0, sizeof(uint16) << hashBits);
    memset(m_heads8, 0, sizeof(uint16) << hashBits);
  }

  // Enters every position up to a block beyond pos (the search's next
  // position); the ring then still holds the window behind pos.
  void IndexFor(uint32 pos) {
    const uint32 end = m_nLength - pos > kRing - m_nWindow ? pos + (kRing - m_nWindow) : m_nLength;
    // Positions with fewer than 8 (3) bytes left can never share that many
    // with a later position.
    const uint32 fullEnd = std::min(end, m_nLength >= kLongBytes ? m_nLength - kLongBytes + 1 : 0);
    const unsigned char *pInput = m_pInput;
    const int shift3 = m_nShift3, shift8 = m_nShift8;
    uint32 at = m_nIndexed;
    for (; at < fullEnd; ++at) {
      const uint64 v = Load64(pInput + at);
      Link(m_heads8, m_links8, uint32((v * 0x9E3779B97F4A7C15ull) >> shift8), at);
      Link(m_heads3, m_links3, ((uint32(v) << 8) * 0x9E3779B1u) >> shift3, at);
    }
    for (; at < end && at + kMinMatch <= m_nLength; ++at) {
      const unsigned char *p = pInput + at;
      const uint32 v = p[0] | p[1] << 8 | p[2] << 16;
      Link(m_heads3, m_links3, ((v << 8) * 0x9E3779B1u) >> shift3, at);
    }
    m_nIndexed = end;
  }
  uint32 Indexed() const { return m_nIndexed; }

  // Longest earlier match for pos within the window, up to nLookAhead bytes;
  // among equal lengths the newest wins. The comparison may run on into pos
  // itself, which is how runs become references at distance 1. Lengths
  // below the minimum match are not reported.
  int FindMatch(uint32 pos, int nLookAhead, uint32 *pMatchPos) const {
    if (nLookAhead == kLookAhead)
      return Find<true>(pos, nLookAhead, pMatchPos);
    if (nLookAhead < kMinMatch)
      return 0;
    return Find<false>(pos, nLookAhead, pMatchPos);
  }

private:
  // Heads keep 16 bits, which halves the tables the tight pass touches. A
  // head from 64 K or more positions back then reads as a nearer one; but
  // such a position has no chain left in any window, so the wrong link only
  // adds earlier real positions to the end of a walk, ranked like any other.
  // A distance of 0 (exactly 64 K back) would not move: it becomes 0xFFFF.
  static void Link(uint16 *pHeads, uint16 *pLinks, uint32 hash, uint32 pos) {
    const uint16 distance = uint16(pos + kHeadBias - pHeads[hash]);
    pLinks[pos & (kRing - 1)] = uint16(distance - (distance == 0));
    pHeads[hash] = uint16(pos + kHeadBias);
  }

  template <bool kFull> int Find(uint32 pos, int nLookAhead, uint32 *pMatchPos) const {
    const unsigned char *pCur = m_pInput + pos;
    const int nStop = std::min(nLookAhead, kLongBytes);
    uint32 cand = pos - m_links3[pos & (kRing - 1)];
    uint32 best = pos;
    int nBest = 0;
    int steps = kShortSteps;
    for (;;) {
      if (pos - cand > m_nWindow) {
        *pMatchPos = best;
        return nBest;
      }
      const int n = MatchLength<kFull>(m_pInput + cand, pCur, nLookAhead);
      best = n > nBest ? cand : best;
      nBest = std::max(n, nBest);
      if (nBest >= nStop || --steps == 0)
        break;
      cand -= m_links3[cand & (kRing - 1)];
    }
    *pMatchPos = best;
    if (nBest >= nLookAhead)
      return nBest;
    if (nBest >= kLongBytes) // every longer match shares the first 8 bytes
      return WalkOn<kFull>(m_links8, pos, best, nBest, nLookAhead, nLookAhead, pMatchPos);
    if (nLookAhead >= kLongBytes) {
      uint32 longBest = pos;
      const int nLong = WalkOn<kFull>(m_links8, pos, pos, 0, nLookAhead, nLookAhead, &longBest);
      if (nLong >= kLongBytes) {
        *pMatchPos = longBest;
        return nLong;
      }
    }
    return WalkOn<kFull>(m_links3, pos, cand, nBest, nLookAhead, std::min(nLookAhead, kLongBytes - 1),
                         pMatchPos);
  }

  // Goes on along a chain from cand (ranked already, or pos itself) until it
  // leaves the window or a match reaches nLongest.
  template <bool kFull>
  int WalkOn(const uint16 *pLinks, uint32 pos, uint32 cand, int nBest, int nLookAhead, int nLongest,
             uint32 *pMatchPos) const {
    const unsigned char *pCur = m_pInput + pos;
    uint32 best = *pMatchPos;
    for (;;) {
      cand -= pLinks[cand & (kRing - 1)];
      if (pos - cand > m_nWindow)
        break;
      const int n = MatchLength<kFull>(m_pInput + cand, pCur, nLookAhead);
      best = n > nBest ? cand : best;
      nBest = std::max(n, nBest);
      if (nBest >= nLongest)
        break;
    }
    *pMatchPos = best;
    return nBest;
  }

  // heads: newest position + kHeadBias (16 bits) per hash; links: distance
  // back to the previous position with the same hash, per ring slot (more
  // than the window: none left in it).
  uint16 m_heads3[1 << kHashBits];
  uint16 m_heads8[1 << kHashBits];
  uint16 m_links3[kRing];
  uint16 m_links8[kRing];
  const unsigned char *m_pInput;
  uint32 m_nLength;
  uint32 m_nWindow;
  uint32 m_nIndexed = 0;
  int m_nShift3;
  int m_nShift8;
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

  MatchFinder finder(pInput, inputLength, uint32(m_nWindowSize));

  memcpy(pOutput, kMagic, sizeof(kMagic));
  StoreLE32(pOutput + 4, inputLength);
  const unsigned int outputLimit = inputLength - kMinShrink;
  unsigned int out = LZSS_HEADER_SIZE;

  unsigned int controlAt = 0;
  uint32 control = 0;
  int nItems = 0; // items in the open group
  uint32 pos = 0;
  while (pos < inputLength) {
    if (pos >= finder.Indexed())
      finder.IndexFor(pos);
    if (nItems == 0) {
      controlAt = out++;
      control = 0;
    }
    nItems = (nItems + 1) & 7;

    // Flags enter at the top and move down one place per item, so a full
    // group ends with its first item in bit 0. Both forms of an item are
    // made and one is kept: literal or reference is the least predictable
    // branch there is.
    const int nLookAhead = static_cast<int>(inputLength - pos < kLookAhead ? inputLength - pos : kLookAhead);
    uint32 matchPos = pos;
    const int nLength = finder.FindMatch(pos, nLookAhead, &matchPos);
    const bool bReference = nLength >= kMinMatch;
    const uint32 distance1 = pos - matchPos - 1; // 0..4095 for a reference
    const uint32 reference = distance1 >> 4 | ((distance1 & 15) << 4 | uint32(nLength - 1)) << 8;
    const uint32 item = bReference ? reference : pInput[pos];
    // Each item adds at most 3 bytes and closing at most 3 more, so with the
    // check below every write stays inside the inputLength-byte output.
    pOutput[out] = static_cast<unsigned char>(item);
    pOutput[out + 1] = static_cast<unsigned char>(item >> 8);
    out += bReference ? 2 : 1;
    control = control >> 1 | uint32(bReference) << 7;
    pOutput[controlAt] = static_cast<unsigned char>(control);
    pos += bReference ? uint32(nLength) : 1;

    if (out >= outputLimit)
      return nullptr;
  }

  // End marker: a set flag after the items of the open group, whose flags
  // are then brought down so that its first item sits in bit 0.
  if (nItems == 0)
    pOutput[out++] = 1;
  else
    pOutput[controlAt] = static_cast<unsigned char>(((control + 256u) >> 1) >> (7 - nItems));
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
