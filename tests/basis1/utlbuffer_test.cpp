// CUtlBuffer in binary use: memory, positions, errors, typed values, the
// overflow hooks, and reading from truncated and random bytes.
#include "basis1/utlbuffer.h"

#include "basis0/memalloc.h"
#include "basis1/characterset.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Bytes(const CUtlBuffer &buf) {
  return std::string(static_cast<const char *>(buf.Base()), size_t(buf.TellMaxPut()));
}

TEST(UtlBufferTest, TypedValuesRoundTripInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "host order");
    CUtlBuffer buf;
    buf.SetBigEndian(bigEndian);
    EXPECT_EQ(buf.IsBigEndian(), bigEndian);
    buf.PutChar('x');
    buf.PutUnsignedChar(200);
    buf.PutShort(-2);
    buf.PutUnsignedShort(0xBEEF);
    buf.PutInt(0x01020304);
    buf.PutUnsignedInt(0xFFFFFFF0u);
    buf.PutInt64(-1234567890123ll);
    buf.PutFloat(1.5f);
    buf.PutDouble(-0.25);
    ASSERT_TRUE(buf.IsValid());
    EXPECT_EQ(buf.TellPut(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 4 + 8);

    // The int's bytes show the order.
    const unsigned char *intBytes = static_cast<const unsigned char *>(buf.Base()) + 6;
    EXPECT_EQ(intBytes[0], bigEndian ? 0x01 : 0x04);

    EXPECT_EQ(buf.GetChar(), 'x');
    EXPECT_EQ(buf.GetUnsignedChar(), 200);
    EXPECT_EQ(buf.GetShort(), -2);
    EXPECT_EQ(buf.GetUnsignedShort(), 0xBEEF);
    EXPECT_EQ(buf.GetInt(), 0x01020304);
    EXPECT_EQ(buf.GetUnsignedInt(), 0xFFFFFFF0u);
    EXPECT_EQ(buf.GetInt64(), -1234567890123ll);
    EXPECT_EQ(buf.GetFloat(), 1.5f);
    EXPECT_EQ(buf.GetDouble(), -0.25);
    EXPECT_TRUE(buf.IsValid());
    EXPECT_EQ(buf.GetBytesRemaining(), 0);
  }
}

TEST(UtlBufferTest, OwnedMemoryGrowsAndStaysTerminated) {
  CUtlBuffer buf;
  EXPECT_EQ(buf.Size(), 0);
  EXPECT_STREQ(buf.String(), "");
  buf.Put("abc", 3);
  EXPECT_EQ(buf.Size(), 32); // bytes start at 32, then double
  EXPECT_STREQ(buf.String(), "abc");
  std::string big(40, 'z');
  buf.Put(big.data(), int(big.size()));
  EXPECT_EQ(buf.Size(), 64);
  EXPECT_EQ(buf.TellMaxPut(), 43);
  EXPECT_EQ(buf.String(), "abc" + big);

  CUtlBuffer sized(0, 16);
  EXPECT_EQ(sized.Size(), 16);
  sized.EnsureCapacity(100);
  EXPECT_EQ(sized.Size(), 101); // room for a terminator too

  buf.Clear();
  EXPECT_EQ(buf.TellPut(), 0);
  EXPECT_EQ(buf.Size(), 64);
  buf.Purge();
  EXPECT_EQ(buf.Size(), 0);
}

TEST(UtlBufferTest, ReadOnlyBufferStartsFullAndRefusesWrites) {
  const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  CUtlBuffer buf(data, 10, CUtlBuffer::READ_ONLY);
  EXPECT_EQ(buf.GetBytesRemaining(), 10);
  EXPECT_EQ(buf.TellMaxPut(), 10);
  buf.Put("x", 1);
  EXPECT_FALSE(buf.IsValid());
  EXPECT_EQ(data[0], '0');
  char out[10];
  buf.Get(out, 10); // reads still work: the get bit is clear
  EXPECT_EQ(memcmp(out, data, 10), 0);
}

TEST(UtlBufferTest, ExternalMemoryIsFixedUnlessGrowable) {
  char fixed[8] = {};
  CUtlBuffer buf(fixed, sizeof(fixed));
  EXPECT_EQ(buf.TellMaxPut(), 0);
  buf.Put("12345678", 8); // fits exactly; the terminator is skipped silently
  EXPECT_TRUE(buf.IsValid());
  buf.Put("9", 1);
  EXPECT_FALSE(buf.IsValid());
  EXPECT_EQ(buf.TellPut(), 8);
  EXPECT_TRUE(buf.IsExternallyAllocated());

  char small[4] = {'w', 'x', 'y', 'z'};
  CUtlBuffer growable(small, sizeof(small), CUtlBuffer::EXTERNAL_GROWABLE);
  growable.Put("abcdefgh", 8);
  EXPECT_TRUE(growable.IsValid());
  EXPECT_FALSE(growable.IsExternallyAllocated());
  EXPECT_STREQ(growable.String(), "abcdefgh");
  EXPECT_EQ(memcmp(small, "\0xyz", 4), 0); // only the starting terminator went there

  // An initial put past the memory is held to its size.
  char ext[6] = "hello";
  buf.SetExternalBuffer(ext, 6, 100, CUtlBuffer::READ_ONLY);
  EXPECT_EQ(buf.TellMaxPut(), 6);
  EXPECT_TRUE(buf.IsValid());
}

TEST(UtlBufferTest, AssumeMemoryTakesOwnership) {
  auto *block = static_cast<char *>(g_pMemAlloc->Alloc(16));
  memcpy(block, "payload", 8);
  CUtlBuffer buf;
  buf.AssumeMemory(block, 16, 7);
  EXPECT_FALSE(buf.IsExternallyAllocated());
  EXPECT_EQ(buf.TellMaxPut(), 7);
  EXPECT_EQ(Bytes(buf), "payload");
  buf.Put("!", 1);
  EXPECT_STREQ(buf.String(), "payload!");
}

TEST(UtlBufferTest, GetOverflowIsStickyUntilASeek) {
  CUtlBuffer buf;
  buf.PutInt(7);
  EXPECT_EQ(buf.GetInt(), 7);
  EXPECT_EQ(buf.GetInt(), 0);
  EXPECT_FALSE(buf.IsValid());
  char c = 'q';
  buf.Get(&c, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(buf.PeekGet(0, 0), nullptr);

  // Writing is a different kind: it still works.
  buf.PutInt(9);
  buf.SeekGet(CUtlBuffer::SEEK_HEAD, 4);
  EXPECT_TRUE(buf.IsValid());
  EXPECT_EQ(buf.GetInt(), 9);

  struct {
    CUtlBuffer::SeekType_t type;
    int offset;
    int get;
    bool valid;
  } const seeks[] = {
      {CUtlBuffer::SEEK_HEAD, 2, 2, true},      {CUtlBuffer::SEEK_CURRENT, 3, 5, true},
      {CUtlBuffer::SEEK_TAIL, 1, 7, true},      {CUtlBuffer::SEEK_TAIL, 0, 8, true},
      {CUtlBuffer::SEEK_HEAD, 9, 9, false},     {CUtlBuffer::SEEK_HEAD, 0, 0, true},
      {CUtlBuffer::SEEK_CURRENT, -1, 0, false}, {CUtlBuffer::SEEK_TAIL, 8, 0, true},
  };
  for (const auto &s : seeks) {
    buf.SeekGet(s.type, s.offset);
    EXPECT_EQ(buf.TellGet(), s.get) << s.type << " " << s.offset;
    EXPECT_EQ(buf.IsValid(), s.valid) << s.type << " " << s.offset;
  }
}

TEST(UtlBufferTest, PeeksAndPartialReadsStayInsideTheData) {
  CUtlBuffer buf;
  buf.Put("0123456789", 10);
  EXPECT_NE(buf.PeekGet(10, 0), nullptr);
  EXPECT_EQ(buf.PeekGet(11, 0), nullptr);
  EXPECT_EQ(buf.PeekGet(2, 9), nullptr);
  EXPECT_EQ(buf.PeekGet(1, -1), nullptr);
  EXPECT_TRUE(buf.IsValid()); // peeking never leaves an error
  EXPECT_TRUE(buf.PeekStringMatch(3, "345", 3));
  EXPECT_FALSE(buf.PeekStringMatch(8, "89X", 3));

  char out[16] = {};
  EXPECT_EQ(buf.GetUpTo(out, 4), 4);
  EXPECT_EQ(buf.GetUpTo(out, 16), 6);
  EXPECT_EQ(std::string(out, 6), "456789");
  EXPECT_EQ(buf.GetUpTo(out, 16), 0);
  EXPECT_TRUE(buf.IsValid());
}

TEST(UtlBufferTest, SeekPutPastTheEndZeroesTheGap) {
  CUtlBuffer buf;
  buf.Put("ab", 2);
  buf.SeekPut(CUtlBuffer::SEEK_HEAD, 6);
  EXPECT_EQ(buf.TellMaxPut(), 6);
  buf.Put("c", 1);
  EXPECT_EQ(Bytes(buf), std::string("ab\0\0\0\0c", 7));
  buf.SeekPut(CUtlBuffer::SEEK_HEAD, 1);
  buf.Put("X", 1);
  EXPECT_EQ(buf.TellMaxPut(), 7);
  EXPECT_EQ(Bytes(buf), std::string("aX\0\0\0\0c", 7));
  buf.SeekPut(CUtlBuffer::SEEK_CURRENT, -5);
  EXPECT_FALSE(buf.IsValid());
}

// A buffer whose put hook records what it is asked, as a paging buffer's
// would.
class CRecordingBuffer : public CUtlBuffer {
public:
  CRecordingBuffer() {
    SetOverflowFuncs(&CRecordingBuffer::GetOverflow,
                     static_cast<UtlBufferOverflowFunc_t>(&CRecordingBuffer::Record));
  }
  std::vector<int> m_Asked;

private:
  bool Record(int nSize) {
    m_Asked.push_back(nSize);
    return PutOverflow(nSize);
  }
};

TEST(UtlBufferTest, PutHookHearsGrowthAndSeeks) {
  CRecordingBuffer buf;
  buf.Put("abcd", 4);
  buf.SeekPut(CUtlBuffer::SEEK_HEAD, 2);
  EXPECT_EQ(buf.m_Asked, (std::vector<int>{4, -3}));
}

// --- Truncated and random input --------------------------------------------------

// Runs every reader over the buffer until it stops making progress; returns
// how many reads ran. Reads of outside bytes may fail but never leave the
// data or loop for ever.
int ReadEverything(CUtlBuffer &buf, std::mt19937 &rng) {
  characterset_t breaks;
  CharacterSetBuild(&breaks, "{}()':");
  char text[8];
  int reads = 0;
  for (int guard = 0; guard < 4096 && buf.GetBytesRemaining() > 0; ++guard) {
    const int before = buf.TellGet();
    switch (rng() % 20) {
    case 0:
      buf.GetInt();
      break;
    case 1:
      buf.GetFloat();
      break;
    case 2:
      buf.GetDouble();
      break;
    case 3:
      buf.GetInt64();
      break;
    case 4:
      buf.GetShort();
      break;
    case 5:
      buf.GetIntHex();
      break;
    case 6:
      buf.GetString(text, sizeof(text));
      break;
    case 7:
      buf.GetLine(text, sizeof(text));
      break;
    case 8:
      buf.GetDelimitedString(GetCStringCharConversion(), text, sizeof(text));
      break;
    case 9:
      buf.GetDelimitedString(GetNoEscCharConversion(), text, sizeof(text));
      break;
    case 10:
      buf.ParseToken(&breaks, text, sizeof(text));
      break;
    case 11:
      buf.ParseToken("{", "}", text, sizeof(text));
      break;
    case 12:
      buf.GetToken("ab");
      break;
    case 13:
      buf.PeekDelimitedStringLength(GetCStringCharConversion(), rng() % 2 == 0);
      break;
    case 14: {
      int i;
      unsigned u;
      float f;
      char s[5];
      buf.Scanf("%d %x%c%4s %f%u", &i, &u, &s[0], s, &f, &u);
      break;
    }
    case 15:
      buf.GetDelimitedChar(GetCStringCharConversion());
      break;
    case 16:
      buf.EatCPPComment();
      buf.EatWhiteSpace();
      break;
    case 17:
      buf.GetUpTo(text, int(rng() % sizeof(text)));
      break;
    case 18:
      buf.Get(text, int(rng() % sizeof(text)));
      break;
    default:
      buf.GetChar();
      break;
    }
    ++reads;
    EXPECT_LE(buf.TellGet(), buf.TellMaxPut());
    if (!buf.IsValid()) {
      // Sticky: a read now changes nothing; a seek starts over further on.
      buf.GetInt();
      EXPECT_FALSE(buf.IsValid());
      buf.SeekGet(CUtlBuffer::SEEK_HEAD, before + 1);
    }
  }
  return reads;
}

TEST(UtlBufferTest, SurvivesTruncatedAndRandomInput) {
  std::mt19937 rng(20260316);
  // Text that the readers like, for the truncations; random bytes besides.
  const std::string sample = "  12 -7 0x1F 3.25e2 \"quoted \\\"esc\\\" \\n\" {key} // comment\n"
                             "<a> b </a> word\r\nline\n\"open ended \\";
  for (int round = 0; round < 400; ++round) {
    std::vector<unsigned char> bytes;
    if (round < int(sample.size())) {
      bytes.assign(sample.begin(), sample.begin() + round); // every truncation
    } else {
      bytes.resize(rng() % 96);
      for (unsigned char &b : bytes)
        b = static_cast<unsigned char>(rng() % 4 ? "\"\\ {}/\n\r0123x-.e"[rng() % 17] : rng());
    }
    for (int flags : {int(CUtlBuffer::READ_ONLY), CUtlBuffer::READ_ONLY | CUtlBuffer::TEXT_BUFFER}) {
      // An exact-size heap copy, so that any read past the data is caught.
      std::unique_ptr<unsigned char[]> data(new unsigned char[bytes.size()]);
      if (!bytes.empty())
        memcpy(data.get(), bytes.data(), bytes.size());
      CUtlBuffer buf(data.get(), int(bytes.size()), flags);
      ReadEverything(buf, rng);
    }
  }
}

} // namespace
