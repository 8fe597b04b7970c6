// The material system's configuration record: the video mode and the
// rendering options the engine builds from the video settings and the
// command line. The material system owns the current record; the engine
// edits a copy and hands it back (ISurfaceSys::OverrideConfig).
#pragma once

#include "basis0/platform.h"

enum SurfaceSysVideoConfigFlags_t : uint32 {
  MATSYS_VIDCFG_FLAGS_WINDOWED = 0x1,
  MATSYS_VIDCFG_FLAGS_RESIZING = 0x2,
  MATSYS_VIDCFG_FLAGS_NO_WAIT_FOR_VSYNC = 0x8,
  MATSYS_VIDCFG_FLAGS_DISABLE_SPECULAR = 0x80,
  MATSYS_VIDCFG_FLAGS_DISABLE_BUMPMAP = 0x100,
  MATSYS_VIDCFG_FLAGS_ENABLE_PARALLAX_MAPPING = 0x200,
  MATSYS_VIDCFG_FLAGS_USE_Z_PREFILL = 0x400,
  MATSYS_VIDCFG_FLAGS_NO_WINDOW_BORDER = 0x20000,
};

struct SurfaceSys_Config_t {
  int m_VideoMode_Width = 1024;
  int m_VideoMode_Height = 768;
  int m_VideoMode_RefreshRate = 0; // 0: the display's default
  float m_fMonitorGamma = 2.2f;
  bool m_bTripleBuffered = false;
  int m_nAASamples = 0;
  int m_nForceAnisotropicLevel = 1;
  int m_nSkipMipLevels = 0;
  int m_nDXSupportLevel = 90;
  uint32 m_Flags = MATSYS_VIDCFG_FLAGS_WINDOWED;
  int m_nAAQuality = 0;
  bool m_bShadowDepthTexture = false;
  bool m_bMotionBlur = false;
  bool m_bSupportFlashlight = true;
  // Non-zero: world surfaces go through the dynamic chains.
  uint8 m_nForceDynamicChains = 0;
  // 1: every surface is drawn with the white lightmap pages.
  uint8 m_nFullbright = 0;

  bool Windowed() const { return (m_Flags & MATSYS_VIDCFG_FLAGS_WINDOWED) != 0; }
  bool NoWindowBorder() const { return (m_Flags & MATSYS_VIDCFG_FLAGS_NO_WINDOW_BORDER) != 0; }
  void SetFlag(uint32 flag, bool bOn) { m_Flags = bOn ? (m_Flags | flag) : (m_Flags & ~flag); }

  bool operator==(const SurfaceSys_Config_t &) const = default;
};
