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
  // Size in bytes of an open file, or of a named one (found as for reading);
  // 0 when unknown, and at most 0x7FFFFFFF.
  virtual unsigned int Size(FileHandle_t file) = 0;
  virtual unsigned int Size(const char *pFileName, const char *pPathID = nullptr) = 0;
  // True when a folder of the path id holds a file or folder of that name.
  virtual bool FileExists(const char *pFileName, const char *pPathID = nullptr) = 0;

protected:
  ~IFileSystem() = default;
};
