// The engine's search paths come from the game's GameInfo.txt once the
// launcher hands over its start-up record.
#include "engine_searchpaths_hook.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "engine_launcher_api.h"
#include "host/enginesearchpaths.h"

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
  CFSSearchPathsInit initInfo;
  initInfo.m_pDirectoryName = gameDir;
  initInfo.m_pFileSystem = g_pFullFileSystem;
  initInfo.m_pBaseDir = info.m_pBaseDirectory;
  if (FileSystem_LoadSearchPaths(initInfo) != 0)
    return false;
  FileSystem_SetConnected(g_pFullFileSystem);
  return true;
}
