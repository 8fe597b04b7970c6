// The order in which a map file's lumps are checksummed: by ascending file
// offset, so that the checksum reads the file front to back.
#pragma once

#include "formats/bspfile.h"

// Points CompareLumpFileOffsets at the header the checksum has just read.
void SetLumpOrderHeader(const BSPHeader_t *pHeader);

// Sort comparison of two lump indices (0 .. 63): the first lump's file
// offset minus the second's, read from the current header.
int CompareLumpFileOffsets(const int *pLumpA, const int *pLumpB);

// Fills order[0 .. 63] with the lump indices sorted by CompareLumpFileOffsets.
void SortLumpsByFileOffset(const BSPHeader_t &header, int order[HEADER_LUMPS]);
