// Screenshots and movies through their commands and the per-frame capture:
// the names the files get, the JPEG quality, the movie's types, frame files
// and frame rate, and demo playback's say over recorded shots.
#include "engine/console/console_fixture.h"

#include "client/cl_screenshot.h"
#include "client/client.h"
#include "host/host_cvars.h"
#include "video/videomode.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A 2x2 frame of one grey; JPEG shots are recorded, not encoded.
class CShotVideoMode final : public CVideoMode_Common {
public:
  void AttachToWindow(void *) override {}
  bool SetMode(int, int, bool, bool) override { return true; }
  void ReadFrameBuffer(int, int, int w, int h, void *pDest, int) override {
    memset(pDest, 0x80, size_t(w) * size_t(h) * 3);
  }
  void ScreenshotJPEG(const char *pFileName, int nQuality) override {
    m_Jpegs.emplace_back(pFileName, nQuality);
  }
  std::vector<std::pair<std::string, int>> m_Jpegs;
};

class CPlaybackSystems : public CConsoleHostSystems {
public:
  bool DemoIsPlayingBack() override { return bPlayingBack; }
  bool bPlayingBack = false;
};

class ScreenshotTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    SetHostSystems(&m_Playback);
    g_pFullFileSystem->AddSearchPath(GamePath().c_str(), "DEFAULT_WRITE_PATH");
    m_Mode.SetCurrentMode(2, 2, true, false);
    m_pSavedMode = std::exchange(g_pVideoMode, &m_Mode);
    SetMap("m1");
    CL_SetScreenshotSubFolder(nullptr); // the automatic numbers start at 0
  }
  void TearDown() override {
    Run("endmovie");
    CL_TakeScreenshot(); // nothing left pending for the next test
    g_pVideoMode = m_pSavedMode;
    host_framerate.SetValue(0.0f);
    EngineCommandTest::TearDown();
  }
  static void SetMap(const char *pMap) {
    Q_strncpy(GetBaseLocalClient().m_szLevelBaseName, pMap, sizeof(GetBaseLocalClient().m_szLevelBaseName));
  }
  // The command, then one rendered frame.
  std::string Frame(const std::string &command) {
    std::string out = Run(command);
    CL_TakeScreenshot();
    return out;
  }

  CPlaybackSystems m_Playback;
  CShotVideoMode m_Mode;
  IVideoMode *m_pSavedMode = nullptr;
};

TEST_F(ScreenshotTest, AutomaticNamesTakeTheMapAndTheNextFreeNumber) {
  WriteGameFile("screenshots/m10001.tga", "older");
  Frame("screenshot");
  Frame("screenshot");
  EXPECT_TRUE(GameFileExists("screenshots/m10000.tga"));
  EXPECT_EQ(ReadGameFile("screenshots/m10001.tga"), "older");
  EXPECT_TRUE(GameFileExists("screenshots/m10002.tga"));
  SetMap("");
  Frame("screenshot");
  EXPECT_TRUE(GameFileExists("screenshots/Snapshot0003.tga"));
}

TEST_F(ScreenshotTest, ANamedShotMovesTheEarlierOneToTheFirstFreeNumber) {
  Frame("screenshot shot");
  ASSERT_TRUE(GameFileExists("screenshots/shot.tga"));
  const std::string first = ReadGameFile("screenshots/shot.tga");
  WriteGameFile("screenshots/shot.tga", "first");
  Frame("screenshot shot");
  EXPECT_EQ(ReadGameFile("screenshots/shot_0000.tga"), "first");
  EXPECT_EQ(ReadGameFile("screenshots/shot.tga"), first);
  WriteGameFile("screenshots/shot.tga", "second");
  Frame("screenshot shot");
  EXPECT_EQ(ReadGameFile("screenshots/shot_0001.tga"), "second");
}

TEST_F(ScreenshotTest, TheNameSettingServesOneShot) {
  Frame("cl_screenshotname custom; screenshot");
  EXPECT_TRUE(GameFileExists("screenshots/custom.tga"));
  EXPECT_STREQ(g_pCVar->FindVar("cl_screenshotname")->GetString(), "");
  Frame("screenshot a b"); // more than one word: automatic numbering
  EXPECT_TRUE(GameFileExists("screenshots/m10000.tga"));
}

TEST_F(ScreenshotTest, JpegQualityIsClampedAndDefaultsToTheSetting) {
  const struct {
    const char *m_pCommand;
    std::string m_Name;
    int m_nQuality;
  } cases[] = {
      {"jpeg a 0", "screenshots/a.jpg", 1},        {"jpeg b 500", "screenshots/b.jpg", 100},
      {"jpeg c 75", "screenshots/c.jpg", 75},      {"jpeg d", "screenshots/d.jpg", 90},
      {"jpeg e 5 extra", "screenshots/e.jpg", 90}, {"jpeg", "screenshots/m10000.jpg", 90},
  };
  for (const auto &c : cases) {
    m_Mode.m_Jpegs.clear();
    Frame(c.m_pCommand);
    ASSERT_EQ(m_Mode.m_Jpegs.size(), 1u) << c.m_pCommand;
    EXPECT_EQ(m_Mode.m_Jpegs[0].first, c.m_Name) << c.m_pCommand;
    EXPECT_EQ(m_Mode.m_Jpegs[0].second, c.m_nQuality) << c.m_pCommand;
  }
}

TEST_F(ScreenshotTest, DemoPlaybackTakesNoShotsUnlessAllowed) {
  m_Playback.bPlayingBack = true;
  Frame("screenshot p; jpeg q 50");
  EXPECT_FALSE(GameFileExists("screenshots/p.tga"));
  EXPECT_TRUE(m_Mode.m_Jpegs.empty());
  Frame("cl_playback_screenshots 1; screenshot p");
  EXPECT_TRUE(GameFileExists("screenshots/p.tga"));
  Frame("jpeg q 50");
  EXPECT_EQ(m_Mode.m_Jpegs.size(), 1u);
  Run("cl_playback_screenshots 0");
}

TEST_F(ScreenshotTest, DevShotSubFolderNumbersPerCameraFromZero) {
  for (const char *pCamera : {"c1", "c1", "c2"}) {
    CL_RequestScreenshot(nullptr);
    CL_SetScreenshotSubFolder(pCamera);
    CL_TakeScreenshot();
  }
  EXPECT_TRUE(GameFileExists("screenshots/m1/c1/m10000.tga"));
  EXPECT_TRUE(GameFileExists("screenshots/m1/c1/m10001.tga"));
  EXPECT_TRUE(GameFileExists("screenshots/m1/c2/m10000.tga"));
}

TEST_F(ScreenshotTest, MovieTypesPickTheFrameFiles) {
  const struct {
    const char *m_pCommand;
    std::vector<std::string> m_Files;
  } cases[] = {
      {"startmovie m", {"m0000.tga", "m0001.tga"}},
      {"startmovie j jpg", {"j0000.jpg", "j0001.jpg"}},
      {"startmovie t TGA wav", {"t0000.tga", "t0001.tga"}},
      {"startmovie q jpeg_quality 75 jpeg", {"q0000.jpg", "q0001.jpg"}},
  };
  for (const auto &c : cases) {
    const std::string out = Frame(c.m_pCommand);
    EXPECT_NE(out.find("Started recording movie, frames will record after console is cleared..."),
              std::string::npos)
        << out;
    EXPECT_TRUE(CL_IsMovieActive());
    CL_TakeScreenshot();
    EXPECT_NE(Run("endmovie").find("Stopped recording movie..."), std::string::npos);
    for (const std::string &file : c.m_Files)
      EXPECT_TRUE(GameFileExists(file)) << c.m_pCommand << " " << file;
    EXPECT_FALSE(GameFileExists(c.m_Files[0].substr(0, 1) + "0002.tga"));
  }
}

TEST_F(ScreenshotTest, MovieCommandMisuse) {
  EXPECT_NE(Run("startmovie").find("jpeg_quality nnn = set jpeq quality to nnn (range 1 to 100), default 50"),
            std::string::npos);
  EXPECT_NE(Run("startmovie m bogus").find("Missing or unknown recording types"), std::string::npos);
  EXPECT_FALSE(CL_IsMovieActive());
  EXPECT_NE(Run("endmovie").find("No movie started."), std::string::npos);
  Run("startmovie m");
  EXPECT_NE(Run("startmovie n").find("Already recording movie!"), std::string::npos);
}

TEST_F(ScreenshotTest, MovieHoldsTheFrameRateAndEndRestoresIt) {
  Run("host_framerate 0; startmovie m");
  EXPECT_FLOAT_EQ(host_framerate.GetFloat(), 30.0f);
  Run("endmovie");
  EXPECT_FLOAT_EQ(host_framerate.GetFloat(), 0.0f);
  Run("host_framerate 24; startmovie m");
  EXPECT_FLOAT_EQ(host_framerate.GetFloat(), 24.0f);
  Run("host_framerate 50; endmovie");
  EXPECT_FLOAT_EQ(host_framerate.GetFloat(), 24.0f);
}

TEST(MovieFrameRate, RatioForTheAviHeader) {
  const struct {
    float m_flRate;
    int m_nNumerator, m_nDenominator;
  } cases[] = {{30.0f, 30, 1}, {29.97f, 30000, 1001}, {23.976f, 24000, 1001}, {12.5f, 12500, 1000}};
  for (const auto &c : cases) {
    int n = 0, d = 0;
    CL_MovieFrameRateRatio(c.m_flRate, &n, &d);
    EXPECT_EQ(n, c.m_nNumerator) << c.m_flRate;
    EXPECT_EQ(d, c.m_nDenominator) << c.m_flRate;
  }
}

} // namespace
