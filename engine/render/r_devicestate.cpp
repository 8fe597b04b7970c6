// The renderer's device states with no device of its own (see r_devicestate.h).
#include "r_devicestate.h"

bool RenderDeviceReleased() { return false; }
bool HardwareConfigHDR() { return false; }
