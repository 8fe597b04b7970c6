// Opening and closing the map: the header and directory checks, the lump
// override files beside the map, and the reference count shared by nested
// users.
#include "bsp_local.h"

#include "bsp_neighbours.h"
#include "host/host.h"
#include "render/lightcache.h"
#include "server/server.h"

#include "basis0/dbg.h"
#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>

namespace {

bool s_bQuietLoad = false;

// True when [offset, offset + length) lies inside a file of fileSize bytes.
bool RangeInFile(int32_t offset, int32_t length, int64_t fileSize) {
  return offset >= 0 && length >= 0 && int64_t(offset) + length <= fileSize;
}

void CloseOverrides(MapFileState_t &map) {
  for (LumpOverride_t &entry : map.overrides) {
    g_pFullFileSystem->Close(entry.file);
    entry = LumpOverride_t();
  }
}

// Closes the map file and every override file and forgets the header; the
// count and the load name stay.
void CloseFiles(MapFileState_t &map) {
  CloseOverrides(map);
  g_pFullFileSystem->Close(map.file);
  map.file = nullptr;
  map.header = BSPHeader_t();
  map.pWorld = nullptr;
}

// Checks the header just read into map.header; on a fault reports it and
// returns false.
bool CheckHeader(MapFileState_t &map, int nBytesRead, int64_t nFileSize) {
  const BSPHeader_t &header = map.header;
  if (nBytesRead < int(sizeof(int32_t)) || header.ident != IDBSPHEADER) {
    CloseFiles(map);
    Host_Error("CMapLoadHelper::Init, map %s has wrong identifier\n", map.szLoadName);
    return false;
  }
  if (nBytesRead < 2 * int(sizeof(int32_t)) || header.m_nVersion < MINBSPVERSION ||
      header.m_nVersion > BSPVERSION) {
    const int nVersion = header.m_nVersion;
    CloseFiles(map);
    Host_Error("CMapLoadHelper::Init, map %s has wrong version (%i when expecting %i)\n", map.szLoadName,
               nVersion, BSPVERSION);
    return false;
  }
  // A short header or a lump outside the file would make every later read
  // guess; such a map is refused as a whole.
  if (nBytesRead != int(sizeof(BSPHeader_t))) {
    CloseFiles(map);
    Host_Error("CMapLoadHelper::Init, map %s is too short for its header\n", map.szLoadName);
    return false;
  }
  for (int i = 0; i < HEADER_LUMPS; ++i) {
    const lump_t &lump = header.lumps[i];
    if (lump.filelen != 0 && !RangeInFile(lump.fileofs, lump.filelen, nFileSize)) {
      CloseFiles(map);
      Host_Error("CMapLoadHelper::Init, map %s has lump %i outside the file\n", map.szLoadName, i);
      return false;
    }
  }
  return true;
}

// Opens "<map without extension>_l_<n>.lmp" for n = 0, 1, ... until one is
// missing. A file that exists but will not open is a host error; one whose
// header names no lump, or whose lump lies outside it, is skipped.
bool LoadOverrides(MapFileState_t &map) {
  char szBase[MAP_LOAD_NAME_SIZE];
  V_StripExtension(map.szLoadName, szBase, sizeof(szBase));
  for (int n = 0; n < MAX_LUMP_OVERRIDE_FILES; ++n) {
    char szName[MAP_LOAD_NAME_SIZE];
    Q_snprintf(szName, sizeof(szName), "%s_l_%d.lmp", szBase, n);
    if (!g_pFullFileSystem->FileExists(szName))
      break;
    FileHandle_t file = g_pFullFileSystem->Open(szName, "rb");
    if (!file) {
      CloseFiles(map);
      Host_Error("CMapLoadHelper::Init, failed to load lump file %s\n", szName);
      return false;
    }
    LumpFileHeader header = {};
    const int nRead = g_pFullFileSystem->Read(&header, sizeof(header), file);
    const int64_t nFileSize = g_pFullFileSystem->Size(file);
    if (nRead == int(sizeof(header)) && unsigned(header.lumpID) < unsigned(HEADER_LUMPS) &&
        !RangeInFile(header.lumpOffset, header.lumpLength, nFileSize)) {
      Warning("Found invalid lump file '%s'. Lump %d lies outside the file\n", szName, header.lumpID);
      g_pFullFileSystem->Close(file);
      continue;
    }
    if (nRead != int(sizeof(header)) || unsigned(header.lumpID) >= unsigned(HEADER_LUMPS)) {
      Warning("Found invalid lump file '%s'. Lump Id: %d\n", szName, header.lumpID);
      g_pFullFileSystem->Close(file);
      continue;
    }
    // A later file replaces an earlier one for the same lump.
    LumpOverride_t &entry = map.overrides[header.lumpID];
    g_pFullFileSystem->Close(entry.file);
    entry.file = file;
    entry.nFileNumber = n;
    entry.header = header;
    Q_strncpy(entry.szName, szName, sizeof(entry.szName));
  }
  return true;
}

} // namespace

MapFileState_t &MapFile() {
  static MapFileState_t s_Map;
  return s_Map;
}

void Map_SetQuietLoad(bool bQuiet) { s_bQuietLoad = bQuiet; }
bool Map_IsQuietLoad() { return s_bQuietLoad; }

void CMapLoadHelper::Init(model_t *pMapModel, const char *pLoadName) {
  MapFileState_t &map = MapFile();
  if (++map.nRefCount > 1)
    return;

  CloseFiles(map);
  const char *pName = pMapModel ? ModelLoader_GetName(pMapModel) : pLoadName;
  Q_strncpy(map.szLoadName, pName ? pName : "", sizeof(map.szLoadName));

  map.file = g_pFullFileSystem->Open(map.szLoadName, "rb");
  if (!map.file) {
    if (!s_bQuietLoad)
      Host_Error("CMapLoadHelper::Init, unable to open %s\n", map.szLoadName);
    return;
  }
  const int nRead = g_pFullFileSystem->Read(&map.header, sizeof(map.header), map.file);
  if (!CheckHeader(map, nRead, g_pFullFileSystem->Size(map.file)))
    return;

  if (sv.m_nMapRevision == 0)
    sv.m_nMapRevision = map.header.mapRevision;
  LightcacheSetMapVersion(map.header.m_nVersion);
  map.pWorld = ModelLoader_WorldBrushData();

  LoadOverrides(map);
}

void CMapLoadHelper::Shutdown() {
  MapFileState_t &map = MapFile();
  if (map.nRefCount <= 0 || --map.nRefCount > 0)
    return;
  CloseFiles(map);
  map.szLoadName[0] = '\0';
}

worldbrushdata_t *CMapLoadHelper::GetMap() { return MapFile().pWorld; }

bool CMapLoadHelper::IsMapOpen() { return MapFile().file != nullptr; }

const BSPHeader_t &CMapLoadHelper::MapHeader() { return MapFile().header; }

int CMapLoadHelper::LumpSize(int lumpId) {
  const MapFileState_t &map = MapFile();
  if (unsigned(lumpId) >= unsigned(HEADER_LUMPS))
    return 0;
  const LumpOverride_t &entry = map.overrides[lumpId];
  return entry.file ? entry.header.lumpLength : map.header.lumps[lumpId].filelen;
}
