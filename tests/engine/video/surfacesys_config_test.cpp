#include "video/surfacesys_config.h"

#include "appframework/baseappsystem.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar_fixture.h"
#include "basis1/interface_connect.h"
#include "surfacesys/isurfacesys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Applies the overrides of one command line to a full-screen 1024x768
// record and restores the process's command line.
SurfaceSys_Config_t Overridden(const char *pCommandLine) {
  std::string saved = CommandLine()->GetCmdLine();
  CommandLine()->CreateCmdLine(pCommandLine);
  SurfaceSys_Config_t config;
  config.SetFlag(MATSYS_VIDCFG_FLAGS_WINDOWED, false);
  config.m_VideoMode_RefreshRate = 60;
  config.m_nAASamples = 4;
  config.m_nAAQuality = 2;
  config.m_bTripleBuffered = true;
  ApplyVideoCommandLineOverrides(config, *CommandLine());
  CommandLine()->CreateCmdLine(saved.c_str());
  return config;
}

TEST(SurfaceSysConfig, CommandLineSizes) {
  struct Case {
    const char *m_pCommandLine;
    int m_nWidth, m_nHeight;
  } cases[] = {
      {"marrowfen", 1024, 768},
      {"marrowfen -w 800", 800, 600},
      {"marrowfen -width 1280", 1280, 960},
      {"marrowfen -width 1280 -w 640", 640, 480}, // -w is read last
      {"marrowfen -w 1920 -h 1080", 1920, 1080},
      {"marrowfen -height 900 -h 700", 1024, 700},
      {"marrowfen -w 0", 1024, 768}, // no usable width: the old size stays
      {"marrowfen -w abc", 1024, 768},
      {"marrowfen -safe -w 1920", 640, 480},
  };
  for (const Case &c : cases) {
    SurfaceSys_Config_t config = Overridden(c.m_pCommandLine);
    EXPECT_EQ(config.m_VideoMode_Width, c.m_nWidth) << c.m_pCommandLine;
    EXPECT_EQ(config.m_VideoMode_Height, c.m_nHeight) << c.m_pCommandLine;
  }
}

TEST(SurfaceSysConfig, CommandLineFlags) {
  struct Case {
    const char *m_pCommandLine;
    bool m_bWindowed;
    uint32 m_SetFlags, m_ClearFlags;
  } cases[] = {
      {"marrowfen", false, 0, MATSYS_VIDCFG_FLAGS_RESIZING | MATSYS_VIDCFG_FLAGS_NO_WAIT_FOR_VSYNC},
      {"marrowfen -sw", true, 0, 0},
      {"marrowfen -startwindowed", true, 0, 0},
      {"marrowfen -window -fullscreen", true, 0, 0}, // windowed wins
      {"marrowfen -resizing", false, MATSYS_VIDCFG_FLAGS_RESIZING, 0},
      {"marrowfen -resizing 0", false, 0, MATSYS_VIDCFG_FLAGS_RESIZING},
      {"marrowfen -mat_vsync 0", false, MATSYS_VIDCFG_FLAGS_NO_WAIT_FOR_VSYNC, 0},
      {"marrowfen -mat_vsync 1", false, 0, MATSYS_VIDCFG_FLAGS_NO_WAIT_FOR_VSYNC},
  };
  for (const Case &c : cases) {
    SurfaceSys_Config_t config = Overridden(c.m_pCommandLine);
    EXPECT_EQ(config.Windowed(), c.m_bWindowed) << c.m_pCommandLine;
    EXPECT_EQ(config.m_Flags & c.m_SetFlags, c.m_SetFlags) << c.m_pCommandLine;
    EXPECT_EQ(config.m_Flags & c.m_ClearFlags, 0u) << c.m_pCommandLine;
  }
}

TEST(SurfaceSysConfig, MultisamplingAndSafeMode) {
  SurfaceSys_Config_t config = Overridden("marrowfen -mat_antialias 8 -mat_aaquality 1");
  EXPECT_EQ(config.m_nAASamples, 8);
  EXPECT_EQ(config.m_nAAQuality, 1);
  config = Overridden("marrowfen -mat_aaquality 3");
  EXPECT_EQ(config.m_nAASamples, 4); // absent: kept
  EXPECT_EQ(config.m_nAAQuality, 3);

  config = Overridden("marrowfen -fullscreen -mat_antialias 8 -safe");
  EXPECT_TRUE(config.Windowed());
  EXPECT_EQ(config.m_VideoMode_RefreshRate, 0);
  EXPECT_EQ(config.m_nAASamples, 0);
  EXPECT_EQ(config.m_nAAQuality, 0);
  EXPECT_FALSE(config.m_bTripleBuffered);
}

TEST(SurfaceSysConfig, AspectRatioMode) {
  struct Case {
    int m_nWidth, m_nHeight, m_nMode;
  } cases[] = {
      {1920, 1200, 2}, {1920, 1080, 1}, {1280, 1024, 0}, {1024, 768, 0},
      {1680, 1050, 2}, {1000, 1000, 2}, {640, 0, 0}, // no height: no ratio, the first mode
  };
  for (const Case &c : cases)
    EXPECT_EQ(VideoConfig_AspectRatioMode(c.m_nWidth, c.m_nHeight), c.m_nMode)
        << c.m_nWidth << "x" << c.m_nHeight;
}

TEST(SurfaceSysConfig, SetVideoModeArguments) {
  struct Case {
    const char *m_pLine;
    bool m_bCurrentNoBorder;
    bool m_bParsed;
    VideoModeRequest_t m_Request;
  } cases[] = {
      {"mat_setvideomode 800 600", false, false, {}},
      {"mat_setvideomode 800 600 1", true, true, {800, 600, true, true}},
      {"mat_setvideomode 800 600 0", false, true, {800, 600, false, false}},
      {"mat_setvideomode 1920 1080 -1 1", false, true, {1920, 1080, false, true}},
      {"mat_setvideomode 1920 1080 1 0", true, true, {1920, 1080, true, false}},
  };
  for (const Case &c : cases) {
    CCommand args;
    ASSERT_TRUE(args.Tokenize(c.m_pLine));
    VideoModeRequest_t request = {-1, -1, false, false};
    ASSERT_EQ(ParseSetVideoModeArgs(args, c.m_bCurrentNoBorder, &request), c.m_bParsed) << c.m_pLine;
    if (!c.m_bParsed)
      continue;
    EXPECT_EQ(request.m_nWidth, c.m_Request.m_nWidth) << c.m_pLine;
    EXPECT_EQ(request.m_nHeight, c.m_Request.m_nHeight) << c.m_pLine;
    EXPECT_EQ(request.m_bWindowed, c.m_Request.m_bWindowed) << c.m_pLine;
    EXPECT_EQ(request.m_bNoWindowBorder, c.m_Request.m_bNoWindowBorder) << c.m_pLine;
  }
}

class CRecordingSurfaceSys final : public CBaseAppSystem<ISurfaceSys> {
public:
  bool SetShaderAPI(const char *) override { return true; }
  bool IsNullShaderAPI() override { return true; }
  IMaterial *FindMaterial(const char *, const char *, bool, const char *) override { return nullptr; }
  const SurfaceSys_Config_t *GetCurrentConfigForVideoCard() override { return &m_Config; }
  bool OverrideConfig(const SurfaceSys_Config_t &config, bool) override {
    ++m_nOverrides;
    bool bChanged = !(config == m_Config);
    m_Config = config;
    return bChanged;
  }
  SurfaceSys_Config_t m_Config;
  int m_nOverrides = 0;
};

class SurfaceSysStartUp : public ConVarTest {};

TEST_F(SurfaceSysStartUp, AppliesCommandLineAndFlashlightDefault) {
  ConVar mat_supportflashlight("mat_supportflashlight", "-1");
  CRecordingSurfaceSys surfaceSys;
  surfaceSys.m_Config.m_bSupportFlashlight = false;
  ISurfaceSys *pSaved = g_pSurfaceSys;
  std::string savedLine = CommandLine()->GetCmdLine();
  g_pSurfaceSys = &surfaceSys;
  CommandLine()->CreateCmdLine("marrowfen -w 800 -fullscreen");
  R_ClearSurfaceSysConfigChanged();

  InitSurfaceSysConfig(true); // text mode: the record is only taken
  EXPECT_EQ(surfaceSys.m_nOverrides, 0);
  EXPECT_EQ(GetSurfaceSysConfig().m_VideoMode_Width, surfaceSys.m_Config.m_VideoMode_Width);

  InitSurfaceSysConfig(false);
  EXPECT_EQ(surfaceSys.m_nOverrides, 1);
  EXPECT_EQ(surfaceSys.m_Config.m_VideoMode_Width, 800);
  EXPECT_EQ(surfaceSys.m_Config.m_VideoMode_Height, 600);
  EXPECT_FALSE(surfaceSys.m_Config.Windowed());
  EXPECT_EQ(mat_supportflashlight.GetInt(), 1); // this game folder has a flashlight
  EXPECT_TRUE(surfaceSys.m_Config.m_bSupportFlashlight);
  EXPECT_TRUE(GetSurfaceSysConfig() == surfaceSys.m_Config);
  EXPECT_TRUE(R_IsSurfaceSysConfigChanged());
  R_ClearSurfaceSysConfigChanged();

  // A choice already made stays; nothing new: no change reported.
  mat_supportflashlight.SetValue(0);
  SurfaceSys_Config_t config = surfaceSys.m_Config;
  EXPECT_TRUE(R_SetFlashlightSupportDefault(config));
  EXPECT_EQ(mat_supportflashlight.GetInt(), 0);
  EXPECT_FALSE(surfaceSys.m_Config.m_bSupportFlashlight);
  EXPECT_TRUE(R_IsSurfaceSysConfigChanged());
  R_ClearSurfaceSysConfigChanged();
  EXPECT_TRUE(R_SetFlashlightSupportDefault(config));
  EXPECT_FALSE(R_IsSurfaceSysConfigChanged());

  CommandLine()->CreateCmdLine(savedLine.c_str());
  g_pSurfaceSys = pSaved;
}

} // namespace
