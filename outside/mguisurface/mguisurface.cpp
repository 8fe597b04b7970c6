// The UI drawing surface, as a system that starts and draws nothing yet.
#include "mguisurface/imguisurface.h"

#include "appframework/baseappsystem.h"

using mgui::ISurface;

namespace {
class CMatSystemSurface final : public CBaseAppSystem<IMatSystemSurface> {};
CMatSystemSurface g_MatSystemSurface;
} // namespace

// One surface under both names.
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CMatSystemSurface, ISurface, MGUI_SURFACE_INTERFACE_VERSION,
                                  g_MatSystemSurface);
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CMatSystemSurface, IMatSystemSurface, MAT_SYSTEM_SURFACE_INTERFACE_VERSION,
                                  g_MatSystemSurface);
