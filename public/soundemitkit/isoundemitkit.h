// soundemitkit: the sound script emitter (sound entries and their
// parameters). An application system; its look-ups are added as the
// engine comes to use them.
#pragma once

#include "appframework/iappsystem.h"

#define SOUNDEMITTERSYSTEM_INTERFACE_VERSION "VSoundEmitter003"

class ISoundEmitterSystemBase : public IAppSystem {};
