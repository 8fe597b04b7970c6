// The engine's file-system start-up and the log folder.
#include "common.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "ui/enginemgui.h"
#include "enginesearchpaths.h"
#include "filesystem.h"

namespace {

constexpr int kMaxLogFolders = 10000;

char g_BaseDir[260];

// A single-player-only game keeps no record of the files it opens; any other
// type does, for the pure-server whitelist.
void SetWhitelistTracking() {
  KeyValues *pModInfo = new KeyValues("ModInfo");
  const bool bRead = pModInfo->LoadFromFile(g_pFullFileSystem, "gameinfo.txt");
  const bool bSinglePlayer =
      bRead && Q_stricmp(pModInfo->GetString("type", "singleplayer_only"), "singleplayer_only") == 0;
  pModInfo->deleteThis();
  if (!bRead)
    return;
  if (bSinglePlayer) {
    DevMsg("Disabling whitelist file tracking in filesystem...\n");
    g_pFullFileSystem->EnableWhitelistFileTracking(false);
  } else {
    Msg("Enabling whitelist file tracking in filesystem...\n");
    g_pFullFileSystem->EnableWhitelistFileTracking(true);
  }
}

} // namespace

bool COM_InitFilesystem(const char *pFullModPath, const char *pBaseDir) {
  if (!g_pFullFileSystem)
    return false;
  CFSSearchPathsInit initInfo;
  initInfo.m_pDirectoryName = pFullModPath ? pFullModPath : COM_GetModDirectory();
  initInfo.m_pFileSystem = g_pFullFileSystem;
  initInfo.m_pBaseDir = pBaseDir;
  if (FileSystem_LoadSearchPaths(initInfo) != 0)
    return false;
  FileSystem_SetConnected(g_pFullFileSystem);

  SetWhitelistTracking();

  char gameDir[260];
  V_MakeAbsolutePath(gameDir, sizeof(gameDir), initInfo.m_ModPath);
  COM_SetGameDir(gameDir);

  Q_strncpy(g_BaseDir, pBaseDir ? pBaseDir : "", sizeof(g_BaseDir));
  Q_strlower(g_BaseDir);
  Q_FixSlashes(g_BaseDir, '\\');

  EngineMGui()->SetMGUIDirectories();
  COM_PrepareLogFolder(nullptr);
  return true;
}

const char *COM_GetBaseDir() { return g_BaseDir; }

void COM_PrepareLogFolder(const char *pServerName) {
  if (!g_pFullFileSystem)
    return;
  g_pFullFileSystem->RemoveSearchPaths("LOGDIR");
  char gameDir[260];
  COM_GetGameDir(gameDir, sizeof(gameDir));

  // The name becomes a folder: one that could leave "logs/" is not used.
  if (pServerName && COM_IsValidPath(pServerName) && CommandLine()->CheckParm("-uselogdir")) {
    // The first numbered folder not taken yet; when all are, the first.
    char logFolder[260];
    Q_snprintf(logFolder, sizeof(logFolder), "logs/%s/%04i", pServerName, 0);
    for (int i = 0; i < kMaxLogFolders; ++i) {
      char candidate[260];
      Q_snprintf(candidate, sizeof(candidate), "logs/%s/%04i", pServerName, i);
      if (!g_pFullFileSystem->IsDirectory(candidate, "GAME")) {
        Q_strncpy(logFolder, candidate, sizeof(logFolder));
        break;
      }
    }
    g_pFullFileSystem->CreateDirHierarchy(logFolder, "GAME");
    // Added on every map, not only the first: "LOGDIR" was just removed, and
    // a later map's logs would otherwise have nowhere to go.
    char fullPath[520];
    Q_snprintf(fullPath, sizeof(fullPath), "%s/%s", gameDir, logFolder);
    g_pFullFileSystem->AddSearchPath(fullPath, "LOGDIR", PATH_ADD_TO_TAIL);
  } else {
    g_pFullFileSystem->AddSearchPath(gameDir, "LOGDIR", PATH_ADD_TO_TAIL);
  }
  g_pFullFileSystem->MarkPathIDByRequestOnly("LOGDIR", true);
}
