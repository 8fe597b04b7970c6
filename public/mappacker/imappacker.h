// The map-packing tool module "mappacker": edits the files packed with a
// map. The engine loads it only to write a rebuilt string dictionary into a
// map, and unloads it right after.
//
// This engine keeps a map's packed files beside the map rather than inside
// it: entry "x.dct" of "maps/de_a.bsp" is the file "maps/de_a.x.dct" in the
// same folder (MapPack_SideFileName). Readers of packed entries use that
// name; the packer writes through the file system it is given.
#pragma once

#include <cstring>

#define IMAPPACKER_INTERFACE_VERSION "IMAPPACKER003"

class IFileSystem;

class IMapPacker {
public:
  virtual ~IMapPacker() = default;

  // Starts editing the pack of a map file (e.g. "maps/de_a.bsp") found
  // through pPathID; false when the map file does not exist.
  virtual bool LoadBSPFile(IFileSystem *pFileSystem, const char *pMapFile, const char *pPathID) = 0;
  // Marks a packed entry for removal.
  virtual void RemoveFileFromPack(const char *pEntryName) = 0;
  // Adds (or replaces) an entry with a copy of the bytes.
  virtual bool AddBufferToPack(const char *pEntryName, const void *pData, int nLength, bool bTextMode) = 0;
  // Applies the pending removals and additions; false when a write failed.
  virtual bool WriteBSPFile(const char *pMapFile) = 0;
  // Forgets the loaded map and everything pending.
  virtual void ClearPackFile() = 0;
};

// The side file that holds entry pEntryName of the map file pMapFile: the
// map file's name without its extension, a dot, then the entry's name.
// False when it does not fit.
inline bool MapPack_SideFileName(const char *pMapFile, const char *pEntryName, char *pOut, int nOutSize) {
  const char *pSlash = strrchr(pMapFile, '/');
  const char *pBackslash = strrchr(pMapFile, '\\');
  const char *pName = pSlash > pBackslash ? pSlash : pBackslash;
  const char *pDot = strrchr(pName ? pName : pMapFile, '.');
  const size_t stem = pDot ? size_t(pDot - pMapFile) : strlen(pMapFile);
  const size_t total = stem + 1 + strlen(pEntryName);
  if (nOutSize <= 0 || total + 1 > size_t(nOutSize))
    return false;
  memcpy(pOut, pMapFile, stem);
  pOut[stem] = '.';
  memcpy(pOut + stem + 1, pEntryName, strlen(pEntryName) + 1);
  return true;
}
