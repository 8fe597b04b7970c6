// The engine's logging channels (see engine_logchannels.h).
#include "engine_logchannels.h"

DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_DownloadManager, "DownloadManager");
DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_StaticPropManager, "StaticPropManager", 0, LS_ERROR);
DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_ServerLog, "ServerLog", LCF_DO_NOT_ECHO, LS_MESSAGE);
