// Reading GameInfo.txt: a KeyValues text whose "FileSystem" section must
// hold "SearchPaths".
#include "launcher/filesystem_setup.h"
#include "filesystem_setup_local.h"

#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "os/os_path.h"

#include <cstdio>
#include <memory>

namespace {

// The whole file with a terminating zero; false when it cannot be read.
bool ReadWholeFile(const char *pPath, std::unique_ptr<char[]> &out, int &outSize) {
  char real[4096];
  if (!os::ResolvePathCase(pPath, real, sizeof(real)))
    return false;
  FILE *fp = fopen(real, "rb");
  if (!fp)
    return false;
  bool ok = fseek(fp, 0, SEEK_END) == 0;
  const long size = ok ? ftell(fp) : -1;
  // GameInfo.txt is small; anything near the index range is refused.
  ok = ok && size >= 0 && size < 0x7FFFFFFF && fseek(fp, 0, SEEK_SET) == 0;
  if (ok) {
    out.reset(new char[size_t(size) + 1]);
    ok = fread(out.get(), 1, size_t(size), fp) == size_t(size);
    out[size_t(size)] = 0;
    outSize = int(size);
  }
  fclose(fp);
  return ok;
}

} // namespace

int FileSystem_GetIntKey(KeyValues *pKeys, const char *pName, int defaultValue) {
  return pKeys ? pKeys->GetInt(pName, defaultValue) : defaultValue;
}

void FileSystem_FreeGameInfo(KeyValues *pMainFile) {
  if (pMainFile)
    pMainFile->deleteThis();
}

FSReturnCode_t LoadGameInfoFile(const char *pDirectoryName, KeyValues **ppMainFile, KeyValues **ppFileSystemInfo,
                                KeyValues **ppSearchPaths) {
  *ppMainFile = *ppFileSystemInfo = *ppSearchPaths = nullptr;
  char path[260];
  Q_ComposeFileName(pDirectoryName ? pDirectoryName : "", "GameInfo.txt", path, sizeof(path));
  Q_FixSlashes(path);
  // What the user reads names the file as the system writes paths.
  char shown[sizeof(path)];
  os::PathForDisplay(path, shown, sizeof(shown));

  std::unique_ptr<char[]> text;
  int textSize = 0;
  KeyValues *mainFile = new KeyValues("");
  if (!ReadWholeFile(path, text, textSize) || !mainFile->LoadFromBytes(shown, text.get(), textSize)) {
    mainFile->deleteThis();
    return SetupFileSystemError(true, FS_MISSING_GAMEINFO_FILE, "%s is missing.", shown);
  }
  KeyValues *fileSystemInfo = mainFile->FindKey("FileSystem");
  KeyValues *searchPaths = fileSystemInfo ? fileSystemInfo->FindKey("SearchPaths") : nullptr;
  if (!searchPaths) {
    mainFile->deleteThis();
    return SetupFileSystemError(true, FS_INVALID_GAMEINFO_FILE, "%s is not a valid format.", shown);
  }
  *ppMainFile = mainFile;
  *ppFileSystemInfo = fileSystemInfo;
  *ppSearchPaths = searchPaths;
  return FS_OK;
}
