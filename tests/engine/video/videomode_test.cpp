// The video mode's mode list, mode lookup, TGA screenshots and the main
// window's title and input records.
#include "video/videomode.h"

#include "basis1/utlbuffer.h"
#include "engine/console/cbuf_test_util.h"
#include "video/game_window.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The shared part with the two operations only a display can do.
class CTestVideoMode final : public CVideoMode_Common {
public:
  void AttachToWindow(void *) override {}
  bool SetMode(int, int, bool, bool) override { return true; }
};

TEST(VideoModeList, RefreshRatePerSizeUnderTheDesktopRate) {
  struct Case {
    std::vector<int> m_Rates; // listed in this order, all 800x600
    int m_nKept;
  } cases[] = {
      {{60, 75}, 60},
      {{75, 60}, 60},
      {{85, 60}, 60},
      {{85}, 85},
      {{50, 60}, 60},
      {{60, 50}, 60},
  };
  for (const Case &c : cases) {
    std::vector<AdapterMode> modes;
    for (int nRate : c.m_Rates)
      modes.push_back({800, 600, nRate});
    CTestVideoMode mode;
    mode.EnumerateModes(modes.data(), static_cast<int>(modes.size()), 60, false);
    ASSERT_EQ(mode.ModeCount(), 1);
    EXPECT_EQ(mode.ModeAt(0)->refreshRate, c.m_nKept) << c.m_Rates[0];
    EXPECT_EQ(mode.ModeAt(0)->bpp, 32);
  }
}

TEST(VideoModeList, SortsSkipsSmallAndStopsAt512) {
  std::vector<AdapterMode> modes;
  for (int i = 0; i < 600; ++i)
    modes.push_back({2000 - i, 1000, 60});
  modes.insert(modes.begin(), {320, 240, 60});
  CTestVideoMode mode;
  mode.EnumerateModes(modes.data(), static_cast<int>(modes.size()), 60, false);
  ASSERT_EQ(mode.ModeCount(), CVideoMode_Common::kMaxModes);
  EXPECT_EQ(mode.ModeAt(0)->width, 2000 - 511); // the 513th distinct size never made it
  EXPECT_EQ(mode.ModeAt(511)->width, 2000);
  for (int i = 1; i < mode.ModeCount(); ++i)
    EXPECT_LT(mode.ModeAt(i - 1)->width, mode.ModeAt(i)->width);

  mode.EnumerateModes(modes.data(), 1, 60, true); // -small lets 320x240 in
  ASSERT_EQ(mode.ModeCount(), 1);
  EXPECT_EQ(mode.ModeAt(0)->width, 320);
}

TEST(VideoModeList, ModeAtOutsideTheListAndFindModeIndex) {
  const AdapterMode modes[] = {{800, 600, 60}, {1024, 768, 60}, {1024, 600, 60}, {1280, 1024, 60}};
  CTestVideoMode mode;
  mode.EnumerateModes(modes, 4, 60, false);
  ASSERT_EQ(mode.ModeCount(), 4);
  for (int nIndex : {-1, 4, 100}) {
    EXPECT_EQ(mode.ModeAt(nIndex)->width, 640) << nIndex;
    EXPECT_EQ(mode.ModeAt(nIndex)->height, 480) << nIndex;
  }
  EXPECT_EQ(mode.ModeAt(-2)->width, -1);

  struct Case {
    int m_nWidth, m_nHeight;
    bool m_bWindowed;
    int m_nIndex, m_nCurrentWidth, m_nCurrentHeight;
  } cases[] = {
      {640, 480, false, -1, 640, 480},
      {1024, 768, false, 2, 1024, 768},
      {1024, 700, false, 2, 1024, 768}, // last listed mode of that width
      {1000, 700, false, 0, 800, 600},  // no width matches: the first mode
      {1000, 700, true, 0, 1000, 700},  // windowed keeps the asked size
      {1280, 1024, true, 3, 1280, 1024},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mode.FindModeIndex(c.m_nWidth, c.m_nHeight, c.m_bWindowed), c.m_nIndex) << c.m_nWidth;
    mode.SetCurrentMode(c.m_nWidth, c.m_nHeight, c.m_bWindowed, false);
    EXPECT_EQ(mode.Width(), c.m_nCurrentWidth) << c.m_nWidth << "x" << c.m_nHeight;
    EXPECT_EQ(mode.Height(), c.m_nCurrentHeight) << c.m_nWidth << "x" << c.m_nHeight;
    EXPECT_EQ(mode.IsWindowed(), c.m_bWindowed);
  }
}

TEST(VideoModeTGA, HeaderAndBottomUpBlueFirstRows) {
  // 2x2 RGB: top row red, green; bottom row blue, white.
  const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  CUtlBuffer out;
  ASSERT_TRUE(WriteTGAImage(rgb, 2, 2, 3, out));
  ASSERT_EQ(out.TellPut(), 18 + 12);
  const unsigned char *p = static_cast<const unsigned char *>(out.Base());
  EXPECT_EQ(p[2], 2);
  EXPECT_EQ(p[12] | (p[13] << 8), 2);
  EXPECT_EQ(p[14] | (p[15] << 8), 2);
  EXPECT_EQ(p[16], 24);
  EXPECT_EQ(p[17], 0);
  const unsigned char pixels[] = {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0};
  EXPECT_EQ(memcmp(p + 18, pixels, sizeof(pixels)), 0);

  const unsigned char rgba[] = {1, 2, 3, 4};
  CUtlBuffer out32;
  ASSERT_TRUE(WriteTGAImage(rgba, 1, 1, 4, out32));
  const unsigned char *q = static_cast<const unsigned char *>(out32.Base());
  EXPECT_EQ(q[16], 32);
  EXPECT_EQ(q[17], 8);
  const unsigned char bgra[] = {3, 2, 1, 4};
  EXPECT_EQ(memcmp(q + 18, bgra, 4), 0);

  CUtlBuffer refused;
  EXPECT_FALSE(WriteTGAImage(rgb, 0, 2, 3, refused));
  EXPECT_FALSE(WriteTGAImage(rgb, 70000, 1, 3, refused));
  EXPECT_FALSE(WriteTGAImage(rgb, 1, 1, 2, refused));
}

TEST(GameWindow, TitleFromTheGameName) {
  char title[256];
  GameWindowTitle("Marrowfen", title, sizeof(title));
  EXPECT_STREQ(title, "Marrowfen");
  GameWindowTitle("", title, sizeof(title));
  EXPECT_STREQ(title, "GRAVANE 2");
  GameWindowTitle(nullptr, title, sizeof(title));
  EXPECT_STREQ(title, "GRAVANE 2");
  std::string longName(400, 'x');
  GameWindowTitle(longName.c_str(), title, sizeof(title));
  EXPECT_EQ(strlen(title), 255u);
}

TEST(GameWindow, CloseButtonQueuesQuitAndAltF4DoesNot) {
  QueuedCommands(); // start from an empty buffer
  CGame game;
  const int32_t altF4[5] = {window::kEventCloseRequest, 0, 1, 0, 0};
  EXPECT_TRUE(game.HandleEvent(altF4));
  EXPECT_TRUE(QueuedCommands().empty());
  const int32_t closeButton[5] = {window::kEventCloseRequest, 0, 0, 0, 0};
  EXPECT_TRUE(game.HandleEvent(closeButton));
  EXPECT_EQ(QueuedCommands(), std::vector<std::string>{"quit"});

  const int32_t moved[5] = {window::kEventWindowMove, 0, 30, -4, 0};
  EXPECT_TRUE(game.HandleEvent(moved));
  int x = 0, y = 0;
  game.WindowRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, -4);
  const int32_t unknown[5] = {12345, 0, 0, 0, 0};
  EXPECT_FALSE(game.HandleEvent(unknown));
}

} // namespace
