// 16-byte unique ids from the operating system's UUID service, their text
// form and their serialisation. Ids are plain values; every function here is
// safe from any thread.
#pragma once

#include "basis0/platform.h"

class CUtlBuffer;

// The layout of the operating system's UUID record (the GUID layout: the
// first three fields little-endian in the raw bytes). All zero = no id.
struct UniqueId_t {
  uint32 Data1;
  uint16 Data2;
  uint16 Data3;
  uint8 Data4[8];
};
static_assert(sizeof(UniqueId_t) == 16, "unique ids are 16 raw bytes");

void CreateUniqueId(UniqueId_t *pDest);
// Sets all 16 bytes to zero.
void InvalidateUniqueId(UniqueId_t *pDest);
bool IsUniqueIdEqual(const UniqueId_t &id1, const UniqueId_t &id2);
void CopyUniqueId(const UniqueId_t &src, UniqueId_t *pDest);
// Parses the 8-4-4-4-12 hexadecimal form, ignoring white space at both
// ends. nMaxLen 0 means the whole zero-terminated text, otherwise at most
// that many characters are looked at. On failure the id is all zero and
// the result is false.
bool UniqueIdFromString(UniqueId_t *pDest, const char *pBuf, int nMaxLen = 0);

// A text buffer gets the lower-case 36-character text form as a string; a
// binary buffer the 16 raw bytes. True when every put succeeded.
bool Serialize(CUtlBuffer &buf, const UniqueId_t &src);
