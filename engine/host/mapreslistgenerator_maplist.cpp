// The map list that resource-list generation and the dev-shots mode work
// through.
#include "mapreslistgenerator.h"

#include "common.h"
#include "host_neighbours.h"
#include "sys.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>

namespace {

constexpr int kMaxMapName = 63;

void AppendIfValid(std::vector<std::string> &maps, const char *pName) {
  if (SV_IsMapValid(pName, false))
    maps.emplace_back(pName, strnlen(pName, kMaxMapName));
}

void ReadMapListFile(std::vector<std::string> &maps, const char *pMapFile, const char *pLabel) {
  if (!pMapFile || !*pMapFile)
    Sys_Error("Unable to find %s maplist filename\n", pLabel);
  int nLength = 0;
  byte *pFile = COM_LoadFile(pMapFile, 5, &nLength);
  if (!pFile)
    Sys_Error("Unable to load %s maplist file: %s\n", pLabel, pMapFile);
  const char *pData = reinterpret_cast<const char *>(pFile);
  while ((pData = COM_Parse(pData)) != nullptr) {
    AppendIfValid(maps, COM_GetToken());
    // The rest of the line is the entry's comment.
    while (*pData && *pData != '\n')
      ++pData;
  }
  COM_FreeFile(pFile);
}

void FindMapFiles(std::vector<std::string> &maps) {
  char name[MAX_PATH];
  for (const char *pFound = Sys_FindFirst("maps/*.bsp", name, sizeof(name)); pFound;
       pFound = Sys_FindNext(name, sizeof(name))) {
    char path[MAX_PATH + 8];
    Q_snprintf(path, sizeof(path), "maps/%s", name);
    if (!g_pFullFileSystem->FileExists(path, "MOD"))
      continue;
    if (char *pDot = strchr(name, '.'))
      *pDot = '\0';
    AppendIfValid(maps, name);
  }
  Sys_FindClose();
}

} // namespace

bool CMapReslistGenerator::BuildMapList(std::vector<std::string> &maps, bool bUseMapListFile,
                                        const char *pMapFile, const char *pLabel, int *pStartIndex) {
  maps.clear();
  const char *pPlusMap = CommandLine()->ParmValue("+map", static_cast<const char *>(nullptr));
  if (bUseMapListFile) {
    ReadMapListFile(maps, pMapFile, pLabel);
  } else if (pPlusMap && *pPlusMap) {
    AppendIfValid(maps, pPlusMap);
    CommandLine()->RemoveParm("+map");
  } else {
    FindMapFiles(maps);
  }
  if (maps.empty()) {
    Msg("%s: No maps found\n", pLabel);
    return false;
  }
  Msg("%s: Creating for:\n", pLabel);
  *pStartIndex = 0;
  if (const char *pStart = CommandLine()->ParmValue("-startmap", static_cast<const char *>(nullptr));
      pStart && *pStart) {
    for (int i = 0; i < int(maps.size()); ++i)
      if (!Q_stricmp(maps[size_t(i)].c_str(), pStart))
        *pStartIndex = i;
  }
  for (int i = 0; i < int(maps.size()); ++i)
    Msg("%s  %s\n", i < *pStartIndex ? "-" : "+", maps[size_t(i)].c_str());
  return true;
}
