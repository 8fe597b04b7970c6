// mguisurface: the UI toolkit's drawing surface, and the same surface as
// drawn over the material system. Application systems; drawing operations
// are added as the UI comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define MGUI_SURFACE_INTERFACE_VERSION "MGUI_Surface031"
#define MAT_SYSTEM_SURFACE_INTERFACE_VERSION "MatSystemSurface006"

namespace mgui {
class ISurface : public IAppSystem {};
} // namespace mgui

// The UI surface drawn through surfacesys: one object serves both names.
class IMatSystemSurface : public mgui::ISurface {};
