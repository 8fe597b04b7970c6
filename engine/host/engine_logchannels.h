// Logging channels of the engine's server, download and static-prop code,
// registered with basis0 when the module loads. (The console's channel lives
// with the console, the sound operators' with their system.)
#pragma once

#include "basis0/logging.h"

// Normal severity; the download manager's progress and failures.
DECLARE_LOGGING_CHANNEL(LOG_DownloadManager);
// Errors only.
DECLARE_LOGGING_CHANNEL(LOG_StaticPropManager);
// Never echoed to the console: the server log writes these lines itself.
DECLARE_LOGGING_CHANNEL(LOG_ServerLog);
