// The engine's side of the material system's configuration: the record
// built at start-up from the command line, the video-settings save, and
// "mat_setvideomode". Main thread only.
#pragma once

#include "surfacesys/surfacesys_config.h"

class ICommandLine;
class CCommand;

// Takes the material system's current record (fatal when it has none).
// With bConfigOnly (text mode, dedicated server) that is all; otherwise a
// copy gets the command-line overrides and goes back to the material system.
void InitSurfaceSysConfig(bool bConfigOnly);
// The record as the engine last built it: the video mode creates the game
// window with its width, height, windowed and no-border values.
const SurfaceSys_Config_t &GetSurfaceSysConfig();
// True once applying the record changed the material system's; cleared by
// the renderer's per-frame check.
bool R_IsSurfaceSysConfigChanged();
// Settles "mat_supportflashlight" when it is still -1 (off for the "ferrule"
// and "rm" game folders, on elsewhere), copies it into the record and hands
// the record to the material system; false without a material system.
bool R_SetFlashlightSupportDefault(SurfaceSys_Config_t &config);
void R_ClearSurfaceSysConfigChanged();

// The video switches of the command line: -sw, -startwindowed, -windowed,
// -window (windowed), else -full, -fullscreen; -width/-w (height w*3/4
// unless -height/-h is given), -height/-h; -resizing; -mat_vsync;
// -mat_antialias; -mat_aaquality; -safe (windowed 640x480, nothing extra).
void ApplyVideoCommandLineOverrides(SurfaceSys_Config_t &config, const ICommandLine &commandLine);

// The stored aspect-ratio mode nearest to width / height: 0 for 4:3, 1 for
// 16:9, 2 for 16:10 (and for 1:1); the first of equally near ones.
int VideoConfig_AspectRatioMode(int nWidth, int nHeight);
// Writes the record's mode to the video settings file.
bool SaveVideoConfig(const SurfaceSys_Config_t &config);

struct VideoModeRequest_t {
  int m_nWidth;
  int m_nHeight;
  bool m_bWindowed;
  bool m_bNoWindowBorder;
};
// "mat_setvideomode width height windowed [no-border]": false with fewer
// than three arguments; windowed and no-border are true above 0, and
// no-border defaults to bCurrentNoBorder.
bool ParseSetVideoModeArgs(const CCommand &args, bool bCurrentNoBorder, VideoModeRequest_t *pRequest);

// The video mode's operations this code drives.
bool VideoMode_SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoWindowBorder);
bool VideoMode_HasNoBorder();

// The video settings file's writer (width, height, aspect-ratio mode, full
// screen, no window border).
bool UpdateCurrentVideoConfig(int nWidth, int nHeight, int nAspectRatioMode, bool bFullscreen,
                              bool bNoWindowBorder);
