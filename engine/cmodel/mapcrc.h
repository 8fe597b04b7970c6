// The checksum of a map file that server and client compare: every lump
// except the entity text, in file order. Main thread only.
#pragma once

#include "basis1/checksum_crc.h"

// Adds the map's lumps to *pCRC (already initialised by the caller or 0);
// false when the file will not open, is short, or is not a map of a
// supported version.
bool CRC_MapFile(CRC32_t *pCRC, const char *pMapPath);
