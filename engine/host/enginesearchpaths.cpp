// Building the search order from GameInfo.txt's "SearchPaths" section.
#include "enginesearchpaths.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/keyvalues.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "launcher/filesystem_setup.h"
#include "os/os_module.h"
#include "os/os_path.h"
#include "registrystore.h"

#include <initializer_list>

namespace {

// A non-empty text value under the current user's settings key.
bool HasUserToken(const char *pValueName) {
  char token[64];
  return RegistryStore()->GetString("Software\\Morvane\\Quarn\\Settings", pValueName, token, sizeof(token)) &&
         token[0] != '\0';
}

bool IsLowViolence() {
  if (CommandLine()->FindParm("-lv"))
    return true;
  return HasUserToken("User Token 2") || HasUserToken("User Token 3");
}

struct SearchPathState {
  IFileSystem *pFileSystem;
  char *pModPath; // 512 bytes
  bool bLowViolence;
  bool bFirstGamePath;
};

void AddLoadedSearchPath(SearchPathState &state, const char *pBaseDir, const char *pLocation,
                         const char *pPathID) {
  char fullPath[260];
  V_MakeAbsolutePath(fullPath, sizeof(fullPath), pLocation, pBaseDir);
  Q_FixSlashes(fullPath, '\\');
  if (!V_RemoveDotSlashes(fullPath)) {
    char shown[sizeof(fullPath)];
    os::PathForDisplay(fullPath, shown, sizeof(shown));
    Error("FileSystem_AddLoadedSearchPath - Can't resolve pathname for '%s'", shown);
  }

  if (Q_stricmp(pPathID, "game") == 0) {
    char variant[260];
    if (state.bLowViolence) {
      Q_snprintf(variant, sizeof(variant), "%s_lv", fullPath);
      state.pFileSystem->AddSearchPath(variant, pPathID, PATH_ADD_TO_TAIL);
    }
    if (CommandLine()->FindParm("-tempcontent")) {
      Q_snprintf(variant, sizeof(variant), "%s_tempcontent", fullPath);
      state.pFileSystem->AddSearchPath(variant, pPathID, PATH_ADD_TO_TAIL);
    }
    if (state.bFirstGamePath) {
      state.bFirstGamePath = false;
      state.pFileSystem->AddSearchPath(fullPath, "MOD", PATH_ADD_TO_TAIL);
      Q_strncpy(state.pModPath, fullPath, sizeof(CFSSearchPathsInit::m_ModPath));
    }
    Q_snprintf(variant, sizeof(variant), "%s%cbin", fullPath, '\\');
    state.pFileSystem->AddSearchPath(variant, "GAMEBIN", PATH_ADD_TO_TAIL);
  }
  state.pFileSystem->AddSearchPath(fullPath, pPathID, PATH_ADD_TO_TAIL);
}

void AddSearchPathEntry(SearchPathState &state, const char *pBaseDir, const char *pGameDir,
                        const char *pPathID, const char *pLocation) {
  static const char GAMEINFO_PREFIX[] = "|gameinfo_path|";
  static const char ALL_ENGINE_PREFIX[] = "|all_quarn_engine_paths|";
  const int gameInfoLen = static_cast<int>(sizeof(GAMEINFO_PREFIX) - 1);
  const int allEngineLen = static_cast<int>(sizeof(ALL_ENGINE_PREFIX) - 1);

  if (Q_strnicmp(pLocation, GAMEINFO_PREFIX, gameInfoLen) == 0) {
    AddLoadedSearchPath(state, pGameDir, pLocation + gameInfoLen, pPathID);
  } else if (Q_strnicmp(pLocation, ALL_ENGINE_PREFIX, allEngineLen) == 0) {
    const char *pRest = pLocation + allEngineLen;
    AddLoadedSearchPath(state, pBaseDir, pRest, pPathID);
    char baseName[260];
    Q_strncpy(baseName, pBaseDir, sizeof(baseName));
    Q_StripTrailingSlash(baseName);
    if (Q_stricmp(V_UnqualifiedFileName(baseName), "amberchest") == 0) {
      char parentRest[260];
      Q_snprintf(parentRest, sizeof(parentRest), "..%c%s", '\\', pRest);
      AddLoadedSearchPath(state, pBaseDir, parentRest, pPathID);
    }
  } else {
    AddLoadedSearchPath(state, pBaseDir, pLocation, pPathID);
  }
}

} // namespace

int FileSystem_LoadSearchPaths(CFSSearchPathsInit &initInfo) {
  if (!initInfo.m_pFileSystem || !initInfo.m_pDirectoryName)
    Error("FileSystem_LoadSearchPaths: Invalid parameters specified.");

  // The set-up's own GameInfo reader: in the engine its errors are fatal
  // too, so a game that cannot be read never starts half-way.
  KeyValues *pGameInfo, *pFileSystemInfo, *pSearchPaths;
  const FSReturnCode_t error =
      LoadGameInfoFile(initInfo.m_pDirectoryName, &pGameInfo, &pFileSystemInfo, &pSearchPaths);
  if (error != FS_OK)
    return error;

  char baseDir[260];
  if (initInfo.m_pBaseDir) {
    Q_strncpy(baseDir, initInfo.m_pBaseDir, sizeof(baseDir));
  } else {
    // The root folder is the executable folder (bin) without its last folder.
    const char *pRoot = os::RootDir();
    if (!pRoot || !pRoot[0]) {
      pGameInfo->deleteThis();
      Error("FileSystem_GetBaseDir failed.");
    }
    Q_strncpy(baseDir, pRoot, sizeof(baseDir));
  }

  // The game folder itself may be relative to the working folder.
  char gameDir[260];
  V_MakeAbsolutePath(gameDir, sizeof(gameDir), initInfo.m_pDirectoryName);

  initInfo.m_ModPath[0] = '\0';
  SearchPathState state{initInfo.m_pFileSystem, initInfo.m_ModPath, IsLowViolence(), true};

  for (KeyValues *pPath = pSearchPaths->GetFirstValue(); pPath; pPath = pPath->GetNextValue()) {
    const char *pLocation = pPath->GetString();
    AddSearchPathEntry(state, baseDir, gameDir, pPath->GetName(), pLocation ? pLocation : "");
  }
  pGameInfo->deleteThis();

  FileSystem_UpdateAddonSearchPaths(initInfo.m_pFileSystem);

  char platformDir[260];
  Q_snprintf(platformDir, sizeof(platformDir), "%s%cplatform", baseDir, '\\');
  initInfo.m_pFileSystem->AddSearchPath(platformDir, "GAME", PATH_ADD_TO_TAIL);

  // Searched only when a caller names them: a lookup without a path id must
  // not find the executables, the game libraries, or the game folder twice.
  for (const char *pPathID : {"executable_path", "gamebin", "mod"})
    initInfo.m_pFileSystem->MarkPathIDByRequestOnly(pPathID, true);

  if (initInfo.m_ModPath[0])
    initInfo.m_pFileSystem->AddSearchPath(initInfo.m_ModPath, "DEFAULT_WRITE_PATH", PATH_ADD_TO_TAIL);
  return 0;
}
