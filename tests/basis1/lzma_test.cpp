// The LZMA container around the SDK decoder: header checks, round trips,
// and broken, truncated and random containers. The streams come from a
// small literal-only LZMA encoder below (the engine has no encoder); the
// wire checks in tests/wire add streams from a full encoder.
#include "basis1/lzmadecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Encodes every byte as a literal with lc = lp = pb = 0, which keeps the
// model to one match flag and one literal coder. The range coder is LZMA's.
class LiteralLzmaEncoder {
public:
  static constexpr unsigned char kPropsByte = 0; // (pb * 5 + lp) * 9 + lc

  Bytes Encode(const Bytes &in) {
    uint16 isMatch = kProbInit;
    uint16 literal[0x300];
    for (uint16 &p : literal)
      p = kProbInit;
    for (unsigned char b : in) {
      EncodeBit(isMatch, 0);
      unsigned int symbol = 1;
      for (int i = 7; i >= 0; --i) {
        const int bit = (b >> i) & 1;
        EncodeBit(literal[symbol], bit);
        symbol = (symbol << 1) | bit;
      }
    }
    for (int i = 0; i < 5; ++i)
      ShiftLow();
    return m_out;
  }

private:
  static constexpr uint16 kProbInit = 1024; // half of 1 << 11

  void EncodeBit(uint16 &prob, int bit) {
    const uint32 bound = (m_range >> 11) * prob;
    if (bit == 0) {
      m_range = bound;
      prob += (2048 - prob) >> 5;
    } else {
      m_low += bound;
      m_range -= bound;
      prob -= prob >> 5;
    }
    while (m_range < (1u << 24)) {
      m_range <<= 8;
      ShiftLow();
    }
  }

  // Emits the top byte of low, holding back 0xFF bytes until a carry is known.
  void ShiftLow() {
    if (static_cast<uint32>(m_low) < 0xFF000000u || (m_low >> 32) != 0) {
      unsigned char temp = m_cache;
      do {
        m_out.push_back(static_cast<unsigned char>(temp + (m_low >> 32)));
        temp = 0xFF;
      } while (--m_cacheSize != 0);
      m_cache = static_cast<unsigned char>(m_low >> 24);
    }
    ++m_cacheSize;
    m_low = (m_low & 0x00FFFFFF) << 8;
  }

  uint64 m_low = 0;
  uint32 m_range = 0xFFFFFFFF;
  unsigned char m_cache = 0;
  uint64 m_cacheSize = 1;
  Bytes m_out;
};

void PutLE32(Bytes &b, uint32 v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

Bytes Container(uint32 actualSize, const Bytes &stream,
                unsigned char props = LiteralLzmaEncoder::kPropsByte) {
  Bytes c = {'L', 'Z', 'M', 'A'};
  PutLE32(c, actualSize);
  PutLE32(c, static_cast<uint32>(stream.size()));
  c.push_back(props);
  PutLE32(c, 1 << 16); // dictionary size
  c.insert(c.end(), stream.begin(), stream.end());
  return c;
}

Bytes Pack(const Bytes &in) {
  return Container(static_cast<uint32>(in.size()), LiteralLzmaEncoder().Encode(in));
}

// Bounded decode from an exactly sized copy into an exactly sized block.
unsigned int Decode(const Bytes &container, Bytes *pOut, unsigned int capacity) {
  Bytes input(container);
  pOut->assign(capacity, 0);
  return CLZMA::SafeUncompress(input.data(), static_cast<unsigned int>(input.size()), pOut->data(), capacity);
}

Bytes Sample(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i)
    b[i] = static_cast<unsigned char>("marrowfen "[i % 10] ^ (i / 10));
  return b;
}

TEST(LzmaTest, HeaderChecks) {
  const Bytes lzss = {'L', 'Z', 'S', 'S', 9, 0, 0, 0};
  EXPECT_FALSE(CLZMA::IsCompressed(lzss.data()));
  EXPECT_EQ(CLZMA::GetActualSize(lzss.data()), 0u);
  EXPECT_FALSE(CLZMA::IsCompressed(nullptr));

  const Bytes c = Pack(Sample(300));
  EXPECT_TRUE(CLZMA::IsCompressed(c.data()));
  EXPECT_EQ(CLZMA::GetActualSize(c.data()), 300u);
  EXPECT_EQ(CLZMA::GetActualSize(c.data(), 7), 0u);
  EXPECT_FALSE(CLZMA::IsCompressed(c.data(), 3));
}

TEST(LzmaTest, RoundTrips) {
  for (size_t n : {1, 2, 100, 5000}) {
    const Bytes in = Sample(n);
    const Bytes c = Pack(in);
    Bytes out;
    EXPECT_EQ(Decode(c, &out, static_cast<unsigned int>(n)), n);
    EXPECT_EQ(out, in);

    Bytes whole(n + 16, 0xEE);
    EXPECT_EQ(CLZMA::Uncompress(c.data(), whole.data()), n);
    EXPECT_TRUE(std::equal(in.begin(), in.end(), whole.begin()));
    EXPECT_EQ(whole[n], 0xEE) << "nothing beyond the uncompressed size";
  }
}

TEST(LzmaTest, BrokenContainersDecodeToZero) {
  const Bytes in = Sample(200);
  const Bytes stream = LiteralLzmaEncoder().Encode(in);
  Bytes shortStream(stream.begin(), stream.end() - 8);
  Bytes badProps = Container(200, stream, 225);
  Bytes wrongMagic = Container(200, stream);
  wrongMagic[3] = 'B';
  const struct {
    const char *what;
    Bytes container;
    unsigned int capacity;
  } cases[] = {
      {"announces 0 bytes", Container(0, stream), 300},
      {"announces more than the stream holds", Container(260, stream), 300},
      {"stream cut short", Container(200, shortStream), 300},
      {"first property byte 225", badProps, 300},
      {"capacity below the size", Container(200, stream), 199},
      {"wrong magic", wrongMagic, 300},
  };
  Bytes out;
  for (const auto &c : cases) {
    EXPECT_EQ(Decode(c.container, &out, c.capacity), 0u) << c.what;
  }
  // A stream size beyond the input held.
  Bytes overlong = Container(200, stream);
  overlong[8] += 1;
  EXPECT_EQ(Decode(overlong, &out, 300), 0u);
  Bytes whole(300);
  EXPECT_EQ(CLZMA::Uncompress(Container(0, stream).data(), whole.data()), 0u);
  EXPECT_EQ(CLZMA::Uncompress(nullptr, whole.data()), 0u);
}

TEST(LzmaTest, TruncatedContainersDecodeToZero) {
  const Bytes good = Pack(Sample(120));
  for (size_t n = 0; n < good.size(); ++n) {
    Bytes out;
    ASSERT_EQ(Decode(Bytes(good.begin(), good.begin() + n), &out, 120), 0u) << n;
  }
}

TEST(LzmaTest, RandomStreamsDecodeSafely) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    const uint32 size = 1 + rng() % 300;
    Bytes stream(rng() % 200);
    for (auto &b : stream)
      b = static_cast<unsigned char>(rng());
    if (!stream.empty() && (rng() & 1))
      stream[0] = 0;
    // Mostly small models (the table grows with lc + lp); now and then any
    // property byte, valid or not.
    const int lc = rng() % 4, lp = rng() % 2, pb = rng() % 5;
    const unsigned char props = static_cast<unsigned char>(trial % 50 == 0 ? rng() : (pb * 5 + lp) * 9 + lc);
    Bytes out;
    const unsigned int result = Decode(Container(size, stream, props), &out, size);
    ASSERT_TRUE(result == 0 || result == size);
  }
}

} // namespace
