// State the launcher library keeps for the whole process, shared by its entry
// and its application group.
#pragma once

// The module instance handed to LauncherMain (no meaning on this platform).
void *GetAppInstance();
// The base folder: the executable's folder or -basedir, lower-cased, with
// backslashes and no trailing separator.
const char *GetBaseDirectory();
// Set by -textmode.
bool IsTextMode();
