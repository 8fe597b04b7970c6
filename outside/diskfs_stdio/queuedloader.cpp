// The queued loader ("QueuedLoaderVersion001"): batches of file loads issued
// ahead of a level. Nothing queues work yet, so it is a system that starts
// and serves its name.
#include "appframework/baseappsystem.h"
#include "basis1/interface.h"

namespace {

class CQueuedLoader final : public CBaseAppSystem<IAppSystem> {};

} // namespace

EXPOSE_SINGLE_INTERFACE(CQueuedLoader, IAppSystem, "QueuedLoaderVersion001");
