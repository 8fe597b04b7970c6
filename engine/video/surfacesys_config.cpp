// The material system's configuration as the engine builds it.
#include "surfacesys_config.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "host/common.h"
#include "surfacesys/isurfacesys.h"

#include <cmath>
#include <cstdlib>

namespace {

SurfaceSys_Config_t s_Config;
bool s_bConfigChanged = false;

// A size switch counts only with a positive value; anything else keeps the
// size there was (a zero or garbage width would ask for an impossible mode).
void TakeSize(const ICommandLine &commandLine, const char *pSwitch, int *pValue) {
  if (!commandLine.CheckParm(pSwitch))
    return;
  int n = commandLine.ParmValue(pSwitch, 0);
  if (n > 0)
    *pValue = n;
}

} // namespace

void ApplyVideoCommandLineOverrides(SurfaceSys_Config_t &config, const ICommandLine &commandLine) {
  if (commandLine.CheckParm("-sw") || commandLine.CheckParm("-startwindowed") ||
      commandLine.CheckParm("-windowed") || commandLine.CheckParm("-window"))
    config.SetFlag(MATSYS_VIDCFG_FLAGS_WINDOWED, true);
  else if (commandLine.CheckParm("-full") || commandLine.CheckParm("-fullscreen"))
    config.SetFlag(MATSYS_VIDCFG_FLAGS_WINDOWED, false);

  if (commandLine.CheckParm("-width") || commandLine.CheckParm("-w")) {
    TakeSize(commandLine, "-width", &config.m_VideoMode_Width);
    TakeSize(commandLine, "-w", &config.m_VideoMode_Width);
    if (!commandLine.CheckParm("-height") && !commandLine.CheckParm("-h"))
      config.m_VideoMode_Height = config.m_VideoMode_Width * 3 / 4;
  }
  TakeSize(commandLine, "-height", &config.m_VideoMode_Height);
  TakeSize(commandLine, "-h", &config.m_VideoMode_Height);

  if (commandLine.CheckParm("-resizing"))
    config.SetFlag(MATSYS_VIDCFG_FLAGS_RESIZING, commandLine.ParmValue("-resizing", 1) != 0);
  // A bare -mat_vsync asks for vertical sync.
  if (commandLine.CheckParm("-mat_vsync"))
    config.SetFlag(MATSYS_VIDCFG_FLAGS_NO_WAIT_FOR_VSYNC, commandLine.ParmValue("-mat_vsync", 1) == 0);
  config.m_nAASamples = commandLine.ParmValue("-mat_antialias", config.m_nAASamples);
  config.m_nAAQuality = commandLine.ParmValue("-mat_aaquality", config.m_nAAQuality);

  if (commandLine.CheckParm("-safe")) {
    config.SetFlag(MATSYS_VIDCFG_FLAGS_WINDOWED, true);
    config.m_VideoMode_Width = 640;
    config.m_VideoMode_Height = 480;
    config.m_VideoMode_RefreshRate = 0;
    config.m_nAASamples = 0;
    config.m_nAAQuality = 0;
    config.m_bTripleBuffered = false;
  }
}

void InitSurfaceSysConfig(bool bConfigOnly) {
  const SurfaceSys_Config_t *pCurrent =
      g_pSurfaceSys ? g_pSurfaceSys->GetCurrentConfigForVideoCard() : nullptr;
  if (!pCurrent)
    Error("Could not get the material system config record!");
  s_Config = *pCurrent;
  if (bConfigOnly)
    return;
  // The video settings file, once read, goes into the copy before the
  // command line, so that a switch always beats the saved settings.
  ApplyVideoCommandLineOverrides(s_Config, *CommandLine());
  R_SetFlashlightSupportDefault(s_Config);
}

bool R_SetFlashlightSupportDefault(SurfaceSys_Config_t &config) {
  // The material system declares the variable; -1 means nobody chose yet.
  ConVarRef mat_supportflashlight("mat_supportflashlight", true);
  if (mat_supportflashlight.IsValid()) {
    if (mat_supportflashlight.GetInt() == -1) {
      const char *pGame = COM_GetModDirectory();
      const bool bNoFlashlight = Q_stricmp(pGame, "ferrule") == 0 || Q_stricmp(pGame, "rm") == 0;
      mat_supportflashlight.SetValue(bNoFlashlight ? 0 : 1);
    }
    config.m_bSupportFlashlight = mat_supportflashlight.GetInt() != 0;
  }
  if (!g_pSurfaceSys)
    return false;
  if (g_pSurfaceSys->OverrideConfig(config, false))
    s_bConfigChanged = true;
  return true;
}

const SurfaceSys_Config_t &GetSurfaceSysConfig() { return s_Config; }
bool R_IsSurfaceSysConfigChanged() { return s_bConfigChanged; }
void R_ClearSurfaceSysConfigChanged() { s_bConfigChanged = false; }

int VideoConfig_AspectRatioMode(int nWidth, int nHeight) {
  static const struct {
    int m_nMode;
    float m_flRatio;
  } s_Ratios[] = {{0, 4.0f / 3.0f}, {1, 16.0f / 9.0f}, {2, 16.0f / 10.0f}, {2, 1.0f}};
  // No height has no ratio; take the first mode rather than divide by 0.
  if (nHeight <= 0)
    return s_Ratios[0].m_nMode;
  float flRatio = static_cast<float>(nWidth) / static_cast<float>(nHeight);
  int nMode = s_Ratios[0].m_nMode;
  float flBest = std::fabs(flRatio - s_Ratios[0].m_flRatio);
  for (const auto &entry : s_Ratios) {
    float flDistance = std::fabs(flRatio - entry.m_flRatio);
    if (flDistance < flBest) {
      flBest = flDistance;
      nMode = entry.m_nMode;
    }
  }
  return nMode;
}

bool SaveVideoConfig(const SurfaceSys_Config_t &config) {
  return UpdateCurrentVideoConfig(
      config.m_VideoMode_Width, config.m_VideoMode_Height,
      VideoConfig_AspectRatioMode(config.m_VideoMode_Width, config.m_VideoMode_Height), !config.Windowed(),
      config.NoWindowBorder());
}

bool ParseSetVideoModeArgs(const CCommand &args, bool bCurrentNoBorder, VideoModeRequest_t *pRequest) {
  if (args.ArgC() < 4)
    return false;
  pRequest->m_nWidth = atoi(args[1]);
  pRequest->m_nHeight = atoi(args[2]);
  pRequest->m_bWindowed = atoi(args[3]) > 0;
  pRequest->m_bNoWindowBorder = args.ArgC() > 4 ? atoi(args[4]) > 0 : bCurrentNoBorder;
  return true;
}

static void mat_setvideomode_f(const CCommand &args) {
  VideoModeRequest_t request;
  if (!ParseSetVideoModeArgs(args, VideoMode_HasNoBorder(), &request))
    return;
  VideoMode_SetMode(request.m_nWidth, request.m_nHeight, request.m_bWindowed, request.m_bNoWindowBorder);
}
static ConCommand mat_setvideomode_command("mat_setvideomode", mat_setvideomode_f,
                                           "sets the width, height, windowed state of the material system",
                                           0);
