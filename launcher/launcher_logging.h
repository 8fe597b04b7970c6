// The launcher's logging: its "EngineInitialization" channel and the listener
// that shows start-up warnings, asserts and errors in message boxes.
#pragma once

#include "basis0/logging.h"

extern LoggingChannelID_t LOG_EngineInitialization;

void Launcher_RegisterLoggingListener();
