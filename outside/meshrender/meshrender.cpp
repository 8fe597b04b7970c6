// The studio model renderer, as a system that starts and draws nothing yet.
#include "meshrender/imeshrender.h"

#include "appframework/baseappsystem.h"

namespace {
class CMeshRender final : public CBaseAppSystem<IStudioRender> {};
} // namespace

// Served as the studio renderer, which is also the mesh renderer at the
// same address.
EXPOSE_SINGLE_INTERFACE(CMeshRender, IStudioRender, MESHRENDER_INTERFACE_VERSION);
