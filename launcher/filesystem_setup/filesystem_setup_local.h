// Helpers shared by the file-system set-up's files.
#pragma once

#include <cstddef>

class KeyValues;

// True when the path (backslashes allowed, any case) names an existing
// regular file, or folder with bDirectory.
bool FileSystem_RealFileExists(const char *pPath, bool bDirectory);

int FileSystem_GetIntKey(KeyValues *pKeys, const char *pName, int defaultValue);
void FileSystem_FreeGameInfo(KeyValues *pMainFile);

// Keeps the platform's four environment variables for one call and puts
// them back on destruction; "path" is left as changed unless bRestorePath.
class CPlatformEnvironmentKeepers {
public:
  explicit CPlatformEnvironmentKeepers(bool bRestorePath);
  ~CPlatformEnvironmentKeepers();
  CPlatformEnvironmentKeepers(const CPlatformEnvironmentKeepers &) = delete;
  CPlatformEnvironmentKeepers &operator=(const CPlatformEnvironmentKeepers &) = delete;

private:
  struct Keeper {
    const char *name;
    bool wasSet;
    bool restore;
    char *saved; // owned copy, at most 4096 bytes
  };
  static constexpr int kCount = 4;
  Keeper m_Keepers[kCount];
};
