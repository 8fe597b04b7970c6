// Bit-stream writer and reader mechanics: field packing across words,
// raw runs, overflow, the reader's partial head word, seeking, and reading
// arbitrary bytes.
#include "basis1/bitbuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Bit `bit` of a byte stream, in stream order.
int StreamBit(const std::vector<unsigned char> &data, int bit) { return (data[bit >> 3] >> (bit & 7)) & 1; }

uint32 StreamBits(const std::vector<unsigned char> &data, int bit, int n) {
  uint32 v = 0;
  for (int i = 0; i < n; ++i)
    v |= uint32(StreamBit(data, bit + i)) << i;
  return v;
}

std::vector<unsigned char> RandomBytes(std::mt19937 &rng, size_t n) {
  std::vector<unsigned char> v(n);
  for (auto &b : v)
    b = static_cast<unsigned char>(rng());
  return v;
}

uint32 RandomField(std::mt19937 &rng, int n) { return rng() & uint32((uint64(1) << n) - 1); }

TEST(BitBufTest, FieldsOfEveryWidthRoundTripAcrossWords) {
  std::mt19937 rng(1);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<unsigned char> buf(256);
    bf_write w(buf.data(), 240); // room for the longer heads below
    std::vector<std::pair<uint32, int>> fields;
    while (w.GetNumBitsLeft() >= 32) {
      const int n = 1 + static_cast<int>(rng() % 32);
      const uint32 v = RandomField(rng, n);
      fields.emplace_back(v, n);
      w.WriteUBitLong(v, n);
    }
    ASSERT_FALSE(w.IsOverflowed());

    // The bytes are the plain bit stream...
    int bit = 0;
    for (auto [v, n] : fields) {
      ASSERT_EQ(StreamBits(buf, bit, n), v);
      bit += n;
    }
    // ...and read back through buffers of every head length.
    for (int head = 0; head < 4; ++head) {
      std::vector<unsigned char> data(buf.begin(), buf.begin() + w.GetNumBytesWritten() + head);
      bf_read r(data.data(), static_cast<int>(data.size()));
      for (auto [v, n] : fields)
        ASSERT_EQ(r.ReadUBitLong(n), v);
      EXPECT_FALSE(r.IsOverflowed());
      EXPECT_EQ(r.GetNumBitsRead(), w.GetNumBitsWritten());
    }
  }
}

TEST(BitBufTest, WritesKeepTheSurroundingBits) {
  std::vector<unsigned char> buf(8, 0xFF);
  bf_write w(buf.data(), 8, 40);
  w.StartWriting(buf.data(), 8, 28);
  w.WriteUBitLong(0, 8); // straddles the first word boundary
  EXPECT_EQ(buf, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0x0F, 0xF0, 0xFF, 0xFF, 0xFF}));
}

// Sets n bits of v at bit `bit`, one bit at a time: the stream model.
void PutStreamBits(std::vector<unsigned char> &data, int bit, uint32 v, int n) {
  for (int i = 0; i < n; ++i, ++bit) {
    const unsigned char mask = static_cast<unsigned char>(1u << (bit & 7));
    data[bit >> 3] = ((v >> i) & 1) ? (data[bit >> 3] | mask) : (data[bit >> 3] & ~mask);
  }
}

// The writer takes a faster path away from the end of its buffer and the
// checked one near it; both must change exactly the field's bits, wherever
// the writing starts and whatever the buffer held.
TEST(BitBufTest, EveryPathWritesOnlyTheFieldBits) {
  std::mt19937 rng(31);
  for (int nBytes : {8, 16, 20, 24, 36, 64}) {
    for (int startBit : {0, 1, 7, 31, 32, 33, 63, 64, 65}) {
      if (startBit > nBytes * 8)
        continue;
      std::vector<unsigned char> buf = RandomBytes(rng, nBytes);
      std::vector<unsigned char> model = buf;
      bf_write w(buf.data(), nBytes);
      w.StartWriting(buf.data(), nBytes, startBit);
      int bit = startBit;
      for (;;) {
        const int kind = int(rng() % 4);
        uint32 bits = 0;
        int n = 0;
        if (kind == 0) {
          n = 1;
          bits = rng() & 1;
          w.WriteOneBit(int(bits));
        } else if (kind == 1) {
          n = 1 + int(rng() % 32);
          bits = RandomField(rng, n);
          w.WriteUBitLong(bits, n);
        } else if (kind == 2) {
          n = 2 + int(rng() % 31);
          const int v = int(int64(RandomField(rng, n - 1)) - (rng() % 2 ? int64(1) << (n - 1) : 0));
          bits = uint32(v) & uint32((uint64(1) << n) - 1);
          w.WriteSBitLong(v, n);
        } else {
          // The coordinate's bits, as a writer with room to spare lays them down.
          const float f = float(int(rng() % 64000) - 32000) / 8.0f;
          unsigned char scratch[64] = {};
          bf_write one(scratch, sizeof(scratch));
          one.WriteBitCoord(f);
          n = one.GetNumBitsWritten();
          bits = StreamBits(std::vector<unsigned char>(scratch, scratch + 8), 0, n);
          w.WriteBitCoord(f);
        }
        if (bit + n > nBytes * 8) {
          EXPECT_TRUE(w.IsOverflowed());
          break;
        }
        ASSERT_FALSE(w.IsOverflowed()) << nBytes << " bytes from bit " << startBit;
        PutStreamBits(model, bit, bits, n);
        bit += n;
        ASSERT_EQ(w.GetNumBitsWritten(), bit);
        ASSERT_EQ(buf, model) << nBytes << " bytes from bit " << startBit << ", kind " << kind << " at " << bit;
      }
    }
  }
}

// A copy of a writer fills in a field it reserved while the original has
// gone on writing after it, in the same words.
TEST(BitBufTest, CopiedWriterFillsInAReservedField) {
  for (int before : {0, 5, 30, 58, 63, 100}) {
    std::vector<unsigned char> buf(64, 0xA5);
    bf_write w(buf.data(), 64);
    for (int i = 0; i < before; ++i)
      w.WriteOneBit(i % 3 == 0);
    const int at = w.GetNumBitsWritten();
    std::vector<unsigned char> model = buf;
    bf_write reserved = w;
    w.WriteUBitLong(0, 20);
    w.WriteUBitLong(0x2AAAAAAu, 26);
    w.WriteOneBit(1);
    reserved.WriteUBitLong(0xBEEF, 16);
    reserved.WriteUBitLong(0xC, 4);
    // The original's later fields are still there, and nothing else moved.
    PutStreamBits(model, at, 0xBEEF | (0xC << 16), 20);
    PutStreamBits(model, at + 20, 0x2AAAAAAu, 26);
    PutStreamBits(model, at + 46, 1, 1);
    EXPECT_EQ(buf, model) << before;
  }
}

// The variable-length and coordinate writes take one inline branch per shape
// away from the end of the buffer and go field by field near it; every shape
// must come out the same both ways, over whatever the buffer held.
TEST(BitBufTest, InlineAndCheckedPathsWriteTheSameShapes) {
  std::vector<std::function<void(bf_write &)>> writes;
  for (uint32 v : {0u, 9u, 15u, 16u, 200u, 255u, 256u, 3000u, 4095u, 4096u, 0x12345678u, 0xFFFFFFFFu})
    writes.push_back([v](bf_write &w) { w.WriteUBitVar(v); });
  for (float f : {0.0f, 0.01f, -0.01f, 0.03125f, -0.5f, 1.0f, -1.0f, 7.0f, -7.25f, 1.5f, 16384.0f,
                  -16384.96875f, 1234.5625f, -3000.0f})
    writes.push_back([f](bf_write &w) { w.WriteBitCoord(f); });
  for (size_t i = 0; i < writes.size(); ++i) {
    for (int startBit : {0, 5, 40}) {
      // Room to spare: the inline branches.
      std::vector<unsigned char> roomy(64, 0x5A);
      bf_write wide(roomy.data(), int(roomy.size()));
      wide.StartWriting(roomy.data(), int(roomy.size()), startBit);
      writes[i](wide);
      // A buffer of two words: the checked forms.
      std::vector<unsigned char> tight(12, 0x5A);
      bf_write narrow(tight.data(), int(tight.size()));
      narrow.StartWriting(tight.data(), int(tight.size()), startBit);
      writes[i](narrow);
      ASSERT_FALSE(wide.IsOverflowed());
      ASSERT_FALSE(narrow.IsOverflowed());
      ASSERT_EQ(narrow.GetNumBitsWritten(), wide.GetNumBitsWritten()) << i;
      EXPECT_TRUE(std::equal(tight.begin(), tight.end(), roomy.begin())) << "write " << i << " from bit " << startBit;
    }
  }
}

TEST(BitBufTest, OutOfRangeValuesAreMaskedAndReported) {
  static int s_reports[BITBUFERROR_NUM_ERRORS];
  static const char *s_name;
  memset(s_reports, 0, sizeof(s_reports));
  SetBitBufErrorHandler([](BitBufErrorType type, const char *name) {
    ++s_reports[type];
    s_name = name;
  });
  std::vector<unsigned char> buf(4);
  bf_write w("msg", buf.data(), 4);
  w.WriteUBitLong(0xFF, 4);
  w.WriteUBitLong(0, 4);
  EXPECT_EQ(buf[0], 0x0F);
  EXPECT_EQ(s_reports[BITBUFERROR_VALUE_OUT_OF_RANGE], 1);
  EXPECT_STREQ(s_name, "msg");

  w.WriteULong(0); // does not fit: one overrun report
  w.WriteULong(0);
  EXPECT_EQ(s_reports[BITBUFERROR_BUFFER_OVERRUN], 1);
  SetBitBufErrorHandler(nullptr);
}

TEST(BitBufTest, IntegerAndFloatFormsRoundTrip) {
  std::vector<unsigned char> buf(64);
  bf_write w(buf.data(), 64);
  w.WriteOneBit(7);
  w.WriteChar(-128);
  w.WriteByte(255);
  w.WriteShort(-32768);
  w.WriteWord(65535);
  w.WriteLong(INT32_MIN);
  w.WriteULong(0xDEADBEEF);
  w.WriteLongLong(INT64_C(-0x123456789ABCDEF));
  w.WriteFloat(-3.25f);
  w.WriteSBitLong(-1, 5);
  w.WriteSBitLong(INT32_MAX, 32);
  w.WriteSBitLong(-1, 1);
  ASSERT_FALSE(w.IsOverflowed());
  EXPECT_EQ(w.GetNumBitsWritten(), 1 + 8 + 8 + 16 + 16 + 32 + 32 + 64 + 32 + 5 + 32 + 1);

  bf_read r(buf.data(), w.GetNumBytesWritten());
  EXPECT_EQ(r.ReadOneBit(), 1);
  EXPECT_EQ(r.ReadChar(), -128);
  EXPECT_EQ(r.ReadByte(), 255);
  EXPECT_EQ(r.ReadShort(), -32768);
  EXPECT_EQ(r.ReadWord(), 65535);
  EXPECT_EQ(r.ReadLong(), INT32_MIN);
  EXPECT_EQ(r.ReadULong(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadLongLong(), INT64_C(-0x123456789ABCDEF));
  EXPECT_EQ(r.ReadFloat(), -3.25f);
  const int before = r.GetNumBitsRead();
  EXPECT_EQ(r.ReadUBitLong(5), 31u); // -1 in five bits is five ones
  r.Seek(before);
  EXPECT_EQ(r.ReadSBitLong(5), -1);
  EXPECT_EQ(r.ReadSBitLong(32), INT32_MAX);
  EXPECT_EQ(r.ReadSBitLong(1), -1);
  EXPECT_FALSE(r.IsOverflowed());
}

TEST(BitBufTest, LongLongStoresTheLowWordFirst) {
  unsigned char buf[8];
  bf_write w(buf, 8);
  w.WriteLongLong(INT64_C(0x0102030405060708));
  const unsigned char expected[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(memcmp(buf, expected, 8), 0);
}

TEST(BitBufTest, RawRunsMatchBitByBitWritesAtEveryAlignment) {
  std::mt19937 rng(2);
  const std::vector<unsigned char> src = RandomBytes(rng, 40);
  for (int start = 0; start < 40; ++start) {
    for (int nBits : {0, 1, 7, 8, 9, 31, 32, 33, 64, 100, 320}) {
      std::vector<unsigned char> a(64, 0xA5), b(64, 0xA5);
      bf_write wa(a.data(), 64), wb(b.data(), 64);
      wa.StartWriting(a.data(), 64, start);
      wb.StartWriting(b.data(), 64, start);
      ASSERT_TRUE(wa.WriteBits(src.data(), nBits));
      for (int i = 0; i < nBits; ++i)
        wb.WriteOneBit(StreamBit(src, i));
      ASSERT_EQ(a, b) << "start " << start << " bits " << nBits;
      ASSERT_EQ(wa.GetNumBitsWritten(), start + nBits);
    }
  }
}

TEST(BitBufTest, ReadBitsAndBytesAndCopyBetweenBuffers) {
  std::mt19937 rng(3);
  const std::vector<unsigned char> src = RandomBytes(rng, 33);
  bf_read r(src.data(), 33);
  r.ReadUBitLong(3);

  unsigned char out[8];
  memset(out, 0xFF, sizeof(out));
  r.ReadBits(out, 45);
  for (int i = 0; i < 45; ++i)
    ASSERT_EQ((out[i >> 3] >> (i & 7)) & 1, StreamBit(src, 3 + i));
  EXPECT_EQ(out[5] >> 5, 0) << "upper bits of the last partial byte are zero";

  unsigned char bytes[4];
  EXPECT_TRUE(r.ReadBytes(bytes, 4));
  EXPECT_EQ(bytes[0], StreamBits(src, 48, 8));

  std::vector<unsigned char> dst(32);
  bf_write w(dst.data(), 32);
  w.WriteOneBit(1);
  EXPECT_TRUE(w.WriteBitsFromBuffer(&r, 100));
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(StreamBit(dst, 1 + i), StreamBit(src, 80 + i));
  EXPECT_FALSE(w.WriteBitsFromBuffer(&r, 200)) << "the reader runs out";
}

TEST(BitBufTest, WriterOverflow) {
  unsigned char buf[8];
  bf_write w(buf, 8);
  EXPECT_EQ(w.GetMaxNumBits(), 64);
  for (int i = 0; i < 64; ++i)
    w.WriteOneBit(1);
  EXPECT_FALSE(w.IsOverflowed());
  w.WriteOneBit(1);
  EXPECT_TRUE(w.IsOverflowed());
  EXPECT_EQ(w.GetNumBitsWritten(), 64);

  w.Reset();
  EXPECT_FALSE(w.IsOverflowed());
  w.WriteUBitLong(0, 30);
  w.WriteULong(0);
  w.WriteByte(0); // does not fit: moves to the end
  EXPECT_TRUE(w.IsOverflowed());
  EXPECT_EQ(w.GetNumBitsLeft(), 0);
  w.WriteOneBit(0);
  EXPECT_EQ(w.GetNumBitsWritten(), 64);

  // Raw runs are all or nothing and keep the position.
  w.StartWriting(buf, 8, 8);
  unsigned char src[8] = {};
  EXPECT_FALSE(w.WriteBytes(src, 8));
  EXPECT_EQ(w.GetNumBitsWritten(), 8);
  EXPECT_FALSE(w.WriteString("overlong text"));
  EXPECT_EQ(w.GetNumBitsWritten(), 8);
}

// A failed raw run sets the flag but keeps the position: from then on single
// bits (and the coordinate's flag bits) are skipped, while fields that fit
// are still written, in a buffer long enough for the inline paths too.
TEST(BitBufTest, AfterAFailedRunOnlyFieldsAreWritten) {
  std::vector<unsigned char> buf(64, 0);
  bf_write w(buf.data(), 64);
  std::vector<unsigned char> run(65, 0xFF);
  EXPECT_FALSE(w.WriteBytes(run.data(), 65));
  ASSERT_TRUE(w.IsOverflowed());
  w.WriteOneBit(1);
  w.WriteBitCoord(1.5f); // flags and sign skipped, then 0 in 14 bits and 16 in 5
  w.WriteUBitLong(0x2A5, 10);
  w.WriteUBitVar(300);
  EXPECT_EQ(w.GetNumBitsWritten(), 14 + 5 + 10 + 14);
  bf_read r(buf.data(), 64);
  EXPECT_EQ(r.ReadUBitLong(14), 0u);
  EXPECT_EQ(r.ReadUBitLong(5), 16u);
  EXPECT_EQ(r.ReadUBitLong(10), 0x2A5u);
  EXPECT_EQ(r.ReadUBitVar(), 300u);
  w.StartWriting(buf.data(), 64);
  w.WriteOneBit(1);
  EXPECT_EQ(w.GetNumBitsWritten(), 1) << "attaching again clears the flag";
}

TEST(BitBufTest, WriterLimits) {
  unsigned char buf[8];
  bf_write rounded(buf, 7); // whole words only
  EXPECT_EQ(rounded.GetMaxNumBits(), 32);
  bf_write limited(buf, 8, 12);
  limited.WriteUBitLong(0, 12);
  limited.WriteOneBit(0);
  EXPECT_TRUE(limited.IsOverflowed());
  bf_write empty;
  empty.WriteUBitLong(1, 1);
  empty.WriteOneBit(1);
  EXPECT_TRUE(empty.IsOverflowed());
  EXPECT_EQ(empty.GetNumBytesWritten(), 0);
}

TEST(BitBufTest, ReaderDeliversEveryBitThenOverflows) {
  std::mt19937 rng(4);
  for (int nBytes = 0; nBytes <= 11; ++nBytes) {
    const std::vector<unsigned char> data = RandomBytes(rng, nBytes);
    bf_read r(data.data(), nBytes);
    for (int i = 0; i < nBytes * 8; ++i) {
      ASSERT_EQ(r.ReadOneBit(), StreamBit(data, i)) << nBytes << " bytes, bit " << i;
      ASSERT_FALSE(r.IsOverflowed());
    }
    EXPECT_EQ(r.GetNumBitsLeft(), 0);
    EXPECT_EQ(r.ReadOneBit(), 0);
    EXPECT_TRUE(r.IsOverflowed()) << nBytes << " bytes";
    EXPECT_EQ(r.ReadUBitLong(32), 0u);
  }
}

// The reader keeps up to two words ahead; fields of every width, with seeks
// between them, still come out bit for bit up to the very end, whatever the
// length and the position of the partial head word.
TEST(BitBufTest, MixedWidthsReadToTheEndOfEveryLength) {
  std::mt19937 rng(12);
  for (int nBytes : {4, 7, 8, 9, 12, 15, 16, 17, 23, 40, 64}) {
    const std::vector<unsigned char> data = RandomBytes(rng, nBytes);
    bf_read r(data.data(), nBytes);
    int bit = 0;
    while (bit < nBytes * 8) {
      if (rng() % 16 == 0) {
        bit = int(rng() % uint32(nBytes * 8));
        ASSERT_TRUE(r.Seek(bit));
      }
      const int n = std::min(1 + int(rng() % 32), nBytes * 8 - bit);
      ASSERT_EQ(r.ReadUBitLong(n), StreamBits(data, bit, n)) << nBytes << " bytes, bit " << bit << ", width " << n;
      bit += n;
      ASSERT_EQ(r.GetNumBitsRead(), bit);
      ASSERT_FALSE(r.IsOverflowed());
    }
    EXPECT_EQ(r.GetNumBitsLeft(), 0);
    EXPECT_EQ(r.ReadOneBit(), 0);
    EXPECT_TRUE(r.IsOverflowed()) << nBytes << " bytes";
  }
}

TEST(BitBufTest, ReadAcrossTheEndOverflowsAndYieldsZero) {
  const std::vector<unsigned char> data = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  bf_read r(data.data(), 5);
  r.ReadUBitLong(20);
  EXPECT_EQ(r.ReadUBitLong(20), 0xFFFFFu);
  EXPECT_FALSE(r.IsOverflowed());

  r.Seek(30);
  EXPECT_EQ(r.ReadUBitLong(11), 0u);
  EXPECT_TRUE(r.IsOverflowed());
}

TEST(BitBufTest, ReadPastTheBitCountWithinTheDataIsNotAnOverflow) {
  const unsigned char data[2] = {0xF0, 0x0F};
  bf_read r(data, 2, 10);
  EXPECT_EQ(r.ReadUBitLong(12), 0xFF0u);
  EXPECT_FALSE(r.IsOverflowed());
  EXPECT_EQ(r.GetNumBitsLeft(), -2);
}

TEST(BitBufTest, SeekLandsOnEveryBit) {
  std::mt19937 rng(5);
  for (int nBytes : {1, 3, 4, 5, 7, 13}) {
    const std::vector<unsigned char> data = RandomBytes(rng, nBytes);
    bf_read r(data.data(), nBytes);
    for (int bit = 0; bit <= nBytes * 8; ++bit) {
      ASSERT_TRUE(r.Seek(bit));
      ASSERT_EQ(r.GetNumBitsRead(), bit);
      const int n = std::min(32, nBytes * 8 - bit);
      if (n > 0) {
        ASSERT_EQ(r.ReadUBitLong(n), StreamBits(data, bit, n)) << nBytes << " bytes, bit " << bit;
      }
      ASSERT_FALSE(r.IsOverflowed());
    }
    bf_read start;
    start.StartReading(data.data(), nBytes, nBytes * 4);
    EXPECT_EQ(start.GetNumBitsRead(), nBytes * 4);
  }
}

TEST(BitBufTest, SeekOutsideTheStreamFails) {
  const unsigned char data[6] = {1, 2, 3, 4, 5, 6};
  for (int bit : {-1, 49, INT32_MAX}) {
    bf_read r(data, 6);
    EXPECT_FALSE(r.Seek(bit));
    EXPECT_TRUE(r.IsOverflowed());
    EXPECT_EQ(r.GetNumBitsRead(), 48);
  }
  bf_read r(data, 6);
  r.ReadUBitLong(3);
  r.StartReading(data, 6);
  EXPECT_FALSE(r.IsOverflowed()) << "attaching again clears the flag";
}

TEST(BitBufTest, NoDataReadsAsOverflow) {
  bf_read empty;
  EXPECT_EQ(empty.ReadUBitLong(8), 0u);
  EXPECT_TRUE(empty.IsOverflowed());
  bf_read null(nullptr, 100);
  char str[4];
  EXPECT_FALSE(null.ReadString(str, sizeof(str)));
  EXPECT_STREQ(str, "");
}

// Arbitrary bytes read with every operation: the reader must stay inside the
// (heap, exactly sized) buffer, every string read must end, and once the
// reader overflows every field yields 0.
TEST(BitBufTest, ArbitraryBytesAreReadSafely) {
  std::mt19937 rng(6);
  for (int trial = 0; trial < 400; ++trial) {
    const std::vector<unsigned char> data = RandomBytes(rng, rng() % 40);
    bf_read r("fuzz", data.data(), static_cast<int>(data.size()));
    for (int op = 0; op < 64; ++op) {
      char str[16];
      unsigned char raw[12];
      switch (rng() % 12) {
      case 0:
        r.ReadUBitLong(1 + rng() % 32);
        break;
      case 1:
        r.ReadUBitVar();
        break;
      case 2:
        r.ReadString(str, sizeof(str), rng() & 1);
        break;
      case 3:
        delete[] r.ReadAndAllocateString();
        break;
      case 4:
        r.ReadBits(raw, rng() % 96);
        break;
      case 5:
        r.ReadBitCoord();
        break;
      case 6:
        r.ReadBitCoordMP(static_cast<BitCoordKind>(rng() % 3));
        break;
      case 7:
        r.ReadBitCellCoord(1 + rng() % 32, static_cast<BitCoordKind>(rng() % 3));
        break;
      case 8:
        r.ReadBitAngle(1 + rng() % 32);
        break;
      case 9:
        r.ReadBitNormal();
        break;
      case 10:
        r.ReadLongLong();
        break;
      case 11:
        r.Seek(static_cast<int>(rng() % (data.size() * 8 + 8)));
        break;
      }
      if (r.IsOverflowed()) {
        EXPECT_EQ(r.ReadULong(), 0u);
        EXPECT_EQ(r.ReadBitCoord(), 0.0f);
        break;
      }
    }
  }
}

} // namespace
