// The light cache's map-dependent constant: the brightness below which a
// dynamic light no longer counts, which older maps set higher. The map file
// layer sets it whenever it opens a map. Main thread only.
#pragma once

// 20/256 for map versions below 20, 1/256 from 20 on.
void LightcacheSetMapVersion(int nMapVersion);
// 1.0 until a map has been opened.
float LightcacheDynamicLightThreshold();
