// Until the GameInfo.txt set-up lands, the game folder below the base folder
// is mounted as "GAME" and "MOD" so that the engine finds its files.
#include "launcher_filesystem.h"

#include "basis1/strtools.h"
#include "filesystem.h"
#include "launcher_local.h"

bool Launcher_SetupGameFileSystem(IFileSystem *pFileSystem, const char *pGameDirectory, bool bToolsMode) {
  char gameDir[1024];
  Q_snprintf(gameDir, sizeof(gameDir), "%s\\%s", GetBaseDirectory(), pGameDirectory);
  pFileSystem->AddSearchPath(gameDir, "GAME");
  pFileSystem->AddSearchPath(gameDir, "MOD");
  return true;
}
