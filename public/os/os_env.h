// Operating-system boundary for the process environment.
#pragma once

#include <cstddef>

namespace os {
// Copies the variable's value into out; false (out empty) when it is not set
// or does not fit.
bool GetEnvironmentVariable(const char *pName, char *out, size_t outSize);
// Sets the variable; a null value removes it.
bool SetEnvironmentVariable(const char *pName, const char *pValue);
} // namespace os
