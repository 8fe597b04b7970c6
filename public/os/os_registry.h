// Operating-system boundary for the current user's registry: a small typed
// store kept in one text file, so that settings survive the process.
//
// The file is $QUARN_REGISTRY_FILE when set (tests), else
// $XDG_CONFIG_HOME/morvane/registry.txt (~/.config when XDG_CONFIG_HOME is
// unset). Keys are paths written with backslashes ("Software\Morvane\Quarn")
// and compared without regard to case, as value names are. Each value keeps
// its type: reading a number from a text value (or the reverse) fails.
//
// Every call reads the file, and every change rewrites it whole (through a
// temporary file and a rename); calls are serialised within the process.
// A malformed line is skipped, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

// The file the store reads and writes.
const char *RegistryFilePath();

// True when the key holds at least one value.
bool RegistryKeyExists(const char *key);

// Text values. Get copies at most outSize-1 bytes and terminates; false when
// the value is missing or not text.
bool RegistryGetString(const char *key, const char *name, char *out, size_t outSize);
bool RegistrySetString(const char *key, const char *name, const char *value);

// 32-bit number values (the registry's DWORD).
bool RegistryGetInt(const char *key, const char *name, int32_t *out);
bool RegistrySetInt(const char *key, const char *name, int32_t value);

// Removes one value; false when it was not there.
bool RegistryDeleteValue(const char *key, const char *name);

} // namespace os
