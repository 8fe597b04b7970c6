// Registrations of the stand-in tool and static-prop singletons (see
// render/staticpropmgr.h).
#include "render/staticpropmgr.h"

#include "basis1/interface.h"

namespace {

CEngineTool s_EngineTool;
CStaticPropMgr s_StaticPropMgr;

// One create function for both names of the tool interface: the framework
// interface is a base of the tool interface, so both see the same object.
void *CreateEngineTool() { return static_cast<IEngineTool *>(&s_EngineTool); }

} // namespace

EXPOSE_INTERFACE_FN(CreateEngineTool, IEngineTool, "VENGINETOOL003");
EXPOSE_INTERFACE_FN(CreateEngineTool, IEngineToolFramework, "VENGINETOOLFRAMEWORK003");
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CStaticPropMgr, IStaticPropMgrClient, "StaticPropMgrClient005",
                                  s_StaticPropMgr);
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CStaticPropMgr, IStaticPropMgrServer, "StaticPropMgrServer002",
                                  s_StaticPropMgr);
