// The client's two pools of short-lived lights: 32 dynamic lights (they
// light world surfaces) and 64 entity lights (models only). The client
// library allocates them by key through the effects interface and fills
// them in; they age every rendered frame, and the renderer reads the lists
// of active lights and the masks of what changed. Main thread only.
#pragma once

#include "mathlib/vector.h"

#include <cstdint>

constexpr int MAX_DLIGHTS = 32;
constexpr int MAX_ELIGHTS = 64;
// Keys from here up mark lights that a higher-priority one may retire.
constexpr int32_t DLIGHT_LOW_PRIORITY_KEY = 0x64000000;

struct dlight_t {
  int flags = 0;
  Vector origin;
  float radius = 0.0f; // alive while above 0
  unsigned char color[4] = {};
  float die = 0.0f;   // client time at which it goes out
  float decay = 0.0f; // radius lost per second
  float minlight = 0.0f;
  int32_t key = 0; // the caller's; 0 means none
  int style = 0;
  Vector direction;
  float innerAngle = 0.0f;
  float outerAngle = 0.0f;
};

struct CLightState {
  dlight_t m_Dlights[MAX_DLIGHTS];
  dlight_t m_Elights[MAX_ELIGHTS];
  int m_ActiveDlights[MAX_DLIGHTS] = {};
  int m_nActiveDlights = 0;
  int m_ActiveElights[MAX_ELIGHTS] = {};
  int m_nActiveElights = 0;
  bool m_bDlightsChanged = false;
  bool m_bElightsChanged = false;
  uint32_t m_nDlightChangedMask = 0; // radius changed or died this frame
  uint32_t m_nDlightActiveMask = 0;
};

CLightState &ClientLights();

// The light to fill in for a key: the key's own light, else a dead one,
// else (dynamic lights only, with cl_retire_low_priority_lights) the
// smallest low-priority light, else light 0. The record comes back zeroed
// with the key set.
dlight_t *CL_AllocDynamicLight(int32_t key);
dlight_t *CL_AllocEntityLight(int32_t key);
// Retires dead lights, shrinks decaying ones by the client's frame time
// when bDecay, and rebuilds the active lists and masks.
void CL_FadeLights(bool bDecay);
// The render step's aging: decays unless the client is paused.
void CL_FadeLightsForFrame();
// Every light out, the lists and masks cleared (a new map, a disconnect).
void CL_ClearLights();
