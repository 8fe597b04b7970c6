// Operating-system boundary for the process's working folder.
#pragma once

#include <cstddef>

namespace os {

// Copies the working folder, as the system writes it, into out. False (out
// empty) when it cannot be read or does not fit.
bool GetWorkingDirectory(char *out, size_t outSize);

// Changes the working folder to a real path; false when it cannot.
bool SetWorkingDirectory(const char *pPath);
} // namespace os
