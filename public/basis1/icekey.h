// The ICE block cipher (Information Concealment Engine): 64-bit blocks, a
// key-dependent bit permutation and 8 rounds per key block (16 × level
// rounds; level 0 is the 8-round Thin-ICE). It follows the published
// algorithm bit for bit, so enciphered data interoperates with any correct
// ICE. There is no chaining mode: longer data is enciphered as consecutive
// 8-byte blocks.
//
// Threads: the shared S-boxes are built once, when the first key object is
// created on any thread. A key object itself belongs to one thread at a time.
#pragma once

#include "basis0/platform.h"

class CIceKey {
public:
  // Level n ≥ 1 takes an 8n-byte key and runs 16n rounds; a level below 1
  // takes an 8-byte key and runs 8 rounds.
  explicit CIceKey(int nLevel);
  // Zeroes the key schedule before freeing it.
  ~CIceKey();
  CIceKey(const CIceKey &) = delete;
  CIceKey &operator=(const CIceKey &) = delete;

  // Builds the key schedule from KeySize() key bytes.
  void Set(const unsigned char *pKey);
  // One 8-byte block; the output may be the input.
  void Encrypt(const unsigned char *pPlaintext, unsigned char *pCiphertext) const;
  void Decrypt(const unsigned char *pCiphertext, unsigned char *pPlaintext) const;

  int KeySize() const { return m_nSize * 8; }
  static constexpr int BlockSize() { return 8; }

private:
  struct Subkey_t {
    uint32 m_Val[3];
  };
  void BuildSchedule(uint16 *pKeyBlock, int nFirst, const int *pKeyRotation);

  int32 m_nSize;   // 64-bit key blocks
  int32 m_nRounds;
  Subkey_t *m_pKeySchedule; // m_nRounds entries
};
