// The server log as the game server writes to it. The log itself is not
// built yet: seams/sv_log_seam.cpp answers with no log open.
#pragma once

#include "basis0/dbg.h"

// Appends a line to the server log while one is open.
void SV_LogPrintf(const char *pFormat, ...) FMTFUNC(1, 2);
