// Finding the game folder and the executable folder, the executable search
// path, the platform-content mount and the set-up error reporter.
#include "launcher/filesystem_setup.h"
#include "filesystem_setup_local.h"

#include "basis0/icommandline.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "os/os_cwd.h"
#include "os/os_env.h"
#include "os/os_module.h"
#include "os/os_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

FSErrorMode_t g_FileSystemErrorMode = FS_ERRORMODE_VCONFIG;

constexpr int kMaxPath = 260;

// True when a param holds a value that is not itself a switch.
bool HasParmValue(const char *pParm) {
  const char *value = CommandLine()->ParmValue(pParm);
  return value && value[0] && value[0] != '-' && value[0] != '+';
}

} // namespace

bool FileSystem_RealFileExists(const char *pPath, bool bDirectory) {
  char real[4096];
  struct stat st;
  if (!pPath || !os::ResolvePathCase(pPath, real, sizeof(real)) || stat(real, &st) != 0)
    return false;
  return bDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

void FileSystem_SetErrorMode(FSErrorMode_t mode) { g_FileSystemErrorMode = mode; }
FSErrorMode_t FileSystem_GetErrorMode() { return g_FileSystemErrorMode; }

bool FileSystem_ShouldOfferSetupTool(bool bRunVConfig) {
  return bRunVConfig && g_FileSystemErrorMode == FS_ERRORMODE_VCONFIG && !CommandLine()->FindParm("-NoSetupCfg") &&
         !HasParmValue("-vproject") && !HasParmValue("-game");
}

FSReturnCode_t SetupFileSystemError(bool bRunVConfig, FSReturnCode_t retVal, const char *pMsg, ...) {
  char message[256];
  va_list args;
  va_start(args, pMsg);
  vsnprintf(message, sizeof(message), pMsg, args);
  va_end(args);
  // A fatal report is printed by Error itself: once is enough on a terminal.
  const bool bFatal = g_FileSystemErrorMode == FS_ERRORMODE_AUTO || g_FileSystemErrorMode == FS_ERRORMODE_VCONFIG;
  if (!bFatal)
    Warning("%s\n", message);

  // The configuration tool is a Windows program that this system does not
  // ship; offering it is reported rather than attempted.
  if (FileSystem_ShouldOfferSetupTool(bRunVConfig))
    Warning("The configuration tool \"setupcfg.exe\" is not available.\n");

  if (bFatal)
    Error("%s\n", message);
  return retVal;
}

bool FileSystem_ExecutableDirFromFile(const char *pExeFileName, char *exedir, int exeDirLen) {
  if (!pExeFileName || !pExeFileName[0] || !exedir || exeDirLen <= 0)
    return false;
  Q_strncpy(exedir, pExeFileName, exeDirLen);
  Q_StripFilename(exedir);
  Q_FixSlashes(exedir);
  const int len = int(strlen(exedir));
  if (len < 4 || Q_stricmp(exedir + len - 4, "\\bin") != 0) {
    if (len + 4 >= exeDirLen)
      return false; // a cut folder would name the wrong place
    Q_strncpy(exedir + len, "\\bin", exeDirLen - len);
  }
  return true;
}

bool FileSystem_GetExecutableDir(char *exedir, int exeDirLen) {
  return FileSystem_ExecutableDirFromFile(os::ExecutablePath(), exedir, exeDirLen);
}

bool FileSystem_GetFileSystemDLLName(char *pFileSystemDLL, int nMaxLen) {
  char exeDir[kMaxPath * 2];
  if (!FileSystem_GetExecutableDir(exeDir, sizeof(exeDir)))
    return false;
  return snprintf(pFileSystemDLL, size_t(nMaxLen), "%s%cdiskfs_stdio.dll", exeDir, '\\') < nMaxLen;
}

FSReturnCode_t FileSystem_GetGameInfoFolder(CFSPlatformSetupInfo &fsInfo) {
  if (!fsInfo.m_pDirectoryName)
    return SetupFileSystemError(false, FS_MISSING_GAMEINFO_FILE, "bOnlyUseDirectoryName=1 and pDirectoryName=NULL.");
  char gameInfo[kMaxPath * 2];
  Q_ComposeFileName(fsInfo.m_pDirectoryName, "GameInfo.txt", gameInfo, sizeof(gameInfo));
  Q_FixSlashes(gameInfo);
  if (FileSystem_RealFileExists(gameInfo, false)) {
    Q_strncpy(fsInfo.m_GameInfoPath, fsInfo.m_pDirectoryName, sizeof(fsInfo.m_GameInfoPath));
    return FS_OK;
  }
  char shown[kMaxPath * 2];
  os::PathForDisplay(fsInfo.m_pDirectoryName, shown, sizeof(shown));
  return SetupFileSystemError(true, FS_MISSING_GAMEINFO_FILE,
                              "Setup file '%s' doesn't exist in subdirectory '%s'.\n"
                              "Check your -game parameter or SETUPCFG setting.",
                              "GameInfo.txt", shown);
}

FSReturnCode_t FileSystem_SetupPlatformEnvironment(CFSPlatformSetupInfo &fsInfo) {
  const FSReturnCode_t ret = FileSystem_GetGameInfoFolder(fsInfo);
  if (ret != FS_OK)
    return ret;
  char value[292];
  Q_strncpy(value, fsInfo.m_GameInfoPath, sizeof(value));
  os::SetEnvironmentVariable("VProject", value);
  // With both platform flags off nothing else is set; the keepers put the
  // platform variables back as they were.
  CPlatformEnvironmentKeepers keepers(true);
  return FS_OK;
}

FSReturnCode_t FileSystem_SetupExecutablePath(IFileSystem *pFileSystem) {
  pFileSystem->RemoveSearchPaths("EXECUTABLE_PATH");
  char exeDir[kMaxPath * 2];
  if (!FileSystem_GetExecutableDir(exeDir, sizeof(exeDir)))
    return SetupFileSystemError(false, FS_INVALID_PARAMETERS, "FileSystem_GetExecutableDir failed.");
  pFileSystem->AddSearchPath(exeDir, "EXECUTABLE_PATH", PATH_ADD_TO_TAIL);
  return FS_OK;
}

FSReturnCode_t FileSystem_MountContent(CFSMountContentInfo &mountContentInfo) {
  IFileSystem *fs = mountContentInfo.m_pFileSystem;
  if (fs->IsPlatformContentFileSystem()) {
    int appId = -1;
    if (mountContentInfo.m_bToolsMode) {
      KeyValues *mainFile, *fileSystemInfo, *searchPaths;
      const FSReturnCode_t ret =
          LoadGameInfoFile(mountContentInfo.m_pDirectoryName, &mainFile, &fileSystemInfo, &searchPaths);
      if (ret != FS_OK)
        return ret;
      appId = FileSystem_GetIntKey(fileSystemInfo, "ToolsAppId", -1);
      FileSystem_FreeGameInfo(mainFile);
    }
    char baseDir[kMaxPath * 2];
    if (!FileSystem_GetExecutableDir(baseDir, sizeof(baseDir)))
      return SetupFileSystemError(false, FS_INVALID_PARAMETERS, "FileSystem_GetBaseDir failed.");
    V_StripLastDir(baseDir, sizeof(baseDir));
    char oldCwd[kMaxPath * 4];
    os::GetWorkingDirectory(oldCwd, sizeof(oldCwd));
    char realBase[4096];
    const bool moved = os::ResolvePathCase(baseDir, realBase, sizeof(realBase)) && os::SetWorkingDirectory(realBase);
    const FilesystemMountRetval_t mounted = fs->MountPlatformContent(appId);
    if (moved)
      os::SetWorkingDirectory(oldCwd);
    if (mounted != FILESYSTEM_MOUNT_OK)
      return SetupFileSystemError(true, FS_UNABLE_TO_INIT, "Unable to mount Plexo content in the file system");
  }
  return FileSystem_SetupExecutablePath(fs);
}
