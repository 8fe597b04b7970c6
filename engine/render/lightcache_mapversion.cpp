// The light cache's dynamic-light threshold, set from the map file version.
#include "lightcache.h"

namespace {
float s_flDynamicLightThreshold = 1.0f;
} // namespace

void LightcacheSetMapVersion(int nMapVersion) {
  s_flDynamicLightThreshold = nMapVersion < 20 ? 20.0f / 256.0f : 1.0f / 256.0f;
}

float LightcacheDynamicLightThreshold() { return s_flDynamicLightThreshold; }
