// Path tools. Slash and backslash both separate components everywhere; the
// separator these functions write is the backslash. Turning separators into
// the platform's happens only at the file-system boundary, never here.
// Included by strtools.h.
#pragma once

// True for "X:..." (any first character followed by a colon) and for a
// leading slash or backslash.
bool Q_IsAbsolutePath(const char *path);
