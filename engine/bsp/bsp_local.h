// The one open map shared by the map file layer's files: its file, header,
// override table and reference count. Main thread only.
#pragma once

#include "maploadhelper.h"

using FileHandle_t = void *;

// One lump override file: it replaces lump header.lumpID while the map is
// open.
struct LumpOverride_t {
  FileHandle_t file = nullptr; // none: the lump comes from the map
  int nFileNumber = -1;        // n of "<map>_l_<n>.lmp"
  LumpFileHeader header = {};
  char szName[MAP_LOAD_NAME_SIZE] = {};
};

struct MapFileState_t {
  char szLoadName[MAP_LOAD_NAME_SIZE] = {};
  BSPHeader_t header = {};
  FileHandle_t file = nullptr;
  LumpOverride_t overrides[HEADER_LUMPS];
  int nRefCount = 0;
  worldbrushdata_t *pWorld = nullptr;
};

MapFileState_t &MapFile();
