// The sound script emitter, as a system that starts and knows no sound
// entries yet.
#include "soundemitkit/isoundemitkit.h"

#include "appframework/baseappsystem.h"

namespace {
class CSoundEmitterSystem final : public CBaseAppSystem<ISoundEmitterSystemBase> {};
} // namespace

EXPOSE_SINGLE_INTERFACE(CSoundEmitterSystem, ISoundEmitterSystemBase, SOUNDEMITTERSYSTEM_INTERFACE_VERSION);
