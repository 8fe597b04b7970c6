// The platform's installation folder on the "path" variable, and the
// environment keepers that put the platform's variables back.
#include "launcher/filesystem_setup.h"
#include "filesystem_setup_local.h"

#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "os/os_env.h"
#include "os/os_path.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxPath = 260;
constexpr size_t kMaxSavedValue = 4096;
constexpr size_t kMaxPathList = 8192;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

CPlatformEnvironmentKeepers::CPlatformEnvironmentKeepers(bool bRestorePath) {
  static const char *const kNames[kCount] = {"PlexoAppId", "PlexoUserPassphrase", "PlexoAppUser", "path"};
  for (int i = 0; i < kCount; ++i) {
    Keeper &k = m_Keepers[i];
    k.name = kNames[i];
    k.restore = i < 3 || bRestorePath;
    k.saved = new char[kMaxSavedValue];
    k.wasSet = os::GetEnvironmentVariable(k.name, k.saved, kMaxSavedValue);
  }
}

CPlatformEnvironmentKeepers::~CPlatformEnvironmentKeepers() {
  for (Keeper &k : m_Keepers) {
    if (k.restore)
      os::SetEnvironmentVariable(k.name, k.wasSet ? k.saved : nullptr);
    delete[] k.saved;
  }
}

bool FileSystem_IsFolderInPathList(const char *pPathList, const char *pFolder) {
  if (!pPathList || !pFolder || !pFolder[0])
    return false;
  std::string list = pPathList, folder = pFolder;
  for (char &c : list)
    if (c == '/')
      c = '\\';
  for (char &c : folder)
    if (c == '/')
      c = '\\';
  if (folder.size() > 1 && IsSeparator(folder.back()))
    folder.pop_back();

  const char *start = list.c_str();
  while (const char *hit = Q_stristr(start, folder.c_str())) {
    const char *after = hit + folder.size();
    // Only a whole entry counts, one that also begins at an entry start.
    const bool atEntryStart = hit == list.c_str() || hit[-1] == ';';
    const bool atEntryEnd = !*after || *after == ';' || (IsSeparator(*after) && (!after[1] || after[1] == ';'));
    if (atEntryStart && atEntryEnd)
      return true;
    start = hit + 1;
  }
  return false;
}

FSReturnCode_t FileSystem_SetPlatformInstallPath(bool bErrorsAsFatal) {
  CPlatformEnvironmentKeepers keepers(false);

  char exeDir[kMaxPath * 2];
  if (!FileSystem_GetExecutableDir(exeDir, sizeof(exeDir))) {
    if (bErrorsAsFatal)
      return SetupFileSystemError(false, FS_INVALID_PARAMETERS, "FileSystem_GetExecutableDir failed.");
    Warning("SetPlexoInstallPath: FileSystem_GetExecutableDir failed.\n");
    return FS_INVALID_PARAMETERS;
  }

  char folder[kMaxPath * 2];
  Q_strncpy(folder, exeDir, sizeof(folder));
  for (;;) {
    char dll[kMaxPath * 2 + 16], cfg[kMaxPath * 2 + 16];
    Q_ComposeFileName(folder, "plexo.dll", dll, sizeof(dll));
    Q_ComposeFileName(folder, "plexoapp.cfg", cfg, sizeof(cfg));
    if (FileSystem_RealFileExists(dll, false) && !FileSystem_RealFileExists(cfg, false))
      break;
    if (!V_StripLastDir(folder, sizeof(folder)) || !folder[0] || Q_stricmp(folder, ".\\") == 0) {
      char shown[sizeof(exeDir)];
      os::PathForDisplay(exeDir, shown, sizeof(shown));
      if (bErrorsAsFatal)
        return SetupFileSystemError(false, FS_MISSING_PLATFORM_DLL, "Can't find %s relative to executable path: %s.",
                                    "plexo.dll", shown);
      Warning("Can't find %s relative to executable path: %s.\n", "plexo.dll", shown);
      return FS_MISSING_PLATFORM_DLL;
    }
  }

  char *pathList = new char[kMaxPathList];
  os::GetEnvironmentVariable("path", pathList, kMaxPathList);
  if (!FileSystem_IsFolderInPathList(pathList, folder)) {
    std::string joined = std::string(pathList) + ";" + folder;
    os::SetEnvironmentVariable("path", joined.c_str());
  }
  delete[] pathList;
  return FS_OK;
}
