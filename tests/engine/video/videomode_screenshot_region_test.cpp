// Region screenshots: the read rectangle resampled into an RGBA TGA or, with
// HDR, a PFM of floats; the PFM layout and the cube-face cross tiles.
#include "video/videomode.h"

#include "basis1/interface_connect.h"
#include "outside/filesystem_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Reads back a fixed picture per format and remembers the asked rectangle.
class CPatternVideoMode final : public CVideoMode_Common {
public:
  void AttachToWindow(void *) override {}
  bool SetMode(int, int, bool, bool) override { return true; }
  void ReadFrameBuffer(int x, int y, int w, int h, void *pDest, int nImageFormat) override {
    m_Read = {x, y, w, h, nImageFormat};
    const std::vector<uint8_t> &src = nImageFormat == kReadRGBA16161616F ? m_Halves : m_RGBA;
    ASSERT_EQ(src.size(), size_t(w) * h * size_t(VideoReadFormatBytes(nImageFormat)));
    memcpy(pDest, src.data(), src.size());
  }
  bool HDREnabled() override { return m_bHDR; }

  bool m_bHDR = false;
  std::vector<uint8_t> m_RGBA, m_Halves;
  std::vector<int> m_Read;
};

class ScreenshotRegionTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pSaved = g_pFullFileSystem;
    g_pFullFileSystem = LoadTestFileSystem();
    ASSERT_NE(g_pFullFileSystem, nullptr);
  }
  void TearDown() override { g_pFullFileSystem = m_pSaved; }

  std::string File(const char *pName) const { return m_Folder / pName; }
  bool Exists(const char *pName) const { return std::filesystem::exists(m_Folder.Path() / pName); }

  IFileSystem *m_pSaved = nullptr;
  ScratchFolder m_Folder;
  CPatternVideoMode m_Mode;
};

std::vector<float> Floats(const std::string &bytes, size_t offset) {
  std::vector<float> out((bytes.size() - offset) / sizeof(float));
  memcpy(out.data(), bytes.data() + offset, out.size() * sizeof(float));
  return out;
}

TEST(CubeFaceTile, CrossTilesForWideAndTallFrames) {
  const struct {
    int face, width, height, x, y, edge;
  } cases[] = {
      {3, 1600, 1200, 1200, 400, 400}, {0, 1600, 1200, 800, 400, 400}, {1, 1600, 1200, 0, 400, 400},
      {2, 1600, 1200, 400, 400, 400},  {4, 1920, 1080, 720, 0, 360},    {5, 800, 1000, 400, 400, 200},
      // Nearly square: the cross stays on the frame (width / 4, not height / 3).
      {3, 1280, 1024, 960, 320, 320},
  };
  for (const auto &c : cases) {
    int x = -1, y = -1, edge = -1;
    CubeFaceTile(c.face, c.width, c.height, x, y, edge);
    EXPECT_EQ(x, c.x) << "face " << c.face << " of " << c.width << "x" << c.height;
    EXPECT_EQ(y, c.y) << "face " << c.face;
    EXPECT_EQ(edge, c.edge) << "face " << c.face;
  }
}

TEST_F(ScreenshotRegionTest, PFMHeaderAndBottomRowFirst) {
  const float pixels[] = {1, 2, 3, 4, 5, 6, // top row
                          -7, 8.5f, 9, 10, 11, 1e6f};
  ASSERT_TRUE(WritePFMFile(File("a.pfm").c_str(), 2, 2, pixels));
  const std::string bytes = m_Folder.Read("a.pfm");
  const char header[] = "PF\n2 2\n-1.000000\n";
  ASSERT_EQ(bytes.size(), strlen(header) + sizeof(pixels));
  EXPECT_EQ(bytes.substr(0, strlen(header)), header);
  const std::vector<float> expected = {-7, 8.5f, 9, 10, 11, 1e6f, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Floats(bytes, strlen(header)), expected);
  EXPECT_FALSE(WritePFMFile((m_Folder / "missing/dir/b.pfm").c_str(), 2, 2, pixels));
}

TEST_F(ScreenshotRegionTest, TGARegionIsResampledToTheOutputSize) {
  // A 4x2 region: left half red, right half blue, alpha per row.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      m_Mode.m_RGBA.insert(m_Mode.m_RGBA.end(), {uint8_t(x < 2 ? 200 : 0), 40, uint8_t(x < 2 ? 0 : 100),
                                                  uint8_t(y ? 255 : 55)});
  m_Mode.ScreenshotTGARegion(File("r.tga").c_str(), 10, 20, 4, 2, 2, 1, false, 0);
  EXPECT_EQ(m_Mode.m_Read, (std::vector<int>{10, 20, 4, 2, kReadRGBA8888}));
  const std::string tga = m_Folder.Read("r.tga");
  ASSERT_EQ(tga.size(), 18u + 2 * 4);
  EXPECT_EQ(uint8_t(tga[2]), 2);                        // true colour
  EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, 2); // width
  EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, 1); // height
  EXPECT_EQ(uint8_t(tga[16]), 32);
  // Blue, green, red, alpha: each pixel averages a 2x2 block.
  const std::vector<uint8_t> expected = {0, 40, 200, 155, 100, 40, 0, 155};
  EXPECT_EQ(std::vector<uint8_t>(tga.begin() + 18, tga.end()), expected);
}

TEST_F(ScreenshotRegionTest, PFMRegionNeedsHDRAndWidensHalfFloats) {
  // Halves 1, 2, 4, 0.5 (alpha dropped) and 3, 0, 8, 1.
  const uint16_t halves[] = {0x3C00, 0x4000, 0x4400, 0x3800, 0x4200, 0x0000, 0x4800, 0x3C00};
  m_Mode.m_Halves.assign(reinterpret_cast<const uint8_t *>(halves),
                         reinterpret_cast<const uint8_t *>(halves) + sizeof(halves));
  m_Mode.ScreenshotTGARegion(File("off.pfm").c_str(), 0, 0, 2, 1, 1, 1, true, 3);
  EXPECT_TRUE(m_Mode.m_Read.empty());
  EXPECT_FALSE(Exists("off.pfm"));

  m_Mode.m_bHDR = true;
  m_Mode.ScreenshotTGARegion(File("on.pfm").c_str(), 5, 6, 2, 1, 1, 1, true, 3);
  EXPECT_EQ(m_Mode.m_Read, (std::vector<int>{5, 6, 2, 1, kReadRGBA16161616F}));
  const std::string bytes = m_Folder.Read("on.pfm");
  const char header[] = "PF\n1 1\n-1.000000\n";
  ASSERT_EQ(bytes.substr(0, strlen(header)), header);
  EXPECT_EQ(Floats(bytes, strlen(header)), (std::vector<float>{2, 1, 6}));
}

TEST_F(ScreenshotRegionTest, SizesNoPictureCanHaveWriteNothing) {
  m_Mode.m_bHDR = true;
  const int cases[][4] = {{0, 2, 1, 1}, {2, -1, 1, 1}, {2, 2, 0, 1}, {2, 2, 1, 1 << 20}};
  for (bool bPFM : {false, true})
    for (const auto &c : cases) {
      m_Mode.ScreenshotTGARegion(File("bad").c_str(), 0, 0, c[0], c[1], c[2], c[3], bPFM, 0);
      EXPECT_TRUE(m_Mode.m_Read.empty()) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
      EXPECT_FALSE(Exists("bad"));
    }
}

} // namespace
