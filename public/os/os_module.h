// Operating-system boundary for modules: logical module names as the rest of
// the system writes them ("engine.dll", "C:\game\bin\client.dll") become
// shared-object files, and the dynamic loader is called only here.
#pragma once

#include <cstddef>

namespace os {

// Maps a logical module name to the file to load: separators become '/', the
// file name is lower-cased, a ".dll" suffix is dropped and ".so" appended. A
// bare name (no folder) is placed under the root's bin/ folder.
void ModuleFileName(const char *logical, char *out, size_t outSize);

// dlopen(RTLD_NOW | RTLD_LOCAL) of a logical name; null when it cannot load.
void *LoadModule(const char *logical);
void UnloadModule(void *module);
void *GetModuleSymbol(void *module, const char *name);
// The text of the last loader failure, for diagnostics.
const char *LastModuleError();

// The game's root folder (the parent of bin/), without a trailing slash.
const char *RootDir();
// Full path of the running executable.
const char *ExecutablePath();

} // namespace os
