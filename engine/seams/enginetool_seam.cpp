// Stands in for the engine tool interface: no operations, one object under both names.
#include "ui/enginetool.h"

#include "basis1/interface.h"

namespace {

CEngineTool s_EngineTool;

// One create function for both names of the tool interface: the framework
// interface is a base of the tool interface, so both see the same object.
void *CreateEngineTool() { return static_cast<IEngineTool *>(&s_EngineTool); }

} // namespace

EXPOSE_INTERFACE_FN(CreateEngineTool, IEngineTool, "VENGINETOOL003");
EXPOSE_INTERFACE_FN(CreateEngineTool, IEngineToolFramework, "VENGINETOOLFRAMEWORK003");
