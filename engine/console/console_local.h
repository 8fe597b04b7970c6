// Shared by the console's files.
#pragma once

#include "color.h"

// Adds printed text to the notify lines.
void Con_AddNotifyText(const Color &clr, const char *pText);
// The reslist generator's current prefix for log lines (none yet).
const char *Con_ReslistPrefix();
// The text console (console_text.cpp).
void Con_StartTextConsole();
void Con_StopTextConsole();
// Anchors of the command files (see Con_Init).
