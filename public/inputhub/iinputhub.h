// inputhub: the input system (events, key names, cursors, joysticks) and the
// input stack (input contexts). Both are application systems; their input
// operations are added as the engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"
#include "inputhub/buttoncode.h"

#define INPUTSYSTEM_INTERFACE_VERSION "InputHubVersion001"
#define INPUTSTACKSYSTEM_INTERFACE_VERSION "InputStackSystemVersion001"

class IInputSystem : public IAppSystem {
public:
  // The name of a button code ("ESCAPE", "A", "JOY1", "J2_JOY1"); the empty
  // text for codes without a name.
  virtual const char *ButtonCodeToString(ButtonCode_t code) const = 0;
  // The code of a name (letters in any case); BUTTON_CODE_INVALID when none.
  virtual ButtonCode_t StringToButtonCode(const char *pName) const = 0;
};
class IInputStackSystem : public IAppSystem {};
