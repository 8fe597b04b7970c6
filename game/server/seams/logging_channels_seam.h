// Logging channels the library registers at load on behalf of subsystems
// not built yet; each owner takes its channel over when it lands.
#pragma once

#include "basis0/logging.h"

// Entity core: verbose developer output. basis0 registers the name first,
// so this finds its channel.
extern LoggingChannelID_t LOG_DeveloperVerbose;
// Server sound: the sound emitter's messages, tagged "SndEmitKit".
extern LoggingChannelID_t LOG_SndEmitKit;
