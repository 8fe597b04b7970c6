// The ICE cipher against the published test vector, and round trips at
// every level.
#include "basis1/icekey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> FromHex(const char *pHex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; pHex[i] && pHex[i + 1]; i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(pHex + i, 2), nullptr, 16)));
  return bytes;
}

TEST(IceKey, PublishedVectors) {
  const struct {
    int m_nLevel;
    const char *m_pKey, *m_pPlain, *m_pCipher;
  } cases[] = {
      {1, "deadbeef01234567", "fedcba9876543210", "7d6ef1ef30d47a96"},
      {0, "deadbeef01234567", "fedcba9876543210", "de240d83a00a9cc0"},
  };
  for (const auto &c : cases) {
    CIceKey key(c.m_nLevel);
    const std::vector<unsigned char> keyBytes = FromHex(c.m_pKey);
    ASSERT_EQ(int(keyBytes.size()), key.KeySize());
    key.Set(keyBytes.data());
    const std::vector<unsigned char> plain = FromHex(c.m_pPlain);
    const std::vector<unsigned char> expected = FromHex(c.m_pCipher);
    unsigned char block[8];
    key.Encrypt(plain.data(), block);
    EXPECT_EQ(memcmp(block, expected.data(), 8), 0) << "level " << c.m_nLevel;
    key.Decrypt(block, block); // in place
    EXPECT_EQ(memcmp(block, plain.data(), 8), 0) << "level " << c.m_nLevel;
  }
}

TEST(IceKey, RoundTripsAtEveryLevelAndLevelsDiffer) {
  const unsigned char plain[8] = {0, 1, 2, 3, 0xfc, 0xfd, 0xfe, 0xff};
  unsigned char keyBytes[16];
  for (int i = 0; i < 16; ++i)
    keyBytes[i] = static_cast<unsigned char>(0x11 * i + 7);
  unsigned char cipher[3][8];
  for (int nLevel = 0; nLevel <= 2; ++nLevel) {
    CIceKey key(nLevel);
    EXPECT_EQ(key.KeySize(), nLevel == 0 ? 8 : 8 * nLevel);
    key.Set(keyBytes);
    key.Encrypt(plain, cipher[nLevel]);
    EXPECT_NE(memcmp(cipher[nLevel], plain, 8), 0) << nLevel;
    unsigned char back[8];
    key.Decrypt(cipher[nLevel], back);
    EXPECT_EQ(memcmp(back, plain, 8), 0) << nLevel;
  }
  // Thin-ICE (8 rounds) and level 1 (16 rounds) share the 8-byte key but
  // not the result.
  EXPECT_NE(memcmp(cipher[0], cipher[1], 8), 0);
}

TEST(IceKey, OneKeyBitChangesTheBlock) {
  unsigned char keyBytes[8] = {};
  const unsigned char plain[8] = {};
  CIceKey a(1), b(1);
  a.Set(keyBytes);
  keyBytes[7] = 1;
  b.Set(keyBytes);
  unsigned char ca[8], cb[8];
  a.Encrypt(plain, ca);
  b.Encrypt(plain, cb);
  EXPECT_NE(memcmp(ca, cb, 8), 0);
}

} // namespace
