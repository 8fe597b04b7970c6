// The launcher's part of the file-system set-up: find the game's GameInfo.txt
// folder, set the environment and mount the content. The engine adds the
// game's own search paths when it receives its start-up record.
#include "launcher_filesystem.h"

#include "filesystem.h"
#include "launcher/filesystem_setup.h"

bool Launcher_SetupGameFileSystem(IFileSystem *pFileSystem, const char *pGameDirectory, bool bToolsMode) {
  CFSPlatformSetupInfo setupInfo;
  setupInfo.m_pDirectoryName = pGameDirectory;
  setupInfo.m_bOnlyUseDirectoryName = true;
  setupInfo.m_bPlatformContentFileSystem = pFileSystem->IsPlatformContentFileSystem();
  if (FileSystem_SetupPlatformEnvironment(setupInfo) != FS_OK)
    return false;

  CFSMountContentInfo mountInfo;
  mountInfo.m_bToolsMode = bToolsMode;
  mountInfo.m_pDirectoryName = setupInfo.m_GameInfoPath;
  mountInfo.m_pFileSystem = pFileSystem;
  return FileSystem_MountContent(mountInfo) == FS_OK;
}
