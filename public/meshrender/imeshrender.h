// meshrender: the studio model renderer. An application system; drawing
// operations are added as the engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define MESHRENDER_INTERFACE_VERSION "VMeshRender026"

class IMeshRender : public IAppSystem {};
// The renderer as the studio model code names it: the same object.
class IStudioRender : public IMeshRender {};
