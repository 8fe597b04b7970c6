// diskfs_stdio: the file system over the C library's stdio. A handle is the
// FILE itself.
#include "filesystem.h"
#include "filesystem_find.h"
#include "searchpaths.h"

#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "os/os_module.h"
#include "os/os_path.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>
#include <vector>

#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

FILE *AsFile(FileHandle_t file) { return static_cast<FILE *>(file); }

unsigned int ClampSize(long long size) {
  return size < 0 ? 0u : size > INT_MAX ? unsigned(INT_MAX) : unsigned(size);
}

// Turns a mode such as "rb", "wt" or "a+" into the C library's; false for
// anything that is not one.
bool ParseMode(const char *pOptions, char mode[4], bool &reading) {
  if (!pOptions || (pOptions[0] != 'r' && pOptions[0] != 'w' && pOptions[0] != 'a'))
    return false;
  bool plus = false;
  for (const char *p = pOptions + 1; *p; ++p) {
    if (*p == '+')
      plus = true;
    else if (*p != 'b' && *p != 't')
      return false;
  }
  reading = pOptions[0] == 'r';
  mode[0] = pOptions[0];
  mode[1] = plus ? '+' : 'b';
  mode[2] = plus ? 'b' : 0;
  mode[3] = 0;
  return true;
}

class CFileSystem_Stdio final : public IFileSystem {
public:
  void AddSearchPath(const char *pPath, const char *pPathID, SearchPathAdd_t addType) override {
    m_SearchPaths.Add(pPath, pPathID, addType);
  }
  bool RemoveSearchPath(const char *pPath, const char *pPathID) override {
    return m_SearchPaths.Remove(pPath, pPathID);
  }
  void RemoveSearchPaths(const char *pPathID) override { m_SearchPaths.RemoveAll(pPathID ? pPathID : ""); }
  void RemoveAllSearchPaths() override { m_SearchPaths.RemoveAll(nullptr); }
  int GetSearchPath(const char *pPathID, char *pDest, int maxLenInChars) override {
    return m_SearchPaths.Describe(pPathID, pDest, maxLenInChars);
  }
  void MarkPathIDByRequestOnly(const char *pPathID, bool bRequestOnly) override {
    m_SearchPaths.MarkRequestOnly(pPathID, bRequestOnly);
  }
  // Nothing records opened files yet; the switch is kept for when the
  // pure-server whitelist does.
  void EnableWhitelistFileTracking(bool bEnable) override { m_bWhitelistFileTracking = bEnable; }

  FileHandle_t Open(const char *pFileName, const char *pOptions, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    char mode[4];
    bool reading;
    if (!ParseMode(pOptions, mode, reading))
      return FILESYSTEM_INVALID_HANDLE;
    std::string path;
    const bool found = reading ? m_SearchPaths.FindExisting(pFileName, pPathID, true, path)
                               : m_SearchPaths.FindWriteTarget(pFileName, pPathID, path);
    if (!found)
      return FILESYSTEM_INVALID_HANDLE;
    FILE *fp = fopen(path.c_str(), mode);
    if (fp)
      LogOpen(path.c_str(), pOptions);
    return fp;
  }

  void Close(FileHandle_t file) override {
    if (file)
      fclose(AsFile(file));
  }

  int Read(void *pOutput, int size, FileHandle_t file) override {
    if (!file || !pOutput || size <= 0)
      return 0;
    return int(fread(pOutput, 1, size_t(size), AsFile(file)));
  }

  int Write(const void *pInput, int size, FileHandle_t file) override {
    if (!file || !pInput || size <= 0)
      return 0;
    return int(fwrite(pInput, 1, size_t(size), AsFile(file)));
  }

  void Flush(FileHandle_t file) override {
    if (file)
      fflush(AsFile(file));
  }

  bool Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) override {
    static const int s_Whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!file || unsigned(seekType) > FILESYSTEM_SEEK_TAIL)
      return false;
    return fseek(AsFile(file), long(pos), s_Whence[seekType]) == 0;
  }

  unsigned int Tell(FileHandle_t file) override { return file ? ClampSize(ftell(AsFile(file))) : 0u; }

  unsigned int Size(FileHandle_t file) override {
    if (!file)
      return 0;
    // Seeking, not fstat, so that bytes still buffered for writing count.
    FILE *fp = AsFile(file);
    const long pos = ftell(fp);
    if (pos < 0 || fseek(fp, 0, SEEK_END) != 0)
      return 0;
    const long end = ftell(fp);
    fseek(fp, pos, SEEK_SET);
    return ClampSize(end);
  }

  unsigned int Size(const char *pFileName, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    std::string path;
    struct stat st;
    if (!m_SearchPaths.FindExisting(pFileName, pPathID, true, path) || stat(path.c_str(), &st) != 0)
      return 0;
    return ClampSize(st.st_size);
  }

  bool FileExists(const char *pFileName, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    std::string path;
    return m_SearchPaths.FindExisting(pFileName, pPathID, false, path);
  }

  void CreateDirHierarchy(const char *pPath, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pPath, pPathID, id);
    std::string target;
    if (!pPath || !m_SearchPaths.FindWriteTarget(pPath[0] ? pPath : ".", pPathID, target))
      return;
    // Each prefix ending at a separator is made in turn; existing ones are
    // kept, so the walk is harmless over folders already present.
    target += '/';
    for (size_t i = 1; i < target.size(); ++i) {
      if (target[i] != '/')
        continue;
      const std::string prefix = target.substr(0, i);
      mkdir(prefix.c_str(), 0755);
    }
  }

  bool IsDirectory(const char *pFileName, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    std::string path;
    struct stat st;
    return m_SearchPaths.FindExisting(pFileName, pPathID, false, path) && stat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
  }

  bool RemoveFile(const char *pRelativePath, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pRelativePath, pPathID, id);
    std::string path;
    return m_SearchPaths.FindExisting(pRelativePath, pPathID, true, path) && unlink(path.c_str()) == 0;
  }

  bool IsFileWritable(const char *pFileName, const char *pPathID) override {
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    std::string path;
    return m_SearchPaths.FindExisting(pFileName, pPathID, false, path) && access(path.c_str(), W_OK) == 0;
  }

  const char *FindFirstEx(const char *pWildCard, const char *pPathID, FileFindHandle_t *pHandle) override {
    std::string id;
    SplitPathIDPrefix(pWildCard, pPathID, id);
    std::vector<std::string> folders;
    if (pWildCard && Q_IsAbsolutePath(pWildCard))
      folders.emplace_back(); // the wildcard names its own folder
    else
      folders = m_SearchPaths.Folders(pPathID);
    const FileFindHandle_t handle = m_Finds.Start(folders, pWildCard);
    if (pHandle)
      *pHandle = handle;
    else
      m_Finds.Close(handle);
    return pHandle ? m_Finds.Next(handle) : nullptr;
  }
  const char *FindNext(FileFindHandle_t handle) override { return m_Finds.Next(handle); }
  bool FindIsDirectory(FileFindHandle_t handle) override { return m_Finds.IsDirectory(handle); }
  void FindClose(FileFindHandle_t handle) override { m_Finds.Close(handle); }

  FSAsyncStatus_t AsyncWrite(const char *pFileName, const void *pSrc, int nSrcBytes, bool bAppend,
                             const char *pPathID) override {
    FileHandle_t file = Open(pFileName, bAppend ? "ab" : "wb", pPathID);
    if (!file)
      return FSASYNC_ERR_FILEOPEN;
    const int size = nSrcBytes > 0 && pSrc ? nSrcBytes : 0;
    const bool complete = Write(pSrc, size, file) == size;
    // A close that cannot flush loses the tail as surely as a short write.
    const bool closed = fclose(AsFile(file)) == 0;
    return complete && closed ? FSASYNC_OK : FSASYNC_ERR_WRITE;
  }

  CSysModule *LoadModule(const char *pFileName, const char *pPathID) override {
    if (!pFileName || !pFileName[0])
      return nullptr;
    std::string id;
    SplitPathIDPrefix(pFileName, pPathID, id);
    if (pPathID && !Q_IsAbsolutePath(pFileName)) {
      // Look for the mapped file ("client.dll" is client.so), with the
      // name's own subfolders ("addons\\x" is addons/x.so), in each folder,
      // then load it by its full logical name.
      std::string name(pFileName);
      std::replace(name.begin(), name.end(), '\\', '/');
      for (const std::string &folder : m_SearchPaths.Folders(pPathID)) {
        char real[4096];
        os::ModuleFileName((folder + name).c_str(), real, sizeof(real));
        if (access(real, F_OK) != 0)
          continue;
        if (CSysModule *module = Sys_LoadModule((folder + name).c_str()))
          return module;
      }
    }
    return Sys_LoadModule(pFileName);
  }
  void UnloadModule(CSysModule *pModule) override { Sys_UnloadModule(pModule); }

  void AddLoggingFunc(FileSystemLoggingFunc_t logFunc) override {
    std::lock_guard lock(m_LogLock);
    if (logFunc && std::find(m_LogFuncs.begin(), m_LogFuncs.end(), logFunc) == m_LogFuncs.end())
      m_LogFuncs.push_back(logFunc);
  }
  void RemoveLoggingFunc(FileSystemLoggingFunc_t logFunc) override {
    std::lock_guard lock(m_LogLock);
    std::erase(m_LogFuncs, logFunc);
  }

  bool IsPlatformContentFileSystem() override { return false; }
  FilesystemMountRetval_t MountPlatformContent(int) override { return FILESYSTEM_MOUNT_FAILED; }

private:
  void LogOpen(const char *pRealPath, const char *pOptions) {
    std::vector<FileSystemLoggingFunc_t> funcs;
    {
      std::lock_guard lock(m_LogLock);
      funcs = m_LogFuncs;
    }
    // Called outside the lock: a logger may open files itself.
    for (FileSystemLoggingFunc_t func : funcs)
      func(pRealPath, pOptions);
  }

  CSearchPathList m_SearchPaths;
  bool m_bWhitelistFileTracking = false;
  CFindList m_Finds;
  std::mutex m_LogLock;
  std::vector<FileSystemLoggingFunc_t> m_LogFuncs;
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CFileSystem_Stdio, IFileSystem, FILESYSTEM_INTERFACE_VERSION);
