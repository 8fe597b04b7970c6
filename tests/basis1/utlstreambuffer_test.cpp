// File-backed buffer: paging windows on reads, flushing on writes, delayed
// opening, seeks, refused text buffers and files that lie about their size.
#include "basis1/utlstreambuffer.h"

#include "basis1/utlbufferutil.h"
#include "basis1/utlstring.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Pattern(int size) {
  std::string bytes(size_t(size), '\0');
  for (int i = 0; i < size; ++i)
    bytes[size_t(i)] = char(i * 31 + i / 251);
  return bytes;
}

// Stdio with a log of read sizes, and a size that can be made to lie.
struct CountingIO {
  static inline std::vector<int> reads;
  static inline unsigned int sizeBonus = 0;

  static void *Open(const char *pName, const char *pMode, int, const char *) { return fopen(pName, pMode); }
  static void Close(void *f) { fclose(static_cast<FILE *>(f)); }
  static int Read(void *p, int n, void *f) {
    reads.push_back(n);
    return int(fread(p, 1, size_t(n), static_cast<FILE *>(f)));
  }
  static int Write(const void *p, int n, void *f) {
    return int(fwrite(p, 1, size_t(n), static_cast<FILE *>(f)));
  }
  static void Seek(void *f, int pos) { fseek(static_cast<FILE *>(f), pos, SEEK_SET); }
  static unsigned int Size(void *f) {
    FILE *fp = static_cast<FILE *>(f);
    const long here = ftell(fp);
    fseek(fp, 0, SEEK_END);
    const long size = ftell(fp);
    fseek(fp, here, SEEK_SET);
    return unsigned(size) + sizeBonus;
  }
  static constexpr StreamBufferFileIO_t kIO = {Open, Close, Read, Write, Seek, Size};
};

class UtlStreamBufferTest : public testing::Test {
protected:
  UtlStreamBufferTest() {
    CountingIO::reads.clear();
    CountingIO::sizeBonus = 0;
    SetStreamBufferFileIO(&CountingIO::kIO);
  }
  ~UtlStreamBufferTest() override { SetStreamBufferFileIO(nullptr); }

  ScratchFolder folder;
};

TEST_F(UtlStreamBufferTest, ASequentialReadArrivesWholeIn16KWindows) {
  const std::string data = Pattern(40000);
  folder.Write("in.bin", data);
  CUtlStreamBuffer buf((folder / "in.bin").c_str(), nullptr, CUtlBuffer::READ_ONLY);
  ASSERT_TRUE(buf.IsValid());
  EXPECT_EQ(buf.TellMaxPut(), 40000);

  std::string got;
  for (int step = 1; buf.GetBytesRemaining() > 0; step = step % 997 + 13) {
    char chunk[1024];
    const int n = std::min(step, buf.GetBytesRemaining());
    buf.Get(chunk, n);
    ASSERT_TRUE(buf.IsValid()) << got.size();
    got.append(chunk, size_t(n));
  }
  EXPECT_TRUE(got == data);
  // Each window refills what the previous one did not keep: 16 KB reads,
  // the last one cut by the end of the file.
  ASSERT_GE(CountingIO::reads.size(), 3u);
  EXPECT_EQ(CountingIO::reads[0], 16384);
  for (int n : CountingIO::reads)
    EXPECT_LE(n, 16384);
  char one;
  buf.Get(&one, 1);
  EXPECT_FALSE(buf.IsValid());
}

TEST_F(UtlStreamBufferTest, SeeksAndOversizedReadsMoveAndGrowTheWindow) {
  const std::string data = Pattern(50000);
  folder.Write("in.bin", data);
  CUtlStreamBuffer buf((folder / "in.bin").c_str(), "GAME", CUtlBuffer::READ_ONLY);
  std::string chunk(30000, '\0');

  buf.SeekGet(CUtlBuffer::SEEK_HEAD, 45000);
  buf.Get(chunk.data(), 100);
  EXPECT_EQ(chunk.substr(0, 100), data.substr(45000, 100));
  buf.SeekGet(CUtlBuffer::SEEK_HEAD, 7);
  buf.Get(chunk.data(), 30000); // more than a window
  EXPECT_TRUE(chunk == data.substr(7, 30000));
  buf.SeekGet(CUtlBuffer::SEEK_TAIL, 0);
  EXPECT_TRUE(buf.IsValid()); // the end of the data is a place, not an error
  EXPECT_EQ(buf.GetBytesRemaining(), 0);
  buf.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
  EXPECT_EQ(buf.GetInt(), *reinterpret_cast<const int *>(data.data()));
}

TEST_F(UtlStreamBufferTest, WritingFlushesWindowsAndCloseWritesTheRest) {
  const std::string data = Pattern(100000);
  for (bool bDelay : {false, true}) {
    SCOPED_TRACE(bDelay);
    const std::string path = folder / (bDelay ? "delayed.bin" : "now.bin");
    CUtlStreamBuffer buf(path.c_str(), nullptr, 0, bDelay);
    EXPECT_TRUE(buf.IsOpen());
    EXPECT_EQ(std::filesystem::exists(path), !bDelay);
    buf.Put(data.data(), 100);
    EXPECT_EQ(std::filesystem::exists(path), !bDelay); // still in the first window
    for (size_t at = 100; at < data.size(); at += 999)
      buf.Put(data.data() + at, int(std::min<size_t>(999, data.size() - at)));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(buf.IsValid());
    buf.Close();
    EXPECT_FALSE(buf.IsOpen());
    EXPECT_TRUE(folder.Read(bDelay ? "delayed.bin" : "now.bin") == data);
  }

  // Closed with its data still in the first window.
  {
    CUtlStreamBuffer small((folder / "small.bin").c_str(), nullptr, 0, true);
    small.PutInt(0x64636261);
  } // the destructor closes
  EXPECT_EQ(folder.Read("small.bin"), "abcd");
}

TEST_F(UtlStreamBufferTest, PutSeeksRewriteEarlierBytes) {
  const std::string path = folder / "seek.bin";
  {
    CUtlStreamBuffer buf(path.c_str(), nullptr);
    const std::string data(20000, 'x');
    buf.Put(data.data(), int(data.size()));
    buf.SeekPut(CUtlBuffer::SEEK_HEAD, 10);
    buf.Put("abc", 3);
    buf.SeekPut(CUtlBuffer::SEEK_HEAD, 19998);
    buf.Put("yz!", 3);
    EXPECT_TRUE(buf.IsValid());
  }
  const std::string written = folder.Read("seek.bin");
  ASSERT_EQ(written.size(), 20001u);
  EXPECT_EQ(written.substr(8, 7), "xxabcxx");
  EXPECT_EQ(written.substr(19996), "xxyz!");
}

TEST_F(UtlStreamBufferTest, TextStreamBuffersAreRefused) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  CUtlStreamBuffer buf((folder / "t.txt").c_str(), nullptr, CUtlBuffer::TEXT_BUFFER);
  const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("CUtlStreamBuffer does not support TEXT_BUFFER's use CUtlBuffer"), std::string::npos);
  EXPECT_FALSE(buf.IsValid());
  EXPECT_FALSE(buf.IsOpen());
  buf.PutString("hello");
  EXPECT_EQ(buf.TellPut(), 0);
  buf.Clear(); // even with the error bits gone
  buf.PutString("hello");
  EXPECT_EQ(buf.TellPut(), 0);
  EXPECT_FALSE(buf.IsValid());
  EXPECT_EQ(buf.GetChar(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "t.txt"));
}

TEST_F(UtlStreamBufferTest, AMissingFileFailsEveryRead) {
  CUtlStreamBuffer buf((folder / "missing.bin").c_str(), nullptr, CUtlBuffer::READ_ONLY);
  EXPECT_FALSE(buf.IsValid());
  EXPECT_FALSE(buf.IsOpen());
  EXPECT_EQ(buf.GetInt(), 0);

  // Open reuses the buffer for a file that is there.
  folder.Write("there.bin", "wxyz");
  buf.Open((folder / "there.bin").c_str(), nullptr, CUtlBuffer::READ_ONLY);
  EXPECT_TRUE(buf.IsValid());
  EXPECT_EQ(buf.GetInt(), 0x7A797877);
}

TEST_F(UtlStreamBufferTest, AFileShorterThanItsSizeEndsTheDataWhereTheBytesEnd) {
  folder.Write("short.bin", Pattern(20000));
  CountingIO::sizeBonus = 5000;
  CUtlStreamBuffer buf((folder / "short.bin").c_str(), nullptr, CUtlBuffer::READ_ONLY);
  EXPECT_EQ(buf.TellMaxPut(), 25000);
  std::string chunk(6000, '\0');
  buf.SeekGet(CUtlBuffer::SEEK_HEAD, 16000);
  buf.Get(chunk.data(), 3000);
  EXPECT_TRUE(buf.IsValid());
  EXPECT_EQ(buf.TellMaxPut(), 20000); // learnt at the end of the file
  buf.Get(chunk.data(), 2000);
  EXPECT_FALSE(buf.IsValid());
}

TEST_F(UtlStreamBufferTest, TheDefaultFileOperationsRoundTrip) {
  SetStreamBufferFileIO(nullptr);
  const std::string data = Pattern(40000);
  const std::string path = folder / "stdio.bin";
  {
    CUtlStreamBuffer out(path.c_str(), nullptr);
    out.Put(data.data(), int(data.size()));
  }
  CUtlStreamBuffer in(path.c_str(), nullptr, CUtlBuffer::READ_ONLY);
  std::string back(data.size(), '\0');
  in.Get(back.data(), int(back.size()));
  EXPECT_TRUE(in.IsValid());
  EXPECT_TRUE(back == data);
  EXPECT_TRUE(CountingIO::reads.empty());
}

TEST_F(UtlStreamBufferTest, TypedReadsCheckOutsideLengthsAgainstTheFile) {
  // A binary block claiming a gigabyte in a file of a few bytes.
  folder.Write("block.bin", std::string("\x00\x00\x00\x40"
                                        "abcdef",
                                        10));
  CUtlStreamBuffer buf((folder / "block.bin").c_str(), nullptr, CUtlBuffer::READ_ONLY);
  CUtlBinaryBlock block;
  EXPECT_FALSE(Unserialize(buf, block));
  EXPECT_LE(block.NumAllocated(), 6);
}

} // namespace
