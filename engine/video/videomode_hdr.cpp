// Whether PFM screenshots can be taken: the hardware configuration's HDR.
#include "videomode.h"

#include "render/r_devicestate.h"

bool CVideoMode_Common::HDREnabled() { return HardwareConfigHDR(); }
