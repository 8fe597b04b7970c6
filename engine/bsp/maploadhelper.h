// The map file layer: opens a compiled map ("maps/<name>.bsp") together with
// the lump override files beside it ("<name>_l_<n>.lmp"), checks its header
// and directory, and reads any of its 64 lumps into memory for the loaders
// of map data; also the map's game-lump directory. The records themselves
// are those of formats/bspfile.h.
//
// One map is open at a time. Opening is counted: nested users (the world
// loader, the collision model, displacement reloads) share the open map and
// each balances its Init with one Shutdown; the last Shutdown closes the map
// and every override file. A CMapLoadHelper object reads one lump and owns
// its bytes until it is destroyed. Main thread only.
//
// Content errors (a map that will not open, a wrong identifier or version, a
// directory entry outside the file, an override file that will not open)
// go through Host_Error and leave the map closed; a bad lump id or reading
// from a closed map is a programming error and fatal (Sys_Error).
#pragma once

#include "formats/bspfile.h"

#include <cstdint>
#include <memory>

struct datamap_t;
struct model_t;
struct worldbrushdata_t;

// The longest map or override file name kept, terminator included.
constexpr int MAP_LOAD_NAME_SIZE = 260;
// Override files are looked for as numbers 0 .. this - 1, stopping at the
// first that does not exist.
constexpr int MAX_LUMP_OVERRIDE_FILES = 128;

class CMapLoadHelper {
public:
  // Opens the map named by the model, or by pLoadName when no model is
  // given, for lump reading (counted; see above). Without the quiet-load
  // flag a map that will not open is a Host_Error; with it the call fails
  // silently.
  static void Init(model_t *pMapModel, const char *pLoadName);
  // Drops one reference; the last closes everything.
  static void Shutdown();
  // The world brush data the lump loaders fill while the map is open, or
  // null.
  static worldbrushdata_t *GetMap();
  // The length of a lump as it will be read: its override file's length
  // when one replaces it, else the directory's. 0 without an open map or
  // for an id outside 0 .. 63.
  static int LumpSize(int lumpId);
  // True while a map is open for reading (the count is above 0 and the file
  // passed its checks).
  static bool IsMapOpen();
  // The open map's header as read; all zero while none is open.
  static const BSPHeader_t &MapHeader();

  // Reads lump lumpToLoad (0 .. 63) of the open map, or of its override
  // file. The flag is not consulted.
  explicit CMapLoadHelper(int lumpToLoad, bool bUncompress = false);
  ~CMapLoadHelper();
  CMapLoadHelper(const CMapLoadHelper &) = delete;
  CMapLoadHelper &operator=(const CMapLoadHelper &) = delete;

  int LumpSize() const { return m_nLumpSize; }
  // Where the lump starts in the file it was read from.
  int LumpOffset() const { return m_nLumpOffset; }
  int LumpVersion() const { return m_nLumpVersion; }
  int LumpID() const { return m_nLumpID; }
  // The lump's first byte; null for an empty lump.
  const uint8_t *LumpBase() const { return m_pData; }
  // The file the lump came from: the map, or its override file.
  const char *GetLoadName() const { return m_szLoadName; }
  // The same name copied into one static buffer (overwritten by the next
  // call on any helper).
  const char *GetDiskName() const;

  // Copies record index when the lump holds at least (index + 1) *
  // elementSize bytes; otherwise, and for a size or index below 1 or 0,
  // copies nothing.
  void LoadLumpElement(int index, int elementSize, void *pData) const;
  // Copies size bytes from offset when that range lies inside the lump;
  // otherwise copies nothing.
  void LoadLumpData(int offset, int size, void *pData) const;
  // Moves the lump's bytes into a lasting copy: pBuffer when given (at
  // least LumpSize() bytes, kept by the caller), else a block this helper
  // owns until it is destroyed. From then on LumpBase() points at the copy.
  // A second call does nothing.
  void CopyLump(void *pBuffer = nullptr);

private:
  int m_nLumpSize = 0;
  int m_nLumpOffset = 0;
  int m_nLumpVersion = 0;
  int m_nLumpID = 0;
  std::unique_ptr<uint8_t[]> m_pRawData; // as read from the file
  std::unique_ptr<uint8_t[]> m_pCopy;    // a copy this helper allocated
  const uint8_t *m_pData = nullptr;
  bool m_bCopied = false;
  char m_szLoadName[MAP_LOAD_NAME_SIZE] = {};
};

// Holds the map open for one scope: Init on construction, Shutdown on
// destruction, also when Init's host error unwinds out of the constructor,
// so that the count stays balanced.
class CMapLoadScope {
public:
  CMapLoadScope(model_t *pMapModel, const char *pLoadName) { CMapLoadHelper::Init(pMapModel, pLoadName); }
  CMapLoadScope(const CMapLoadScope &) = delete;
  CMapLoadScope &operator=(const CMapLoadScope &) = delete;

private:
  // A member, so that it is destroyed even when the constructor's body
  // throws.
  struct Reference {
    ~Reference() { CMapLoadHelper::Shutdown(); }
  } m_Reference;
};

// Set by the client state while it re-fetches the world model during a
// disconnect: a map that will not open then fails silently.
void Map_SetQuietLoad(bool bQuiet);
bool Map_IsQuietLoad();

// The game-lump directory of the open map (lump 35): read by the world
// loader during the map load, kept until the next read. Searches run from
// the last entry to the first. A directory whose count does not fit its
// lump is a Host_Error and leaves the directory empty.
void Mod_LoadGameLumpDict();
// Version and uncompressed length of game lump id, 0 when absent.
int Mod_GameLumpVersion(int id);
int Mod_GameLumpSize(int id);
// Reads game lump id from the map file into pBuffer (size bytes); false
// when absent, compressed, larger than the buffer, or not wholly read.
bool Mod_LoadGameLump(int id, void *pBuffer, int size);

// Byte-order descriptions of the header records, named "lump_t" and
// "BSPHeader_t", for code that must swap a header (CByteswap); each is
// built on its first use.
const datamap_t *LumpDataMap();
const datamap_t *BSPHeaderDataMap();
