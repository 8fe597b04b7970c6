// The engine's search paths: the game's GameInfo.txt "SearchPaths" section
// becomes the file system's search order, followed by the add-on folders and
// packs, the "platform" folder and the default write path. Main thread only;
// run once when the engine starts its file system, and again for add-ons
// through "update_addon_paths".
#pragma once

class IFileSystem;

// Filled by the caller; m_ModPath is the output.
struct CFSSearchPathsInit {
  const char *m_pDirectoryName = nullptr; // the game folder (holds GameInfo.txt)
  const char *m_pLanguage = nullptr;      // null: none (the engine's own start)
  IFileSystem *m_pFileSystem = nullptr;
  char m_ModPath[512] = {}; // the default write path: the first "game" entry
  // The folder that GameInfo's relative entries hang from; null takes the
  // executable's folder without its last folder.
  const char *m_pBaseDir = nullptr;
};

// Adds every search path in order. Missing parameters or a path that cannot
// be resolved end the process. A missing or malformed GameInfo.txt goes to
// the file-system set-up's error reporter, which ends the process unless its
// error mode only prints; then its error code (nonzero) returns. 0 on success.
int FileSystem_LoadSearchPaths(CFSSearchPathsInit &initInfo);

// The file system the console commands ("path", "fs_warning_level",
// "update_addon_paths", ...) act on; null disconnects them.
void FileSystem_SetConnected(IFileSystem *pFileSystem);
IFileSystem *FileSystem_GetConnected();

// Rebuilds the "GAME" paths and packs of the "MOD" folder's "addons".
void FileSystem_UpdateAddonSearchPaths(IFileSystem *pFileSystem);

class CCommand;

// "fs_warning_level n": 0-6 set the level, any other number leaves it;
// without exactly one argument, prints the usage. The file system has no
// warning levels of its own yet, so the level is kept here.
void FileSystem_WarningLevel(const CCommand &args);
int FileSystem_GetWarningLevel();
