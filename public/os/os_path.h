// Operating-system boundary for paths. The rest of the system writes paths
// with either slash and any case; this turns them into a real path.
#pragma once

#include <cstddef>

namespace os {

// Copies the path with every '\' turned into '/' and a drive prefix such as
// "C:" kept as written (it is only meaningful to tests that use one).
void ToNativeSeparators(const char *in, char *out, size_t outSize);

// A path as a message shows it to the user: '/' separators and, for the
// components that exist, their case on disk (the system's own folder names
// may have been lower-cased on the way).
void PathForDisplay(const char *in, char *out, size_t outSize);

// Resolves each component of an absolute or relative path against the disk
// without regard to case. Components that do not exist are kept as given,
// so new files are created with the case asked for. Returns false when the
// output does not fit.
bool ResolvePathCase(const char *in, char *out, size_t outSize);

} // namespace os
