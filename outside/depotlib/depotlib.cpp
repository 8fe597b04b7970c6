// The version-control client, as a system that starts and reaches no
// depot yet.
#include "depotlib/idepotlib.h"

#include "appframework/baseappsystem.h"

namespace {
class CDepot final : public CBaseAppSystem<IDepot> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CDepot, IDepot, DEPOT_INTERFACE_VERSION);
