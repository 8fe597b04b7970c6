// Console commands that inspect and refresh the engine's file system. Each
// does nothing while no file system is connected.
#include "enginesearchpaths.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>
#include <vector>

namespace {

IFileSystem *s_pConnectedFileSystem = nullptr;
int s_nWarningLevel = 0;

const char *const s_WarningLevelNames[] = {
    "FILESYSTEM_WARNING_QUIET",
    "FILESYSTEM_WARNING_REPORTUNCLOSED",
    "FILESYSTEM_WARNING_REPORTUSAGE",
    "FILESYSTEM_WARNING_REPORTALLACCESSES",
    "FILESYSTEM_WARNING_REPORTALLACCESSES_READ",
    "FILESYSTEM_WARNING_REPORTALLACCESSES_READWRITE",
    "FILESYSTEM_WARNING_REPORTALLACCESSES_ASYNC",
};
constexpr int WARNING_LEVEL_COUNT = static_cast<int>(sizeof(s_WarningLevelNames) / sizeof(s_WarningLevelNames[0]));

void Path_f() {
  if (!s_pConnectedFileSystem)
    return;
  const int needed = s_pConnectedFileSystem->GetSearchPath(nullptr, nullptr, 0);
  std::vector<char> paths(static_cast<size_t>(needed) + 1);
  s_pConnectedFileSystem->GetSearchPath(nullptr, paths.data(), needed + 1);
  Msg("---------------\nPaths:\n");
  for (char *pStart = paths.data(); *pStart;) {
    char *pEnd = strchr(pStart, ';');
    if (pEnd)
      *pEnd = '\0';
    Msg("\"%s\"\n", pStart);
    if (!pEnd)
      break;
    pStart = pEnd + 1;
  }
}

// The file system keeps no listing of open files and no development-kit
// cache; the commands exist so that scripts naming them still run.
void PrintOpenFiles_f() {}
void SyncDvdDevCache_f() {}

void UpdateAddonPaths_f() {
  if (s_pConnectedFileSystem)
    FileSystem_UpdateAddonSearchPaths(s_pConnectedFileSystem);
}

// Packs cannot be mounted yet, so there are none to unmount.
void UnloadAllAddons_f() {}

void WarningLevel_f(const CCommand &args) { FileSystem_WarningLevel(args); }

ConCommand path("path", Path_f, "Show the engine filesystem path.");
ConCommand fs_printopenfiles("fs_printopenfiles", PrintOpenFiles_f,
                             "Show all files currently opened by the engine.");
ConCommand fs_warning_level("fs_warning_level", WarningLevel_f, "Set the filesystem warning level.");
ConCommand fs_syncdvddevcache("fs_syncdvddevcache", SyncDvdDevCache_f,
                              "Force the 360 to get updated files that are in your depot changelist(s) from the "
                              "host PC when running with -dvddev.");
ConCommand update_addon_paths("update_addon_paths", UpdateAddonPaths_f, "Reloads the search paths for game addons.");
ConCommand unload_all_addons("unload_all_addons", UnloadAllAddons_f, "Reloads the search paths for game addons.");

} // namespace

void FileSystem_SetConnected(IFileSystem *pFileSystem) { s_pConnectedFileSystem = pFileSystem; }

IFileSystem *FileSystem_GetConnected() { return s_pConnectedFileSystem; }

int FileSystem_GetWarningLevel() { return s_nWarningLevel; }

void FileSystem_WarningLevel(const CCommand &args) {
  if (!s_pConnectedFileSystem)
    return;
  if (args.ArgC() != 2) {
    Warning("\"fs_warning_level n\" where n is one of:\n");
    for (int i = 0; i < WARNING_LEVEL_COUNT; ++i)
      Warning("\t%d:\t%s\n", i, s_WarningLevelNames[i]);
    return;
  }
  const int level = Q_atoi(args.Arg(1));
  if (level < 0 || level >= WARNING_LEVEL_COUNT) {
    Msg("fs_warning_level = UNKNOWN!!!!!!!\n");
    return;
  }
  Msg("fs_warning_level = %s\n", s_WarningLevelNames[level]);
  s_nWarningLevel = level;
}
