// The server log as the game server writes to it. The log itself is not
// built yet: seams/sv_log_seam.cpp answers with no log open.
#pragma once

#include "basis0/dbg.h"

// Appends a line to the server log while one is open.
void SV_LogPrintf(const char *pFormat, ...) FMTFUNC(1, 2);
// Appends the text as it is; whether a log is open.
void SV_LogPrint(const char *pText);
bool SV_LogIsEnabled();
// Flushes an open log at most once per second, with -flushlog; once per
// host frame.
void SV_LogFlushPeriodically();
