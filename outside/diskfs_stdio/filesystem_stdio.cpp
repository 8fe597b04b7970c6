// diskfs_stdio: the file system over the C library's stdio. A handle is the
// FILE itself.
#include "filesystem.h"
#include "searchpaths.h"

#include "basis1/interface.h"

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

  FileHandle_t Open(const char *pFileName, const char *pOptions, const char *pPathID) override {
    char mode[4];
    bool reading;
    if (!ParseMode(pOptions, mode, reading))
      return FILESYSTEM_INVALID_HANDLE;
    std::string path;
    const bool found = reading ? m_SearchPaths.FindExisting(pFileName, pPathID, true, path)
                               : m_SearchPaths.FindWriteTarget(pFileName, pPathID, path);
    if (!found)
      return FILESYSTEM_INVALID_HANDLE;
    return fopen(path.c_str(), mode);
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
    std::string path;
    struct stat st;
    if (!m_SearchPaths.FindExisting(pFileName, pPathID, true, path) || stat(path.c_str(), &st) != 0)
      return 0;
    return ClampSize(st.st_size);
  }

  bool FileExists(const char *pFileName, const char *pPathID) override {
    std::string path;
    return m_SearchPaths.FindExisting(pFileName, pPathID, false, path);
  }

private:
  CSearchPathList m_SearchPaths;
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CFileSystem_Stdio, IFileSystem, FILESYSTEM_INTERFACE_VERSION);
