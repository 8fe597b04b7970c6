// Operating-system boundary for the process's working folder.
#pragma once

#include <cstddef>

namespace os {

// Copies the working folder, as the system writes it, into out. False (out
// empty) when it cannot be read or does not fit.
bool GetWorkingDirectory(char *out, size_t outSize);

// Makes the folder the working folder; the path may use either slash and any
// case. False when it does not exist.
bool SetWorkingDirectory(const char *path);

} // namespace os
