// The order in which a map file's lumps are checksummed: by ascending file
// offset, so that the checksum reads the file front to back.
#pragma once

#include <cstdint>

// The lump directory of a map header as it lies on disk: a 4-byte identifier
// and a 4-byte version, then 64 entries of 16 bytes whose first field is the
// lump's file offset.
constexpr int MAPCRC_HEADER_LUMPS = 64;
struct MapCrcLumpEntry {
  int32_t fileofs;
  int32_t filelen;
  int32_t version;
  uint8_t fourCC[4];
};
struct MapCrcHeader {
  int32_t ident;
  int32_t version;
  MapCrcLumpEntry lumps[MAPCRC_HEADER_LUMPS];
};
static_assert(sizeof(MapCrcLumpEntry) == 16);
static_assert(sizeof(MapCrcHeader) == 8 + 64 * 16);

// Points CompareLumpFileOffsets at the header the checksum has just read.
void SetLumpOrderHeader(const MapCrcHeader *pHeader);

// Sort comparison of two lump indices (0 .. 63): the first lump's file
// offset minus the second's, read from the current header.
int CompareLumpFileOffsets(const int *pLumpA, const int *pLumpB);

// Fills order[0 .. 63] with the lump indices sorted by CompareLumpFileOffsets.
void SortLumpsByFileOffset(const MapCrcHeader &header, int order[MAPCRC_HEADER_LUMPS]);
