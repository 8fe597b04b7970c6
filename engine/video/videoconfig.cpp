// The video settings files.
#include "videoconfig.h"

#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "filesystem.h"
#include "icvar.h"
#include "iconvar.h"
#include "surfacesys_config.h"

#include <cstring>

namespace {

constexpr const char *kCurrentFile = "cfg\\video.txt";
constexpr const char *kDefaultsFile = "cfg\\videodefaults.txt";
constexpr const char *kPathID = "MOD";
constexpr int kPrefixLength = 8; // "setting."

struct VideoConfigSetting {
  const char *m_pKey;
  bool m_bWrite;
  bool m_bRead;
};

const VideoConfigSetting s_Settings[] = {
    {"setting.cpu_level", true, true},
    {"setting.gpu_level", true, true},
    {"setting.mat_antialias", true, true},
    {"setting.mat_aaquality", true, true},
    {"setting.mat_forceaniso", true, true},
    {"setting.mat_vsync", true, true},
    {"setting.mat_triplebuffered", true, true},
    {"setting.mat_grain_scale_override", true, true},
    {"setting.mat_monitorgamma", true, true},
    {"setting.gpu_mem_level", true, true},
    {"setting.mem_level", true, true},
    {"setting.videoconfig_version", true, true},
    {"setting.mat_queue_mode", true, true},
    {"setting.mat_tonemapping_occlusion_use_stencil", false, true},
    {"setting.fullscreen", true, false},
    {"setting.nowindowborder", true, false},
    {"setting.aspectratiomode", true, false},
    {"setting.defaultres", true, false},
    {"setting.defaultresheight", true, false},
    {"setting.dxlevel", false, false},
    {"setting.mindxlevel", false, false},
    {"setting.maxdxlevel", false, false},
    {"setting.preferhardwaresync", false, false},
    {"setting.centroidhack", false, false},
    {"setting.preferzprepass", false, false},
    {"setting.prefertexturesinhwmemory", false, false},
    {"setting.laptop", false, false},
    {"setting.suppresspixelshadercentroidhackfixup", false, false},
    {"setting.nouserclipplanes", false, false},
};

// The console variable a key names; null for a short key or none known.
ConVar *SettingVariable(const char *pKey) {
  if (!g_pCVar || strlen(pKey) <= static_cast<size_t>(kPrefixLength))
    return nullptr;
  return g_pCVar->FindVar(pKey + kPrefixLength);
}

bool LoadTree(KeyValues *pTree, const char *pFile) {
  return g_pFullFileSystem && g_pFullFileSystem->FileExists(pFile, kPathID) &&
         pTree->LoadFromFile(g_pFullFileSystem, pFile, kPathID);
}

} // namespace

bool ReadVideoConfigFile(KeyValues *pConfig, bool bDefaults) {
  if (!pConfig)
    return false;
  return LoadTree(pConfig, bDefaults ? kDefaultsFile : kCurrentFile);
}

bool ReadCurrentVideoConfig(KeyValues *pConfig) {
  KeyValues *pOwned = nullptr;
  if (!pConfig) {
    pOwned = new KeyValues("VideoConfig");
    if (!LoadTree(pOwned, kCurrentFile)) {
      pOwned->deleteThis();
      return false;
    }
    pConfig = pOwned;
  }
  for (const VideoConfigSetting &setting : s_Settings) {
    if (!setting.m_bRead)
      continue;
    ConVar *pVar = SettingVariable(setting.m_pKey);
    if (pVar && pConfig->FindKey(setting.m_pKey))
      pVar->SetValue(pConfig->GetString(setting.m_pKey));
  }
  if (pOwned)
    pOwned->deleteThis();
  return true;
}

bool CopyVideoConfigFile(const char *pFrom, const char *pTo) {
  if (!g_pFullFileSystem || !g_pFullFileSystem->FileExists(pFrom, kPathID))
    return false;
  KeyValues *pTree = new KeyValues("DefaultKeys");
  bool bOk = pTree->LoadFromFile(g_pFullFileSystem, pFrom, kPathID) &&
             pTree->SaveToFile(g_pFullFileSystem, pTo, kPathID);
  pTree->deleteThis();
  return bOk;
}

bool UpdateVideoConfigFromDefaults(KeyValues *pConfig) {
  if (!CopyVideoConfigFile(kDefaultsFile, kCurrentFile))
    return false;
  if (pConfig)
    return pConfig->LoadFromFile(g_pFullFileSystem, kCurrentFile, kPathID);
  return true;
}

bool UpdateCurrentVideoConfig(int nWidth, int nHeight, int nAspectRatioMode, bool bFullscreen,
                              bool bNoWindowBorder) {
  if (!g_pFullFileSystem)
    return false;
  KeyValues *pTree = new KeyValues("VideoConfig");
  for (const VideoConfigSetting &setting : s_Settings) {
    if (!setting.m_bWrite)
      continue;
    ConVar *pVar = SettingVariable(setting.m_pKey);
    if (!pVar)
      continue;
    pTree->SetString(setting.m_pKey,
                     pVar->IsFlagSet(FCVAR_NEVER_AS_STRING) ? "FCVAR_NEVER_AS_STRING" : pVar->GetString());
  }
  pTree->SetInt("setting.defaultres", nWidth);
  pTree->SetInt("setting.defaultresheight", nHeight);
  pTree->SetInt("setting.aspectratiomode", nAspectRatioMode);
  pTree->SetInt("setting.fullscreen", bFullscreen ? 1 : 0);
  pTree->SetInt("setting.nowindowborder", bNoWindowBorder ? 1 : 0);
  bool bOk = pTree->SaveToFile(g_pFullFileSystem, kCurrentFile, kPathID);
  pTree->deleteThis();
  return bOk;
}

void VideoConfig_StartupMode(VideoModeRequest_t *pRequest) {
  SurfaceSys_Config_t config;
  if (CommandLine()->FindParm("-autoconfig"))
    UpdateVideoConfigFromDefaults(nullptr);
  KeyValues *pTree = new KeyValues("VideoConfig");
  if (ReadVideoConfigFile(pTree, false)) {
    // A size that is not positive keeps the default.
    int nWidth = pTree->GetInt("setting.defaultres", config.m_VideoMode_Width);
    int nHeight = pTree->GetInt("setting.defaultresheight", config.m_VideoMode_Height);
    if (nWidth > 0 && nHeight > 0) {
      config.m_VideoMode_Width = nWidth;
      config.m_VideoMode_Height = nHeight;
    }
    config.SetFlag(MATSYS_VIDCFG_FLAGS_WINDOWED, pTree->GetInt("setting.fullscreen", 1) == 0);
    config.SetFlag(MATSYS_VIDCFG_FLAGS_NO_WINDOW_BORDER, pTree->GetInt("setting.nowindowborder", 0) != 0);
    ReadCurrentVideoConfig(pTree);
  }
  pTree->deleteThis();
  ApplyVideoCommandLineOverrides(config, *CommandLine());
  pRequest->m_nWidth = config.m_VideoMode_Width;
  pRequest->m_nHeight = config.m_VideoMode_Height;
  pRequest->m_bWindowed = config.Windowed();
  pRequest->m_bNoWindowBorder = config.NoWindowBorder();
}
