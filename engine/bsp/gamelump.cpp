// The game-lump directory (lump 35) and reading one game lump. Game lumps
// lie anywhere in the map file; their offsets count from its start.
#include "bsp_local.h"

#include "host/host.h"

#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>
#include <vector>

namespace {

struct GameLumpDict_t {
  std::vector<GameLumpEntry> entries;
  char szFile[MAP_LOAD_NAME_SIZE] = {}; // the map they were listed from
};

GameLumpDict_t &GameLumps() {
  static GameLumpDict_t s_Dict;
  return s_Dict;
}

// The last entry with this id, or null.
const GameLumpEntry *FindGameLump(int id) {
  const std::vector<GameLumpEntry> &entries = GameLumps().entries;
  for (size_t i = entries.size(); i-- > 0;) {
    if (entries[i].id == id)
      return &entries[i];
  }
  return nullptr;
}

} // namespace

void Mod_LoadGameLumpDict() {
  GameLumpDict_t &dict = GameLumps();
  dict.entries.clear();
  Q_strncpy(dict.szFile, MapFile().szLoadName, sizeof(dict.szFile));

  CMapLoadHelper lump(LUMP_GAME_LUMP);
  if (lump.LumpSize() == 0)
    return;
  dgamelumpheader_t header = {};
  lump.LoadLumpData(0, sizeof(header), &header);
  const int64_t nNeeded =
      int64_t(sizeof(header)) + int64_t(header.lumpCount) * int64_t(sizeof(GameLumpEntry));
  if (lump.LumpSize() < int(sizeof(header)) || header.lumpCount < 0 || nNeeded > lump.LumpSize()) {
    Host_Error("Mod_LoadGameLumpDict: bad game lump count %d in %s\n", header.lumpCount, lump.GetLoadName());
    return;
  }
  dict.entries.resize(size_t(header.lumpCount));
  if (header.lumpCount > 0)
    lump.LoadLumpData(sizeof(header), header.lumpCount * int(sizeof(GameLumpEntry)), dict.entries.data());
}

int Mod_GameLumpVersion(int id) {
  const GameLumpEntry *pEntry = FindGameLump(id);
  return pEntry ? pEntry->version : 0;
}

int Mod_GameLumpSize(int id) {
  const GameLumpEntry *pEntry = FindGameLump(id);
  return pEntry ? pEntry->filelen : 0;
}

bool Mod_LoadGameLump(int id, void *pBuffer, int size) {
  const GameLumpEntry *pEntry = FindGameLump(id);
  if (!pEntry || pEntry->filelen <= 0 || size < pEntry->filelen || pEntry->fileofs < 0)
    return false;
  if (pEntry->flags & GAMELUMPFLAG_COMPRESSED)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(GameLumps().szFile, "rb");
  if (!file)
    return false;
  // Only a whole lump counts: a short read would hand its reader stale bytes.
  const bool bRead = g_pFullFileSystem->Seek(file, pEntry->fileofs, FILESYSTEM_SEEK_HEAD) &&
                     g_pFullFileSystem->Read(pBuffer, pEntry->filelen, file) == pEntry->filelen;
  g_pFullFileSystem->Close(file);
  return bRead;
}
