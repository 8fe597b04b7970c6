// Allocating and aging the client's dynamic and entity lights.
#include "client/cl_dlights.h"

#include "client/client.h"

#include "basis1/convar.h"

#include <cfloat>

namespace {

ConVar cl_retire_low_priority_lights("cl_retire_low_priority_lights", "0", 0,
                                     "Low priority dlights are replaced by high priority ones");

// The renderer takes a light's surfaces off the lightmaps here once it
// exists; until then a light has nothing linked.
void UnlinkLight(int) {}

int FindLight(const dlight_t *pLights, int nLights, int32_t key) {
  if (key != 0) {
    for (int i = 0; i < nLights; ++i)
      if (pLights[i].key == key)
        return i;
  }
  const float now = GetBaseLocalClient().GetTime();
  for (int i = 0; i < nLights; ++i)
    if (pLights[i].die < now)
      return i;
  return -1;
}

// The low-priority light with the smallest radius among 1..31 (light 0 is
// never retired this way); -1 when there is none.
int FindRetiredLight(const dlight_t *pLights) {
  int best = -1;
  float bestRadius = FLT_MAX;
  for (int i = 1; i < MAX_DLIGHTS; ++i) {
    if (pLights[i].key < DLIGHT_LOW_PRIORITY_KEY)
      continue;
    if (best < 0 || bestRadius == 0.0f || pLights[i].radius < bestRadius) {
      best = i;
      bestRadius = pLights[i].radius;
    }
  }
  return best;
}

} // namespace

CLightState &ClientLights() {
  static CLightState s_Lights;
  return s_Lights;
}

dlight_t *CL_AllocDynamicLight(int32_t key) {
  CLightState &lights = ClientLights();
  int index = FindLight(lights.m_Dlights, MAX_DLIGHTS, key);
  if (index < 0 && cl_retire_low_priority_lights.GetBool() && key < DLIGHT_LOW_PRIORITY_KEY)
    index = FindRetiredLight(lights.m_Dlights);
  if (index < 0)
    index = 0;
  UnlinkLight(index);
  dlight_t &light = lights.m_Dlights[index];
  light = dlight_t{};
  light.key = key;
  lights.m_bDlightsChanged = true;
  lights.m_nDlightChangedMask |= 1u << index;
  lights.m_nDlightActiveMask |= 1u << index;
  return &light;
}

dlight_t *CL_AllocEntityLight(int32_t key) {
  CLightState &lights = ClientLights();
  int index = FindLight(lights.m_Elights, MAX_ELIGHTS, key);
  if (index < 0)
    index = 0;
  dlight_t &light = lights.m_Elights[index];
  light = dlight_t{};
  light.key = key;
  lights.m_bElightsChanged = true;
  return &light;
}

void CL_FadeLights(bool bDecay) {
  CLightState &lights = ClientLights();
  const CClientState &client = GetBaseLocalClient();
  const float now = client.GetTime();
  const float frameTime = client.GetFrameTime();
  lights.m_bDlightsChanged = lights.m_bElightsChanged = false;
  lights.m_nDlightChangedMask = lights.m_nDlightActiveMask = 0;
  lights.m_nActiveDlights = 0;
  for (int i = 0; i < MAX_DLIGHTS; ++i) {
    dlight_t &light = lights.m_Dlights[i];
    const uint32_t bit = 1u << i;
    if (light.radius <= 0.0f) {
      UnlinkLight(i);
    } else if (now > light.die) {
      lights.m_nDlightChangedMask |= bit;
      light.radius = 0.0f;
      UnlinkLight(i);
    } else if (bDecay && light.decay != 0.0f) {
      lights.m_nDlightChangedMask |= bit;
      light.radius -= light.decay * frameTime;
      if (light.radius <= 0.0f) {
        light.radius = 0.0f;
        UnlinkLight(i);
      }
    }
    if (light.radius > 0.0f) {
      lights.m_nDlightActiveMask |= bit;
      lights.m_ActiveDlights[lights.m_nActiveDlights++] = i;
      lights.m_bDlightsChanged = true;
    }
  }
  lights.m_nActiveElights = 0;
  for (int j = 0; j < MAX_ELIGHTS; ++j) {
    dlight_t &light = lights.m_Elights[j];
    if (light.radius <= 0.0f)
      continue;
    if (now > light.die) {
      light.radius = 0.0f;
    } else if (bDecay) {
      light.radius -= light.decay * frameTime;
      if (light.radius < 0.0f)
        light.radius = 0.0f;
    }
    if (light.radius > 0.0f) {
      lights.m_ActiveElights[lights.m_nActiveElights++] = j;
      lights.m_bElightsChanged = true;
    }
  }
}

void CL_FadeLightsForFrame() {
  if (GetBaseLocalClient().GetFrameTime() > 0.0f)
    CL_FadeLights(true);
}

void CL_ClearLights() { ClientLights() = CLightState{}; }
