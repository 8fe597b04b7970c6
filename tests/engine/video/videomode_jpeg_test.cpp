// JPEG screenshots: the encoded bytes decode (with libjpeg's decoder) to
// the picture that went in, across several 4096-byte output blocks.
#include "video/videomode_jpeg.h"

#include "basis1/utlbuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

struct Decoded {
  int m_nWidth = 0, m_nHeight = 0;
  std::vector<unsigned char> m_Pixels;
};

Decoded Decode(const CUtlBuffer &buffer) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char *>(buffer.Base()), static_cast<unsigned long>(buffer.TellPut()));
  Decoded out;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    jpeg_start_decompress(&info);
    out.m_nWidth = int(info.output_width);
    out.m_nHeight = int(info.output_height);
    out.m_Pixels.resize(size_t(out.m_nWidth) * out.m_nHeight * info.output_components);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = out.m_Pixels.data() + size_t(info.output_scanline) * out.m_nWidth * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return out;
}

TEST(VideoModeJPEG, QualityIsClampedToOneThroughHundred) {
  const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {75, 75}, {100, 100}, {150, 100}};
  for (const auto &c : cases)
    EXPECT_EQ(ClampJPEGQuality(c[0]), c[1]) << c[0];
}

TEST(VideoModeJPEG, EncodedPictureDecodesToTheSameColoursTopRowFirst) {
  const int w = 48, h = 32;
  std::vector<unsigned char> pixels(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char *p = &pixels[(size_t(y) * w + x) * 3];
      // Top half red, bottom half blue.
      p[0] = y < h / 2 ? 220 : 10;
      p[1] = 30;
      p[2] = y < h / 2 ? 10 : 220;
    }
  CUtlBuffer out;
  ASSERT_TRUE(WriteJPEGImage(pixels.data(), w, h, 95, out));
  const Decoded decoded = Decode(out);
  ASSERT_EQ(decoded.m_nWidth, w);
  ASSERT_EQ(decoded.m_nHeight, h);
  for (int y : {2, h - 3}) {
    const unsigned char *p = &decoded.m_Pixels[(size_t(y) * w + w / 2) * 3];
    const unsigned char *q = &pixels[(size_t(y) * w + w / 2) * 3];
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(p[c], q[c], 12) << "row " << y << " channel " << c;
  }
}

TEST(VideoModeJPEG, LargeOutputSpansBlocksAndBadSizesFail) {
  const int w = 160, h = 120;
  std::vector<unsigned char> noise(size_t(w) * h * 3);
  unsigned int seed = 12345;
  for (unsigned char &b : noise)
    b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
  CUtlBuffer out;
  ASSERT_TRUE(WriteJPEGImage(noise.data(), w, h, 150, out)); // 150 runs as 100
  EXPECT_GT(out.TellPut(), 3 * 4096);
  const Decoded decoded = Decode(out);
  EXPECT_EQ(decoded.m_nWidth, w);
  EXPECT_EQ(decoded.m_nHeight, h);

  CUtlBuffer unused;
  EXPECT_FALSE(WriteJPEGImage(noise.data(), 0, 10, 50, unused));
  EXPECT_FALSE(WriteJPEGImage(noise.data(), 10, -1, 50, unused));
  EXPECT_FALSE(WriteJPEGImage(nullptr, 10, 10, 50, unused));
  EXPECT_FALSE(WriteJPEGImage(noise.data(), 70000, 1, 50, unused));
}

} // namespace
