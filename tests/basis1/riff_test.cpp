// RIFF reader: header checks, the chunk walk with padding and nested lists,
// and survival of truncated and random files.
#include "basis1/riff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Files held in memory; handles are 1-based indices into the open list.
class MemoryFiles : public IFileReadBinary {
public:
  std::map<std::string, Bytes> files;
  int openCount = 0;

  intptr_t open(const char *pFileName) override {
    auto it = files.find(pFileName);
    if (it == files.end())
      return 0;
    streams.push_back({&it->second, 0});
    ++openCount;
    return intptr_t(streams.size());
  }
  int read(void *pOutput, int size, intptr_t file) override {
    Stream &s = streams.at(size_t(file - 1));
    const size_t avail = s.pos < s.data->size() ? s.data->size() - s.pos : 0;
    const size_t n = std::min(avail, size_t(size));
    if (n)
      memcpy(pOutput, s.data->data() + s.pos, n);
    s.pos += n;
    return int(n);
  }
  void close(intptr_t) override { --openCount; }
  void seek(intptr_t file, int pos) override { streams.at(size_t(file - 1)).pos = size_t(pos < 0 ? 0 : pos); }
  unsigned int tell(intptr_t file) override { return unsigned(streams.at(size_t(file - 1)).pos); }
  unsigned int size(intptr_t file) override { return unsigned(streams.at(size_t(file - 1)).data->size()); }

private:
  struct Stream {
    const Bytes *data;
    size_t pos;
  };
  std::vector<Stream> streams;
};

void Append(Bytes &out, const char *id) { out.insert(out.end(), id, id + 4); }
void AppendInt(Bytes &out, uint32 v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8(v >> (8 * i)));
}
void AppendChunk(Bytes &out, const char *id, const Bytes &data) {
  Append(out, id);
  AppendInt(out, uint32(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1)
    out.push_back(0);
}
Bytes RiffFile(const char *form, const Bytes &chunks, const char *magic = "RIFF") {
  Bytes out;
  Append(out, magic);
  AppendInt(out, uint32(chunks.size() + 4));
  Append(out, form);
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

struct Seen {
  std::string name;
  int size;
  Bytes data;
  bool operator==(const Seen &) const = default;
};

std::vector<Seen> Walk(CRiffFileReader &reader, int range) {
  std::vector<Seen> seen;
  CRiffChunkIterator it(&reader, range);
  for (bool ok = it.ChunkAvailable(); ok; ok = it.ChunkNext()) {
    const int name = it.ChunkName();
    Seen s{std::string(reinterpret_cast<const char *>(&name), 4), it.ChunkSize(), {}};
    s.data.resize(size_t(it.ChunkSize()));
    EXPECT_EQ(it.ChunkRead(s.data.data()), it.ChunkSize());
    seen.push_back(s);
  }
  return seen;
}

TEST(RiffTest, WalksChunksSkippingThePadByteAfterOddSizes) {
  Bytes chunks;
  AppendChunk(chunks, "odd ", {1, 2, 3, 4, 5});
  AppendChunk(chunks, "fmt ", {6, 7});
  MemoryFiles io;
  io.files["a.wav"] = RiffFile("WAVE", chunks);

  CRiffFileReader reader("a.wav", io);
  EXPECT_EQ(reader.FormType(), RiffId('W', 'A', 'V', 'E'));
  EXPECT_EQ(reader.RiffSize(), int(chunks.size()));
  CRiffChunkIterator it(&reader, reader.RiffSize());
  ASSERT_TRUE(it.ChunkAvailable());
  EXPECT_EQ(it.ChunkName(), RiffId('o', 'd', 'd', ' '));
  EXPECT_EQ(it.ChunkSize(), 5);
  ASSERT_TRUE(it.ChunkNext());
  // The next header sits 8 + 5 + 1 bytes after the first.
  EXPECT_EQ(reader.PositionGet(), 12 + 14 + 8);
  EXPECT_EQ(it.ChunkName(), RiffId('f', 'm', 't', ' '));
  unsigned char two[4] = {};
  EXPECT_EQ(it.ChunkReadPartial(two, 4), 2); // never past the chunk
  EXPECT_EQ(two[0], 6);
  EXPECT_EQ(two[1], 7);
  EXPECT_FALSE(it.ChunkNext());
  EXPECT_EQ(it.ChunkSize(), -1);
  EXPECT_FALSE(it.ChunkNext());
  reader.Close();
  EXPECT_EQ(io.openCount, 0);
}

TEST(RiffTest, ListChunksAreWalkedWithANestedIterator) {
  Bytes inner;
  AppendChunk(inner, "labl", {9, 9, 9});
  AppendChunk(inner, "note", {8});
  Bytes list;
  Append(list, "adtl");
  list.insert(list.end(), inner.begin(), inner.end());
  Bytes chunks;
  AppendChunk(chunks, "LIST", list);
  AppendChunk(chunks, "data", {1, 2, 3, 4});
  MemoryFiles io;
  io.files["b.wav"] = RiffFile("WAVE", chunks);

  CRiffFileReader reader("b.wav", io);
  CRiffChunkIterator it(&reader, reader.RiffSize());
  ASSERT_EQ(it.ChunkName(), RiffId('L', 'I', 'S', 'T'));
  EXPECT_EQ(it.ChunkReadInt(), RiffId('a', 'd', 't', 'l'));
  EXPECT_EQ(Walk(reader, it.ChunkSize() - 4), (std::vector<Seen>{{"labl", 3, {9, 9, 9}}, {"note", 1, {8}}}));
  ASSERT_TRUE(it.ChunkNext());
  EXPECT_EQ(it.ChunkName(), RiffId('d', 'a', 't', 'a'));
  EXPECT_FALSE(it.ChunkNext());
}

TEST(RiffTest, NonRiffAndMissingFilesYieldNoChunks) {
  MemoryFiles io;
  Bytes chunks;
  AppendChunk(chunks, "data", {1, 2});
  io.files["x.wav"] = RiffFile("WAVE", chunks, "RIFX");

  testing::internal::CaptureStdout();
  CRiffFileReader rifx("x.wav", io);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not a RIFF File [x.wav]\n");
  EXPECT_EQ(rifx.RiffSize(), 0);
  EXPECT_FALSE(CRiffChunkIterator(&rifx, 100).ChunkAvailable());

  CRiffFileReader missing("none.wav", io);
  EXPECT_EQ(missing.RiffSize(), 0);
  EXPECT_EQ(missing.FormType(), 0);
  EXPECT_EQ(missing.ReadInt(), 0);
  CRiffChunkIterator it(&missing, 100);
  EXPECT_FALSE(it.ChunkAvailable());
  EXPECT_EQ(it.ChunkSize(), -1);
}

TEST(RiffTest, HugeOrNegativeChunkSizesAreUnavailable) {
  for (uint32 size : {0x10000000u, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
    Bytes chunks;
    Append(chunks, "data");
    AppendInt(chunks, size);
    chunks.resize(chunks.size() + 16);
    MemoryFiles io;
    io.files["h.wav"] = RiffFile("WAVE", chunks);
    CRiffFileReader reader("h.wav", io);
    CRiffChunkIterator it(&reader, reader.RiffSize());
    EXPECT_FALSE(it.ChunkAvailable()) << std::hex << size;
    unsigned char byte;
    EXPECT_EQ(it.ChunkReadPartial(&byte, 1), 0);
    EXPECT_FALSE(it.ChunkNext());
  }
}

// Walks everything a file offers, reading through bounded buffers so that
// a chunk claiming 200 MB allocates nothing; ASan catches any overrun.
void WalkAnything(MemoryFiles &io) {
  CRiffFileReader reader("f", io);
  CRiffChunkIterator it(&reader, reader.RiffSize());
  int steps = 0;
  for (bool ok = it.ChunkAvailable(); ok; ok = it.ChunkNext(), ++steps) {
    ASSERT_GE(it.ChunkSize(), 0);
    ASSERT_LE(steps, 1 << 16) << "the walk must advance";
    unsigned char small[16];
    EXPECT_LE(it.ChunkReadPartial(small, sizeof(small)), it.ChunkSize());
    if (it.ChunkName() == RiffId('L', 'I', 'S', 'T') && it.ChunkSize() >= 4) {
      it.ChunkReadInt();
      CRiffChunkIterator inner(&reader, it.ChunkSize() - 4);
      for (bool in = inner.ChunkAvailable(); in; in = inner.ChunkNext())
        inner.ChunkReadPartial(small, sizeof(small));
    }
  }
}

TEST(RiffTest, TruncatedAndRandomFilesAreWalkedSafely) {
  Bytes list;
  Append(list, "adtl");
  AppendChunk(list, "labl", {1, 2, 3});
  Bytes chunks;
  AppendChunk(chunks, "fmt ", Bytes(16, 7));
  AppendChunk(chunks, "LIST", list);
  AppendChunk(chunks, "data", Bytes(33, 1));
  const Bytes whole = RiffFile("WAVE", chunks);

  MemoryFiles io;
  testing::internal::CaptureStdout();
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    io.files["f"] = Bytes(whole.begin(), whole.begin() + long(cut));
    WalkAnything(io);
  }
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes = whole;
    bytes.resize(rng() % (whole.size() + 32));
    for (int flips = int(rng() % 8); flips >= 0 && !bytes.empty(); --flips)
      bytes[rng() % bytes.size()] = uint8(rng());
    if (round % 4 == 0) // now and then wholly random after a good header
      for (size_t i = 12; i < bytes.size(); ++i)
        bytes[i] = uint8(rng());
    io.files["f"] = bytes;
    WalkAnything(io);
  }
  testing::internal::GetCapturedStdout();
}

} // namespace
