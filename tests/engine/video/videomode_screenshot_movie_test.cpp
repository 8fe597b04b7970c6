// Movie frames: numbered TGA and JPEG files per output flag, and the movie
// stopped ("endmovie") when no name is set or a frame cannot be written.
#include "video/videomode.h"
#include "video/movieinfo.h"

#include "basis1/interface_connect.h"
#include "engine/console/cbuf_test_util.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A 2x2 frame: each pixel's three bytes are its index times 10 plus the
// channel, in the order the format asks for.
class CMovieVideoMode final : public CVideoMode_Common {
public:
  void AttachToWindow(void *) override {}
  bool SetMode(int, int, bool, bool) override { return true; }
  void ReadFrameBuffer(int, int, int w, int h, void *pDest, int nImageFormat) override {
    m_Formats.push_back(nImageFormat);
    auto *p = static_cast<unsigned char *>(pDest);
    for (int i = 0; i < w * h; ++i)
      for (int c = 0; c < 3; ++c)
        p[i * 3 + c] = static_cast<unsigned char>(i * 10 + c + 1);
  }
  std::vector<int> m_Formats;
};

class MovieFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
    // As in the game: the executables' folder is searched first, and frames
    // named without a folder go to the write folder.
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem->AddSearchPath(m_Executables.Path().c_str(), "EXECUTABLE_PATH");
    g_pFullFileSystem->AddSearchPath(m_Folder.Path().c_str(), "DEFAULT_WRITE_PATH");
    m_Mode.SetCurrentMode(2, 2, true, false);
    QueuedCommands();
  }
  void TearDown() override {
    QueuedCommands();
    g_pFullFileSystem->RemoveAllSearchPaths();
    g_pFullFileSystem = m_pSaved;
  }
  MovieInfoRecord Record(const std::string &base, int nFlags) const {
    MovieInfoRecord info{};
    strncpy(info.m_szBaseName, base.c_str(), sizeof(info.m_szBaseName) - 1);
    info.m_nCurrentFrame = 7;
    info.m_nOutputFlags = nFlags;
    info.m_nJpegQuality = 150;
    return info;
  }
  bool Exists(const char *pName) const { return std::filesystem::exists(m_Folder.Path() / pName); }

  IFileSystem *m_pSaved = nullptr;
  ScratchFolder m_Folder, m_Executables;
  CMovieVideoMode m_Mode;
};

TEST_F(MovieFrameTest, NumberedFilesPerOutputFlag) {
  const struct {
    int flags;
    bool tga, jpg;
    std::vector<int> reads;
  } cases[] = {
      {MovieOutputTGA, true, false, {kReadBGR888}},
      {MovieOutputJPEG, false, true, {kReadBGR888, kReadRGB888}}, // the JPEG reads the frame again
      {MovieOutputTGA | MovieOutputJPEG | 4 | 8, true, true, {kReadBGR888, kReadRGB888}},
      {0, false, false, {kReadBGR888}},
  };
  int n = 0;
  for (const auto &c : cases) {
    const std::string base = "clip" + std::to_string(n++) + "_";
    m_Mode.m_Formats.clear();
    m_Mode.MovieFrame(Record(base, c.flags));
    EXPECT_EQ(m_Mode.m_Formats, c.reads) << c.flags;
    EXPECT_EQ(Exists((base + "0007.tga").c_str()), c.tga) << c.flags;
    EXPECT_EQ(Exists((base + "0007.jpg").c_str()), c.jpg) << c.flags;
    if (c.jpg) {
      const std::string jpg = m_Folder.Read(base + "0007.jpg");
      ASSERT_GE(jpg.size(), 2u);
      EXPECT_EQ(uint8_t(jpg[0]), 0xFF);
      EXPECT_EQ(uint8_t(jpg[1]), 0xD8);
    }
  }
  EXPECT_TRUE(QueuedCommands().empty());
  EXPECT_TRUE(std::filesystem::is_empty(m_Executables.Path()));
  // The TGA keeps the read-back's blue-first bytes, bottom row first.
  const std::string tga = m_Folder.Read("clip0_0007.tga");
  ASSERT_EQ(tga.size(), 18u + 4 * 3);
  EXPECT_EQ(uint8_t(tga[16]), 24);
  const std::vector<uint8_t> expected = {21, 22, 23, 31, 32, 33, 1, 2, 3, 11, 12, 13};
  EXPECT_EQ(std::vector<uint8_t>(tga.begin() + 18, tga.end()), expected);
}

TEST_F(MovieFrameTest, NoNameOrUnwritableFrameStopsTheMovie) {
  for (const std::string &base : {std::string(), m_Folder / "missing/dir/clip"}) {
    m_Mode.m_Formats.clear();
    m_Mode.MovieFrame(Record(base, MovieOutputTGA));
    EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"endmovie"}) << base;
    EXPECT_EQ(m_Mode.m_Formats.size(), base.empty() ? 0u : 1u) << base;
  }
}

TEST_F(MovieFrameTest, FullLengthBaseNameWithoutTerminator) {
  MovieInfoRecord info = Record("", MovieOutputTGA);
  const std::string folder = m_Folder / "";
  memset(info.m_szBaseName, 'a', sizeof(info.m_szBaseName));
  memcpy(info.m_szBaseName, folder.data(), folder.size());
  m_Mode.MovieFrame(info);
  // The name stops at the record's 256 characters.
  const std::string name(sizeof(info.m_szBaseName) - folder.size(), 'a');
  EXPECT_TRUE(Exists((name + "0007.tga").c_str()));
  EXPECT_TRUE(QueuedCommands().empty());
}

} // namespace
