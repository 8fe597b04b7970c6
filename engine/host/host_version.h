// What the engine reports of its own version: the network protocol number,
// the product texts, and what the online platform says of the running
// application.
#pragma once

// The network protocol version; 0 until something sets it.
int GetHostVersion();
// The product version text ("1.0.1.0") and maker word ("morvane"), set by
// the engine module when its application group is created.
const char *GetProductVersionString();
const char *GetProductMakerString();
// The platform's application number (215 without the platform) and its
// universe (0 without it; seams/host_version_seam.cpp until the platform
// reports one).
int Host_GetPlatformAppId();
int Host_GetPlatformUniverse();
// The tag "status" prints for a universe: "" for 1, "(beta)" for 2,
// "(internal)" for 3, "(dev)" for 4, "(rc)" for 5, "(unknown)" otherwise.
const char *Host_PlatformUniverseTag(int nUniverse);
