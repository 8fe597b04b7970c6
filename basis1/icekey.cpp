// The ICE cipher. The S-boxes are 7th powers in GF(2^8) under four moduli
// per box, XOR-offset and spread over the word by the P-box; the key
// schedule rotates four 16-bit key words by a fixed pattern. All constants
// are the algorithm's published ones.
#include "basis1/icekey.h"

#include <cstring>

namespace {

// Modulus polynomials of each S-box row.
constexpr int kSboxModulus[4][4] = {
    {333, 313, 505, 369}, {379, 375, 319, 391}, {361, 445, 451, 397}, {397, 425, 395, 505}};

// XOR offsets of each S-box row.
constexpr int kSboxXor[4][4] = {
    {0x83, 0x85, 0x9b, 0xcd}, {0xcc, 0xa7, 0xad, 0x41}, {0x4b, 0x2e, 0xd4, 0x33}, {0xea, 0xcb, 0x2e, 0x04}};

// Where each bit of an S-box output lands.
constexpr uint32 kPbox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000};

// Key word rotations: the first eight build forward schedule entries, the
// last eight the reverse ones.
constexpr int kKeyRotation[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

uint32 g_Sbox[4][1024];

// Multiplication in GF(2^8) modulo m.
uint32 GfMultiply(uint32 a, uint32 b, uint32 m) {
  uint32 result = 0;
  while (b) {
    if (b & 1)
      result ^= a;
    a <<= 1;
    b >>= 1;
    if (a >= 256)
      a ^= m;
  }
  return result;
}

// b^7 in GF(2^8) modulo m.
uint32 GfExp7(uint32 b, uint32 m) {
  if (b == 0)
    return 0;
  uint32 x = GfMultiply(b, b, m);
  x = GfMultiply(b, x, m);
  x = GfMultiply(x, x, m);
  return GfMultiply(b, x, m);
}

uint32 Permute32(uint32 x) {
  uint32 result = 0;
  for (const uint32 *pBit = kPbox; x; ++pBit, x >>= 1)
    if (x & 1)
      result |= *pBit;
  return result;
}

void BuildSboxes() {
  for (int i = 0; i < 1024; ++i) {
    const uint32 col = (i >> 1) & 0xff;
    const int row = (i & 0x1) | ((i & 0x200) >> 8);
    for (int box = 0; box < 4; ++box) {
      const uint32 x = GfExp7(col ^ kSboxXor[box][row], kSboxModulus[box][row]) << (24 - 8 * box);
      g_Sbox[box][i] = Permute32(x);
    }
  }
}

uint32 ReadBigEndian(const unsigned char *p) {
  return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | uint32(p[3]);
}

void WriteBigEndian(uint32 v, unsigned char *p) {
  p[0] = uint8(v >> 24);
  p[1] = uint8(v >> 16);
  p[2] = uint8(v >> 8);
  p[3] = uint8(v);
}

// The round function on one 32-bit half with one subkey.
uint32 RoundFunction(uint32 p, const uint32 *pSubkey) {
  // Expand to two 20-bit halves.
  const uint32 tl = ((p >> 16) & 0x3ff) | (((p >> 14) | (p << 18)) & 0xffc00);
  const uint32 tr = (p & 0x3ff) | ((p << 2) & 0xffc00);
  // The keyed permutation swaps the bits the third subkey selects.
  uint32 al = pSubkey[2] & (tl ^ tr);
  uint32 ar = al ^ tr;
  al ^= tl;
  al ^= pSubkey[0];
  ar ^= pSubkey[1];
  return g_Sbox[0][al >> 10] | g_Sbox[1][al & 0x3ff] | g_Sbox[2][ar >> 10] | g_Sbox[3][ar & 0x3ff];
}

} // namespace

CIceKey::CIceKey(int nLevel) {
  // Built once, by whichever thread creates the first key.
  static const bool s_bSboxesBuilt = (BuildSboxes(), true);
  (void)s_bSboxesBuilt;
  if (nLevel < 1) {
    m_nSize = 1;
    m_nRounds = 8;
  } else {
    m_nSize = nLevel;
    m_nRounds = nLevel * 16;
  }
  m_pKeySchedule = new Subkey_t[m_nRounds]();
}

CIceKey::~CIceKey() {
  // volatile so that clearing the key is not dropped as a dead store.
  volatile uint32 *pWords = &m_pKeySchedule[0].m_Val[0];
  for (int i = 0; i < m_nRounds * 3; ++i)
    pWords[i] = 0;
  delete[] m_pKeySchedule;
  m_pKeySchedule = nullptr;
  m_nSize = 0;
  m_nRounds = 0;
}

void CIceKey::BuildSchedule(uint16 *pKeyBlock, int nFirst, const int *pKeyRotation) {
  for (int i = 0; i < 8; ++i) {
    const int nRotation = pKeyRotation[i];
    Subkey_t &subkey = m_pKeySchedule[nFirst + i];
    subkey.m_Val[0] = subkey.m_Val[1] = subkey.m_Val[2] = 0;
    for (int j = 0; j < 15; ++j) {
      uint32 &word = subkey.m_Val[j % 3];
      for (int k = 0; k < 4; ++k) {
        uint16 &keyWord = pKeyBlock[(nRotation + k) & 3];
        const uint32 bit = keyWord & 1;
        word = (word << 1) | bit;
        keyWord = uint16((keyWord >> 1) | ((bit ^ 1) << 15));
      }
    }
  }
}

void CIceKey::Set(const unsigned char *pKey) {
  uint16 keyBlock[4];
  if (m_nRounds == 8) {
    for (int i = 0; i < 4; ++i)
      keyBlock[3 - i] = uint16((pKey[i * 2] << 8) | pKey[i * 2 + 1]);
    BuildSchedule(keyBlock, 0, kKeyRotation);
    return;
  }
  for (int i = 0; i < m_nSize; ++i) {
    const unsigned char *pBlock = pKey + i * 8;
    for (int j = 0; j < 4; ++j)
      keyBlock[3 - j] = uint16((pBlock[j * 2] << 8) | pBlock[j * 2 + 1]);
    BuildSchedule(keyBlock, i * 8, kKeyRotation);
    BuildSchedule(keyBlock, m_nRounds - 8 - i * 8, &kKeyRotation[8]);
  }
}

void CIceKey::Encrypt(const unsigned char *pPlaintext, unsigned char *pCiphertext) const {
  uint32 l = ReadBigEndian(pPlaintext);
  uint32 r = ReadBigEndian(pPlaintext + 4);
  for (int i = 0; i < m_nRounds; i += 2) {
    l ^= RoundFunction(r, m_pKeySchedule[i].m_Val);
    r ^= RoundFunction(l, m_pKeySchedule[i + 1].m_Val);
  }
  WriteBigEndian(r, pCiphertext);
  WriteBigEndian(l, pCiphertext + 4);
}

void CIceKey::Decrypt(const unsigned char *pCiphertext, unsigned char *pPlaintext) const {
  uint32 l = ReadBigEndian(pCiphertext);
  uint32 r = ReadBigEndian(pCiphertext + 4);
  for (int i = m_nRounds - 1; i > 0; i -= 2) {
    l ^= RoundFunction(r, m_pKeySchedule[i].m_Val);
    r ^= RoundFunction(l, m_pKeySchedule[i - 1].m_Val);
  }
  WriteBigEndian(r, pPlaintext);
  WriteBigEndian(l, pPlaintext + 4);
}
