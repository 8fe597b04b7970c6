// Stand-in tool framework: no tools are loaded, so every call is accepted.
#include "toolframework_standin.h"

#include "appframework/baseappsystem.h"

namespace {

class CToolFrameworkStandIn final : public CBaseAppSystem<IToolFrameworkInternal> {
public:
  void ServerInit(CreateInterfaceFn) override {}
  void ServerShutdown() override {}
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CToolFrameworkStandIn, IToolFrameworkInternal, VTOOLFRAMEWORK_INTERFACE_VERSION);
