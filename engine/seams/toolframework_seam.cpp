// Stands in for the tools framework: no tools, no key trapped, and the game renders its own view.
#include "ui/toolframework.h"

#include "appframework/baseappsystem.h"

namespace {

class CToolFrameworkStandIn final : public CBaseAppSystem<IToolFrameworkInternal> {
public:
  void ServerInit(CreateInterfaceFn) override {}
  void ServerShutdown() override {}
  void ClientInit(CreateInterfaceFn) override {}
  void ClientShutdown() override {}
  bool InToolMode() override { return false; }
  bool ShouldGameRenderView() override { return true; }
  bool TrapKey(ButtonCode_t, bool) override { return false; }
};

CToolFrameworkStandIn s_ToolFrameworkStandIn;
IToolFrameworkInternal *s_pToolFramework = nullptr;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CToolFrameworkStandIn, IToolFrameworkInternal,
                                  VTOOLFRAMEWORK_INTERFACE_VERSION, s_ToolFrameworkStandIn);

IToolFrameworkInternal *ToolFramework() {
  return s_pToolFramework ? s_pToolFramework : &s_ToolFrameworkStandIn;
}
void SetToolFramework(IToolFrameworkInternal *pTools) { s_pToolFramework = pTools; }
