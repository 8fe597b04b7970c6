// The LZSS container: the exact compressed form, round trips, refusals, and
// decoders fed broken, truncated and random containers.
#include "basis1/lzss.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "basis0/memalloc.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Compress(const Bytes &in, int nWindow = LZSS_WINDOW_SIZE) {
  Bytes out(in.size());
  unsigned int size = 0;
  CLZSS lzss(nWindow);
  if (!lzss.CompressNoAlloc(in.data(), static_cast<unsigned int>(in.size()), out.data(), &size))
    return {};
  out.resize(size);
  return out;
}

// Decodes with the bounded form into an exactly sized heap block, so that
// any stray read or write shows under the address sanitizer.
unsigned int Decode(const Bytes &container, Bytes *pOut, unsigned int capacity) {
  Bytes input(container); // exactly sized copy
  pOut->assign(capacity, 0);
  return CLZSS::SafeUncompress(input.data(), static_cast<unsigned int>(input.size()), pOut->data(), capacity);
}

Bytes Text(const char *s) { return Bytes(s, s + strlen(s)); }

Bytes Container(uint32 size, const Bytes &stream) {
  Bytes c = {'L', 'Z', 'S', 'S', uint8(size), uint8(size >> 8), uint8(size >> 16), uint8(size >> 24)};
  c.insert(c.end(), stream.begin(), stream.end());
  return c;
}

TEST(LzssTest, ShortOrIncompressibleInputIsRefused) {
  EXPECT_TRUE(Compress(Bytes(16, 0)).empty());
  Bytes distinct(17);
  for (int i = 0; i < 17; ++i)
    distinct[i] = static_cast<unsigned char>(i);
  EXPECT_TRUE(Compress(distinct).empty());

  std::mt19937 rng(1);
  Bytes noise(5000);
  for (auto &b : noise)
    b = static_cast<unsigned char>(rng());
  EXPECT_TRUE(Compress(noise).empty());
  CLZSS lzss;
  unsigned int size = 123;
  EXPECT_EQ(lzss.Compress(noise.data(), 5000, &size), nullptr);
}

TEST(LzssTest, RepeatedPatternHasTheExactForm) {
  Bytes in;
  for (int i = 0; i < 20; ++i)
    in.insert(in.end(), {'a', 'b', 'c'});
  // Three literals, three references (distance 3, length 16), one of length
  // 9, then the end marker in the same group: flags 0,0,0,1,1,1,1,1.
  const Bytes expected =
      Container(60, {0xF8, 'a', 'b', 'c', 0x00, 0x2F, 0x00, 0x2F, 0x00, 0x2F, 0x00, 0x28, 0, 0});
  EXPECT_EQ(Compress(in), expected);
}

TEST(LzssTest, ThousandZeros) {
  const Bytes zeros(1000, 0);
  const Bytes c = Compress(zeros);
  // One literal and 63 references (62 of length 16, one of 7) fill eight
  // groups; the end marker opens a ninth with a control byte of 1.
  ASSERT_EQ(c.size(), 8u + 8 + 1 + 63 * 2 + 3);
  EXPECT_EQ(c[8], 0xFE);
  EXPECT_EQ(c[9], 0);
  EXPECT_EQ(c[10], 0x00);
  EXPECT_EQ(c[11], 0x0F);
  EXPECT_EQ(Bytes(c.end() - 3, c.end()), (Bytes{1, 0, 0}));
  EXPECT_EQ(CLZSS::GetActualSize(c.data()), 1000u);

  Bytes out(1000);
  EXPECT_EQ(CLZSS::Uncompress(c.data(), out.data()), 1000u);
  EXPECT_EQ(out, zeros);
}

TEST(LzssTest, RoundTrips) {
  std::mt19937 rng(2);
  std::vector<Bytes> inputs;
  inputs.push_back(
      Text("the quick brown fox jumps over the lazy dog; the quick brown fox jumps again and again; "
           "the lazy dog sleeps while the quick brown fox jumps over it again and again and again"));
  Bytes mixed;
  for (int i = 0; i < 8000; ++i)
    mixed.push_back(rng() % 4 == 0 ? static_cast<unsigned char>(rng())
                                   : static_cast<unsigned char>("engine"[i % 6]));
  inputs.push_back(mixed);
  Bytes runs;
  for (int i = 0; i < 300; ++i)
    runs.insert(runs.end(), 1 + rng() % 40, static_cast<unsigned char>(rng() % 3));
  inputs.push_back(runs);
  inputs.push_back(Bytes(17 + 8 * 16, 'z'));

  for (int nWindow : {4096, 2048, 256}) {
    for (const Bytes &in : inputs) {
      const Bytes c = Compress(in, nWindow);
      ASSERT_FALSE(c.empty());
      EXPECT_LT(c.size(), in.size() - 16);
      EXPECT_TRUE(CLZSS::IsCompressed(c.data()));
      Bytes out;
      ASSERT_EQ(Decode(c, &out, static_cast<unsigned int>(in.size())), in.size());
      EXPECT_EQ(out, in);
    }
  }
}

TEST(LzssTest, WindowSizeBoundsTheDistance) {
  // A random block repeated 3000 bytes later, with compressible filler that
  // never contains its bytes: only a 4096 window reaches back to it.
  std::mt19937 rng(3);
  Bytes block(64);
  for (auto &b : block)
    b = static_cast<unsigned char>(0x80 | rng());
  Bytes in(block);
  for (int i = 0; i < 3000 - 64; ++i)
    in.push_back(static_cast<unsigned char>("0123456789abcdef"[i % 16]));
  in.insert(in.end(), block.begin(), block.end());

  const Bytes wide = Compress(in, 4096), narrow = Compress(in, 2048);
  EXPECT_LT(wide.size() + 40, narrow.size());
  for (const Bytes *c : {&wide, &narrow}) {
    Bytes out;
    ASSERT_EQ(Decode(*c, &out, static_cast<unsigned int>(in.size())), in.size());
    EXPECT_EQ(out, in);
  }
}

TEST(LzssTest, CompressAllocatesFromTheSharedAllocator) {
  const Bytes in(500, 'q');
  CLZSS lzss;
  unsigned int size = 0;
  unsigned char *p = lzss.Compress(in.data(), 500, &size);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Bytes(p, p + size), Compress(in));
  g_pMemAlloc->Free(p);
}

TEST(LzssTest, HeaderChecks) {
  const Bytes lzma = {'L', 'Z', 'M', 'A', 5, 0, 0, 0};
  EXPECT_FALSE(CLZSS::IsCompressed(lzma.data()));
  EXPECT_EQ(CLZSS::GetActualSize(lzma.data()), 0u);
  EXPECT_FALSE(CLZSS::IsCompressed(nullptr));
  const Bytes c = Container(0x01020304, {});
  EXPECT_EQ(CLZSS::GetActualSize(c.data()), 0x01020304u);
  EXPECT_EQ(CLZSS::GetActualSize(c.data(), 7), 0u);
  EXPECT_FALSE(CLZSS::IsCompressed(c.data(), 3));
  EXPECT_TRUE(CLZSS::IsCompressed(c.data(), 4));
}

TEST(LzssTest, OverlappingReferenceRepeatsAPattern) {
  // 'x', then 6 bytes from distance 1, then the end marker.
  const Bytes c = Container(7, {0x06, 'x', 0x00, 0x05, 0x00, 0x00});
  Bytes out;
  EXPECT_EQ(Decode(c, &out, 7), 7u);
  EXPECT_EQ(out, Text("xxxxxxx"));
}

TEST(LzssTest, BrokenContainersDecodeToZero) {
  const Bytes in(300, 'k');
  const Bytes good = Compress(in);
  Bytes out;
  ASSERT_EQ(Decode(good, &out, 300), 300u);

  auto withSize = [&](uint32 size) {
    Bytes c(good);
    memcpy(&c[4], &size, 4);
    return c;
  };
  const struct {
    const char *what;
    Bytes container;
    unsigned int capacity;
  } cases[] = {
      {"end marker after fewer bytes than announced", withSize(301), 400},
      {"end marker after more bytes than announced", withSize(299), 400},
      {"size 0", withSize(0), 400},
      {"capacity one below the size", good, 299},
      {"wrong magic", Bytes{'L', 'Z', 'S', 'X', 3, 0, 0, 0, 0, 'a', 'b', 'c', 0, 0}, 400},
      {"reference before the output", Container(5, {0x01, 0x00, 0x02}), 400},
      {"no end marker", Container(3, {0x00, 'a', 'b', 'c'}), 400},
      {"header only", Container(3, {}), 400},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Decode(c.container, &out, c.capacity), 0u) << c.what;

  // The trusting forms agree on complete input.
  Bytes big(400);
  EXPECT_EQ(CLZSS::Uncompress(withSize(301).data(), big.data()), 0u);
  EXPECT_EQ(CLZSS::SafeUncompress(good.data(), big.data(), 299), 0u);
  EXPECT_EQ(CLZSS::SafeUncompress(good.data(), big.data(), 300), 300u);
  EXPECT_EQ(CLZSS::Uncompress(nullptr, big.data()), 0u);
}

TEST(LzssTest, TruncatedContainersDecodeToZero) {
  Bytes in;
  for (int i = 0; i < 400; ++i)
    in.push_back(static_cast<unsigned char>("compressible text "[i % 18]));
  const Bytes good = Compress(in);
  for (size_t n = 0; n < good.size(); ++n) {
    Bytes out;
    ASSERT_EQ(Decode(Bytes(good.begin(), good.begin() + n), &out, 400), 0u) << n;
  }
}

TEST(LzssTest, RandomStreamsDecodeSafely) {
  std::mt19937 rng(4);
  int nDecoded = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const uint32 size = 1 + rng() % 8;
    Bytes stream(rng() % 24);
    for (auto &b : stream)
      b = static_cast<unsigned char>(rng() % 4 ? rng() : 0); // some end markers
    Bytes out;
    const unsigned int capacity = (rng() & 1) ? size : size - rng() % (size + 1);
    const unsigned int result = Decode(Container(size, stream), &out, capacity);
    ASSERT_TRUE(result == 0 || result == size);
    nDecoded += result != 0;
  }
  EXPECT_GT(nDecoded, 0) << "some random streams are valid";
}

} // namespace
