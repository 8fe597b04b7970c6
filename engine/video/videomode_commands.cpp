// The video mode's operations as the material system's glue calls them.
#include "ivideomode.h"
#include "surfacesys_config.h"

bool VideoMode_SetMode(int nWidth, int nHeight, bool bWindowed, bool bNoWindowBorder) {
  return g_pVideoMode && g_pVideoMode->SetMode(nWidth, nHeight, bWindowed, bNoWindowBorder);
}

bool VideoMode_HasNoBorder() { return g_pVideoMode && g_pVideoMode->HasNoBorder(); }
