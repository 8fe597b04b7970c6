// The engine's own search paths are not set up yet: the launcher's mounts
// serve it meanwhile.
#include "engine_searchpaths_hook.h"

#include "engine_launcher_api.h"

bool EngineSearchPaths_InitFromStartupInfo(const StartupInfo_t &info) {
  return info.m_pInitialMod != nullptr;
}
