// The input system and input stack. They serve key names; events come
// later.
#include "inputhub/iinputhub.h"

#include "appframework/baseappsystem.h"
#include "keynames.h"

namespace {
class CInputSystem final : public CBaseAppSystem<IInputSystem> {
public:
  const char *ButtonCodeToString(ButtonCode_t code) const override {
    return InputHub_ButtonCodeToString(code);
  }
  ButtonCode_t StringToButtonCode(const char *pName) const override {
    return InputHub_StringToButtonCode(pName);
  }
};
class CInputStackSystem final : public CBaseAppSystem<IInputStackSystem> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CInputSystem, IInputSystem, INPUTSYSTEM_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CInputStackSystem, IInputStackSystem, INPUTSTACKSYSTEM_INTERFACE_VERSION);
