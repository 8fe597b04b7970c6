// Stands in for the renderer's hardware configuration: nothing renders in HDR.
#include "video/videomode.h"

bool CVideoMode_Common::HDREnabled() { return false; }
