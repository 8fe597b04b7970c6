// inputhub: the input system (events, key names, cursors, joysticks) and the
// input stack (input contexts). Both are application systems; their input
// operations are added as the engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define INPUTSYSTEM_INTERFACE_VERSION "InputHubVersion001"
#define INPUTSTACKSYSTEM_INTERFACE_VERSION "InputStackSystemVersion001"

class IInputSystem : public IAppSystem {};
class IInputStackSystem : public IAppSystem {};
