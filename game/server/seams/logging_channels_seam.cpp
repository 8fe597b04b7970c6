// Load-time logging channels of subsystems not built yet (see
// logging_channels_seam.h).
#include "seams/logging_channels_seam.h"

DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_DeveloperVerbose, "DeveloperVerbose", 0, LS_MESSAGE);

BEGIN_DEFINE_LOGGING_CHANNEL(LOG_SndEmitKit, "SndEmitKit", 1, LS_MESSAGE)
ADD_LOGGING_CHANNEL_TAG("SndEmitKit");
END_DEFINE_LOGGING_CHANNEL()
