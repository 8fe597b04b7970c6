// File-system set-up: finds the game's folder (the one holding GameInfo.txt),
// reads GameInfo.txt, puts the executable folder on the file system's
// "EXECUTABLE_PATH" and keeps the process environment in order.
//
// Built as the static library filesystem_setup, linked into the launcher and
// into the engine (which uses the GameInfo reader, the bin-folder lookup and
// the error reporter). Every call is made from the main thread during
// start-up; nothing here keeps state apart from the error-reporting mode.
//
// Folders are written with backslashes, as the path tools write them; the
// file system turns them into real paths.
#pragma once

#include "basis0/dbg.h"

class IFileSystem;
class KeyValues;

// Results of the set-up helpers.
enum FSReturnCode_t {
  FS_OK = 0,
  FS_MISSING_GAMEINFO_FILE = 1, // GameInfo.txt missing or the folder not found
  FS_INVALID_GAMEINFO_FILE = 2, // GameInfo.txt without "FileSystem"/"SearchPaths"
  FS_INVALID_PARAMETERS = 3,    // the executable folder not found
  FS_UNABLE_TO_INIT = 4,        // mounting the platform content failed
  FS_MISSING_PLATFORM_DLL = 5,  // the platform's installation not found
};

// What the error reporter does after printing (process-wide):
// 0 = every reported set-up error is fatal; 1 = first offer the configuration
// tool, then fatal. Any other value only prints (used by tests).
enum FSErrorMode_t {
  FS_ERRORMODE_AUTO = 0,
  FS_ERRORMODE_VCONFIG = 1,
  FS_ERRORMODE_NONE = 2,
};
void FileSystem_SetErrorMode(FSErrorMode_t mode);
FSErrorMode_t FileSystem_GetErrorMode();

constexpr int FS_GAMEINFO_FOLDER_SIZE = 512;

// Filled by the launcher's application group.
struct CFSPlatformSetupInfo {
  const char *m_pDirectoryName = nullptr; // the game folder (initial game)
  bool m_bOnlyUseDirectoryName = true;    // the folder named must hold GameInfo.txt
  bool m_bPlatformEnvFromGameInfo = false;   // platform environment from GameInfo: unused
  bool m_bPlatformInstallPathOnly = false;
  bool m_bPlatformContentFileSystem = false; // what the file system reports
  char m_GameInfoPath[FS_GAMEINFO_FOLDER_SIZE] = {}; // out: the folder holding GameInfo.txt
};

struct CFSMountContentInfo {
  bool m_bToolsMode = false;      // the launcher's edit flag
  const char *m_pDirectoryName = nullptr; // the GameInfo folder
  IFileSystem *m_pFileSystem = nullptr;
};

// The folder of the process's executable, backslashes, with "\bin" appended
// unless it already ends in it (any case). False when it cannot be read.
bool FileSystem_GetExecutableDir(char *exedir, int exeDirLen);
// The same rule applied to a given executable's full file name; the seam that
// tests and FileSystem_GetExecutableDir share.
bool FileSystem_ExecutableDirFromFile(const char *pExeFileName, char *exedir, int exeDirLen);
// "<executable folder>\diskfs_stdio.dll".
bool FileSystem_GetFileSystemDLLName(char *pFileSystemDLL, int nMaxLen);

// Finds the GameInfo folder and records it in the set-up record.
FSReturnCode_t FileSystem_SetupPlatformEnvironment(CFSPlatformSetupInfo &fsInfo);
FSReturnCode_t FileSystem_GetGameInfoFolder(CFSPlatformSetupInfo &fsInfo);
// Mounts the platform content when the file system is that variant, then
// sets the executable search path.
FSReturnCode_t FileSystem_MountContent(CFSMountContentInfo &mountContentInfo);
// Replaces "EXECUTABLE_PATH" with the executable folder, appended.
FSReturnCode_t FileSystem_SetupExecutablePath(IFileSystem *pFileSystem);
// Puts the platform's installation folder on the "path" variable; 0 or 5.
FSReturnCode_t FileSystem_SetPlatformInstallPath(bool bErrorsAsFatal);

// Reads "<folder>\GameInfo.txt". On success *ppKeyValues is the whole tree
// (the caller deletes it with deleteThis) and the two sub-keys point into it.
FSReturnCode_t LoadGameInfoFile(const char *pDirectoryName, KeyValues **ppMainFile, KeyValues **ppFileSystemInfo,
                                KeyValues **ppSearchPaths);

// True when the folder is already an entry of a ';'-separated path list:
// separators and case are ignored, as is one trailing separator.
bool FileSystem_IsFolderInPathList(const char *pPathList, const char *pFolder);

// Whether a reported error would offer the configuration tool: asked for,
// error mode 1, no -NoSetupCfg and neither -vproject nor -game with a value.
bool FileSystem_ShouldOfferSetupTool(bool bRunVConfig);

// Prints the message and, by the error mode, ends the process; returns code.
FSReturnCode_t SetupFileSystemError(bool bRunVConfig, FSReturnCode_t retVal, const char *pMsg, ...)
    FMTFUNC(3, 4);
