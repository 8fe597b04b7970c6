// CRC-32, MD5 and the 16-bit bucket hashes against published check values
// and values worked out by hand from the definitions.
#include "basis1/checksum_crc.h"
#include "basis1/checksum_md5.h"
#include "basis1/generichash.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CRC32_t Crc(const void *data, int len) {
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, data, len);
  return CRC32_Final(crc);
}

std::string Md5Hex(const std::string &text) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, text.data(), int(text.size()));
  uint8 digest[MD5_DIGEST_LENGTH];
  MD5Final(digest, &ctx);
  return MD5DigestToHex(digest, MD5_DIGEST_LENGTH);
}

TEST(Crc32, PublishedCheckValues) {
  EXPECT_EQ(Crc("", 0), 0u);
  EXPECT_EQ(Crc("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
}

TEST(Crc32, PiecesGiveTheSameValueAsOneBuffer) {
  // Long enough for the eight-byte path, with split points at every
  // alignment so the tail and the wide loop both meet each offset.
  std::vector<uint8> data(1280);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = uint8(i);
  const CRC32_t whole = Crc(data.data(), int(data.size()));
  EXPECT_EQ(whole, 0x1E7A6D24u);
  for (int split = 0; split <= 17; ++split) {
    CRC32_t crc;
    CRC32_Init(&crc);
    CRC32_ProcessBuffer(&crc, data.data(), split);
    CRC32_ProcessBuffer(&crc, data.data() + split, 3);
    CRC32_ProcessBuffer(&crc, data.data() + split + 3, int(data.size()) - split - 3);
    EXPECT_EQ(CRC32_Final(crc), whole) << "split at " << split;
  }
}

// Every length up to a few folding blocks, at every start alignment, and a
// few long buffers, against the definition worked one bit at a time.
TEST(Crc32, MatchesTheBitwiseDefinitionAtEveryLengthAndAlignment) {
  auto bitwise = [](const uint8 *p, size_t n) {
    uint32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      crc ^= p[i];
      for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  std::vector<uint8> data(70000);
  uint32 seed = 12345;
  for (uint8 &b : data) {
    seed = seed * 1103515245u + 12345u;
    b = uint8(seed >> 16);
  }
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n = 0; n <= 300; ++n)
      ASSERT_EQ(Crc(data.data() + offset, int(n)), bitwise(data.data() + offset, n))
          << "offset " << offset << " length " << n;
  for (size_t n : {4095, 4096, 65536, 69999})
    EXPECT_EQ(Crc(data.data() + 1, int(n)), bitwise(data.data() + 1, n)) << n;
  const std::vector<uint8> ones(1000, 0xFF), zeros(1000, 0);
  EXPECT_EQ(Crc(ones.data(), 1000), bitwise(ones.data(), 1000));
  EXPECT_EQ(Crc(zeros.data(), 1000), bitwise(zeros.data(), 1000));
}

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    const char *text, *hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Md5Hex(c.text), c.hex) << '"' << c.text << '"';
}

TEST(Md5, UpdatesInPiecesAcrossBlockBoundaries) {
  // 55, 56 and 64 bytes are where the padding needs one or two blocks.
  for (size_t size : {55u, 56u, 63u, 64u, 65u, 200u}) {
    std::string text(size, 'x');
    for (size_t i = 0; i < size; ++i)
      text[i] = char('a' + i % 26);
    const std::string whole = Md5Hex(text);
    MD5Context ctx;
    MD5Init(&ctx);
    for (size_t at = 0; at < size; at += 7)
      MD5Update(&ctx, text.data() + at, int(std::min<size_t>(7, size - at)));
    uint8 digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &ctx);
    EXPECT_EQ(MD5DigestToHex(digest, MD5_DIGEST_LENGTH), whole) << size;
  }
}

TEST(Md5, HexTextIsCutToItsBuffer) {
  uint8 bytes[40];
  memset(bytes, 0xAB, sizeof(bytes));
  EXPECT_STREQ(MD5DigestToHex(bytes, 2), "abab");
  EXPECT_STREQ(MD5DigestToHex(bytes, 0), "");
  // 64 bytes of text hold 31 digest bytes and the terminator.
  EXPECT_EQ(strlen(MD5DigestToHex(bytes, 40)), 62u);
}

TEST(Md5, PseudoRandomReadsDigestBytesSixToNine) {
  // Values computed independently from the digests of the four bytes.
  const struct {
    int value;
    uint32 expected;
  } cases[] = {{0, 0x2d863277u},  {1, 0xf70b7539u},     {2, 0xce9e4160u},
               {-1, 0x250f055bu}, {12345, 0x02259f87u}, {0x7fffffff, 0xedf71c10u}};
  for (const auto &c : cases)
    EXPECT_EQ(PseudoRandomFromMd5(c.value), c.expected) << c.value;
}

TEST(GenericHash, StringHashes) {
  EXPECT_EQ(HashString(""), 0u);
  EXPECT_EQ(HashString("abc"), 0x72A6u);
  EXPECT_EQ(HashString("ABC"), 0xD64Au);
  EXPECT_EQ(HashStringCaseless("abc"), 0xD64Au);
  EXPECT_EQ(HashStringCaseless("aBc"), HashString("ABC"));
  EXPECT_EQ(HashString("Hello, world"), 0xEDAEu);
}

TEST(GenericHash, BlockHashMatchesStringHashAndCountsZeroBytes) {
  EXPECT_EQ(HashBlock("abc", 3), HashString("abc"));
  EXPECT_EQ(HashBlock("Hello, world", 12), HashString("Hello, world"));
  EXPECT_EQ(HashBlock("", 0), 0u);
  EXPECT_EQ(HashBlock("a\0c", 3), 0xF6CCu);
  EXPECT_EQ(HashBlock("ab\0", 3), 0x6AA6u);
  EXPECT_NE(HashBlock("ab\0", 3), HashString("ab"));
}

TEST(GenericHash, Hash12ReadsLittleEndianWordsHighByteFirst) {
  const uint8 zeros[12] = {};
  const uint8 counting[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const uint8 mixed[12] = {0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4, 0x80, 0x7f, 0, 0xff};
  EXPECT_EQ(Hash12(zeros), 0x0E1Au);
  EXPECT_EQ(Hash12(counting), 0xB9F1u);
  EXPECT_EQ(Hash12(mixed), 0xFFBDu);
}

} // namespace
