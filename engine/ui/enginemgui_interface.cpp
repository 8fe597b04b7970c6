// Serves the engine UI layer to the game libraries as "VEngineMGui001":
// whichever layer is installed when they ask (the stand-in until the real
// one is built).
#include "ui/enginemgui.h"

#include "basis1/interface.h"

namespace {

void *CreateEngineMGuiInterface() { return EngineMGui(); }

} // namespace

EXPOSE_INTERFACE_FN(CreateEngineMGuiInterface, IEngineMGui, "VEngineMGui001");
