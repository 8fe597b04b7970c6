// The input system and input stack, as systems that start and serve no
// input yet.
#include "inputhub/iinputhub.h"

#include "appframework/baseappsystem.h"

namespace {
class CInputSystem final : public CBaseAppSystem<IInputSystem> {};
class CInputStackSystem final : public CBaseAppSystem<IInputStackSystem> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CInputSystem, IInputSystem, INPUTSYSTEM_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CInputStackSystem, IInputStackSystem, INPUTSTACKSYSTEM_INTERFACE_VERSION);
