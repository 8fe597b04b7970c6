// A file system over files held in memory, for targets whose parser reads
// through IFileSystem: names match exactly, there are no search paths, and
// only reading works. Each Read copies from the file's bytes, so a reader
// that trusts a length it was given still only sees what the file holds.
#pragma once

#include "filesystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFuzzMemoryFileSystem final : public IFileSystem {
public:
  void SetFile(const std::string &name, std::vector<uint8_t> bytes) { m_Files[name] = std::move(bytes); }
  void Clear() { m_Files.clear(); }
  const std::vector<uint8_t> *Find(const std::string &name) const {
    auto it = m_Files.find(name);
    return it == m_Files.end() ? nullptr : &it->second;
  }

  FileHandle_t Open(const char *pFileName, const char *pOptions, const char *) override {
    const std::vector<uint8_t> *pBytes =
        pFileName && pOptions && pOptions[0] == 'r' ? Find(pFileName) : nullptr;
    return pBytes ? new OpenFile{pBytes, 0} : nullptr;
  }
  void Close(FileHandle_t file) override { delete static_cast<OpenFile *>(file); }
  int Read(void *pOutput, int size, FileHandle_t file) override {
    OpenFile *f = static_cast<OpenFile *>(file);
    if (!f || !pOutput || size <= 0 || f->pos >= f->bytes->size())
      return 0;
    const size_t n = std::min(size_t(size), f->bytes->size() - f->pos);
    memcpy(pOutput, f->bytes->data() + f->pos, n);
    f->pos += n;
    return int(n);
  }
  bool Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) override {
    OpenFile *f = static_cast<OpenFile *>(file);
    if (!f)
      return false;
    const long long base = seekType == FILESYSTEM_SEEK_HEAD      ? 0
                           : seekType == FILESYSTEM_SEEK_CURRENT ? (long long)(f->pos)
                                                                 : (long long)(f->bytes->size());
    if (base + pos < 0)
      return false;
    f->pos = size_t(base + pos);
    return true;
  }
  unsigned int Tell(FileHandle_t file) override {
    return file ? unsigned(static_cast<OpenFile *>(file)->pos) : 0;
  }
  unsigned int Size(FileHandle_t file) override {
    return file ? unsigned(static_cast<OpenFile *>(file)->bytes->size()) : 0;
  }
  unsigned int Size(const char *pFileName, const char *) override {
    const std::vector<uint8_t> *pBytes = pFileName ? Find(pFileName) : nullptr;
    return pBytes ? unsigned(pBytes->size()) : 0;
  }
  bool FileExists(const char *pFileName, const char *) override { return pFileName && Find(pFileName); }

  // Nothing else is served.
  void AddSearchPath(const char *, const char *, SearchPathAdd_t) override {}
  bool RemoveSearchPath(const char *, const char *) override { return false; }
  void RemoveSearchPaths(const char *) override {}
  void RemoveAllSearchPaths() override {}
  int GetSearchPath(const char *, char *pDest, int maxLenInChars) override {
    if (pDest && maxLenInChars > 0)
      pDest[0] = 0;
    return 0;
  }
  void MarkPathIDByRequestOnly(const char *, bool) override {}
  void EnableWhitelistFileTracking(bool) override {}
  int Write(const void *, int, FileHandle_t) override { return 0; }
  void Flush(FileHandle_t) override {}
  void CreateDirHierarchy(const char *, const char *) override {}
  bool IsDirectory(const char *, const char *) override { return false; }
  bool RemoveFile(const char *, const char *) override { return false; }
  bool IsFileWritable(const char *, const char *) override { return false; }
  const char *FindFirstEx(const char *, const char *, FileFindHandle_t *pHandle) override {
    if (pHandle)
      *pHandle = FILESYSTEM_INVALID_FIND_HANDLE;
    return nullptr;
  }
  const char *FindNext(FileFindHandle_t) override { return nullptr; }
  bool FindIsDirectory(FileFindHandle_t) override { return false; }
  void FindClose(FileFindHandle_t) override {}
  FSAsyncStatus_t AsyncWrite(const char *, const void *, int, bool, const char *) override {
    return FSASYNC_ERR_FILEOPEN;
  }
  CSysModule *LoadModule(const char *, const char *) override { return nullptr; }
  void UnloadModule(CSysModule *) override {}
  void AddLoggingFunc(FileSystemLoggingFunc_t) override {}
  void RemoveLoggingFunc(FileSystemLoggingFunc_t) override {}
  bool IsPlatformContentFileSystem() override { return false; }
  FilesystemMountRetval_t MountPlatformContent(int) override { return FILESYSTEM_MOUNT_FAILED; }

private:
  struct OpenFile {
    const std::vector<uint8_t> *bytes;
    size_t pos;
  };
  std::map<std::string, std::vector<uint8_t>> m_Files;
};
