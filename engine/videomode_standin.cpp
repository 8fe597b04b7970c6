// Until the video mode and the video settings file exist: no mode can be
// set and nothing is written.
#include "surfacesys_config.h"

bool VideoMode_SetMode(int, int, bool, bool) { return false; }
bool VideoMode_HasNoBorder() { return false; }
bool UpdateCurrentVideoConfig(int, int, int, bool, bool) { return false; }
