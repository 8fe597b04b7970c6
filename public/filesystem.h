// The file system: every file the system reads or writes goes through it.
// A module reaches it as "VFileSystem017" from diskfs_stdio's
// CreateInterface; one instance serves the whole process.
//
// Files are named relative to search paths. Each search path is a folder
// with a path id ("GAME", "MOD", "EXECUTABLE_PATH", ...); the same id may
// name several folders, searched in the order they were added. A null path
// id searches every folder. A name that is absolute ("/x", "\x", "C:\x") is
// used as it is, with no search.
//
// A name may carry its path id in front: "//MOD/cfg/x.cfg" is "cfg/x.cfg"
// searched under "MOD", whatever id the call gives.
//
// Names and folders may use '\' or '/' and any case: this is the one
// boundary that turns them into real paths, with '/' separators and each
// existing component found without regard to case. A file that does not
// exist yet is created with the case given.
//
// Reading opens the first folder that holds the file. Writing and appending
// go to the first folder of the path id (the first of all for a null id);
// the folders above the file must exist.
//
// Search paths are meant to be set up before other threads use the file
// system; every call is safe from any thread, and a handle is used by one
// thread at a time.
#pragma once

#include "basis0/platform.h"

#define FILESYSTEM_INTERFACE_VERSION "VFileSystem017"

// An open file; null is never a valid handle.
using FileHandle_t = void *;
#define FILESYSTEM_INVALID_HANDLE static_cast<FileHandle_t>(nullptr)

class CSysModule;

// A find in progress (FindFirst .. FindClose).
using FileFindHandle_t = int;
#define FILESYSTEM_INVALID_FIND_HANDLE (-1)

// Called for every file opened, with its real path and the open mode.
using FileSystemLoggingFunc_t = void (*)(const char *pFileName, const char *pAccessType);

enum FSAsyncStatus_t {
  FSASYNC_OK = 0,
  FSASYNC_ERR_FILEOPEN = -1, // the file could not be opened for writing
  FSASYNC_ERR_WRITE = -2,    // fewer bytes written than given
};

// The platform-content mount's answer; this file system is never that
// variant and answers FILESYSTEM_MOUNT_FAILED.
enum FilesystemMountRetval_t {
  FILESYSTEM_MOUNT_OK = 0,
  FILESYSTEM_MOUNT_FAILED = 1,
};

// Where a Seek position counts from.
enum FileSystemSeek_t {
  FILESYSTEM_SEEK_HEAD = 0,    // the start of the file
  FILESYSTEM_SEEK_CURRENT = 1, // the current position
  FILESYSTEM_SEEK_TAIL = 2,    // the end of the file
};

enum SearchPathAdd_t {
  PATH_ADD_TO_HEAD = 0, // searched before the folders already present
  PATH_ADD_TO_TAIL = 1, // searched after them
};

class IFileSystem {
public:
  // --- Search paths ---------------------------------------------------------

  // Adds a folder under a path id; a relative folder is taken from the
  // working folder at the time of the call. Adding a folder already present
  // under the same id does nothing.
  virtual void AddSearchPath(const char *pPath, const char *pPathID,
                             SearchPathAdd_t addType = PATH_ADD_TO_TAIL) = 0;
  // Removes one folder from a path id (every id when null); false when it
  // was not there.
  virtual bool RemoveSearchPath(const char *pPath, const char *pPathID = nullptr) = 0;
  // Removes every folder of a path id.
  virtual void RemoveSearchPaths(const char *pPathID) = 0;
  virtual void RemoveAllSearchPaths() = 0;
  // The folders of a path id (every id when null) in search order, each with
  // a trailing '/', joined by ';' and cut to fit; returns the length needed
  // without the terminator.
  virtual int GetSearchPath(const char *pPathID, char *pDest, int maxLenInChars) = 0;
  // A request-only path id is searched only when a caller names it: lookups
  // with no path id skip its folders. False clears the mark.
  virtual void MarkPathIDByRequestOnly(const char *pPathID, bool bRequestOnly) = 0;
  // Whether opened files are recorded for the pure-server whitelist.
  virtual void EnableWhitelistFileTracking(bool bEnable) = 0;

  // --- Files ----------------------------------------------------------------

  // pOptions is a C library mode: "r", "w" or "a", optionally with "b", "t"
  // and "+". Returns null when the file cannot be opened (for reading: no
  // folder holds it as a regular file).
  virtual FileHandle_t Open(const char *pFileName, const char *pOptions, const char *pPathID = nullptr) = 0;
  // Closes the file; null is ignored.
  virtual void Close(FileHandle_t file) = 0;
  // Bytes read or written; fewer than asked at the end of the file or on an
  // error, 0 for a null handle or a size below 1.
  virtual int Read(void *pOutput, int size, FileHandle_t file) = 0;
  virtual int Write(const void *pInput, int size, FileHandle_t file) = 0;
  // Pushes buffered writes to the file; null is ignored.
  virtual void Flush(FileHandle_t file) = 0;
  // Moves the position of the next read or write; false for a null handle
  // or a position before the start of the file.
  virtual bool Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) = 0;
  // The position of the next read or write; 0 for a null handle.
  virtual unsigned int Tell(FileHandle_t file) = 0;
  // Size in bytes of an open file, or of a named one (found as for reading);
  // 0 when unknown, and at most 0x7FFFFFFF.
  virtual unsigned int Size(FileHandle_t file) = 0;
  virtual unsigned int Size(const char *pFileName, const char *pPathID = nullptr) = 0;
  // True when a folder of the path id holds a file or folder of that name.
  virtual bool FileExists(const char *pFileName, const char *pPathID = nullptr) = 0;

  // --- Folders, finds and removal ---------------------------------------------

  // Creates every missing folder of a path ("a/b/c"), below the first folder
  // of the id when the path is relative.
  virtual void CreateDirHierarchy(const char *pPath, const char *pPathID = nullptr) = 0;
  virtual bool IsDirectory(const char *pFileName, const char *pPathID = nullptr) = 0;
  // Deletes a file found as for reading; false when none was deleted.
  virtual bool RemoveFile(const char *pRelativePath, const char *pPathID = nullptr) = 0;
  // True when the file exists and this process may write it.
  virtual bool IsFileWritable(const char *pFileName, const char *pPathID = nullptr) = 0;

  // Lists the entries matching a wildcard ("maps/*.bsp"; '*' and '?' in the
  // last component only) across the folders of the id, each name once, in
  // search order. Returns the first entry's name (without its folder) or
  // null; the handle must be closed even then.
  virtual const char *FindFirstEx(const char *pWildCard, const char *pPathID, FileFindHandle_t *pHandle) = 0;
  const char *FindFirst(const char *pWildCard, FileFindHandle_t *pHandle) {
    return FindFirstEx(pWildCard, nullptr, pHandle);
  }
  virtual const char *FindNext(FileFindHandle_t handle) = 0;
  virtual bool FindIsDirectory(FileFindHandle_t handle) = 0;
  virtual void FindClose(FileFindHandle_t handle) = 0;

  // --- Writing in the background --------------------------------------------

  // Writes (or appends) the bytes to the file, as an open with "wb"/"ab" of
  // the id would. This implementation completes before returning; the
  // caller keeps ownership of pSrc.
  virtual FSAsyncStatus_t AsyncWrite(const char *pFileName, const void *pSrc, int nSrcBytes, bool bAppend = false,
                                     const char *pPathID = nullptr) = 0;

  // --- Modules --------------------------------------------------------------

  // Loads a module found under the path id ("GAMEBIN" finds the game's
  // libraries); a module name is mapped to its file as Sys_LoadModule does.
  // Without a path id, or when no folder holds it, Sys_LoadModule's own
  // search is used.
  virtual CSysModule *LoadModule(const char *pFileName, const char *pPathID = nullptr) = 0;
  virtual void UnloadModule(CSysModule *pModule) = 0;

  // --- Logging of opens -----------------------------------------------------

  // The function is called for every successful Open; adding one twice
  // keeps one registration.
  virtual void AddLoggingFunc(FileSystemLoggingFunc_t logFunc) = 0;
  virtual void RemoveLoggingFunc(FileSystemLoggingFunc_t logFunc) = 0;

  // --- Platform content -----------------------------------------------------

  virtual bool IsPlatformContentFileSystem() = 0;
  virtual FilesystemMountRetval_t MountPlatformContent(int nApplicationID = -1) = 0;

protected:
  ~IFileSystem() = default;
};
