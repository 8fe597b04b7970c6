// The engine's file system starts for the game folder once the launcher
// hands over its start-up record.
#include "engine_searchpaths_hook.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "engine_launcher_api.h"
#include "host/common.h"

bool EngineSearchPaths_InitFromStartupInfo(const StartupInfo_t &info) {
  if (!info.m_pInitialMod || !g_pFullFileSystem)
    return false;
  // A relative game folder hangs from the base folder; "-game" may also
  // name a folder anywhere.
  char gameDir[1024];
  if (Q_IsAbsolutePath(info.m_pInitialMod))
    Q_strncpy(gameDir, info.m_pInitialMod, sizeof(gameDir));
  else
    Q_snprintf(gameDir, sizeof(gameDir), "%s\\%s", info.m_pBaseDirectory, info.m_pInitialMod);
  // The whole file-system start: search paths, the game folder the rest of
  // the engine asks for (settings key, logs), the log folder.
  return COM_InitFilesystem(gameDir, info.m_pBaseDirectory);
}
