// 16-bit hashes over strings, byte blocks and 12-byte keys. They only pick
// buckets of in-memory hash tables: the values are never stored or sent, so
// they may be used for nothing that must stay stable between builds.
#pragma once

#include "basis0/platform.h"

// Hashes the text up to its terminator; the empty text hashes to 0.
unsigned HashString(const char *pszKey);
// As HashString over the characters in upper case (the C library's toupper).
unsigned HashStringCaseless(const char *pszKey);
// As HashString over exactly nSize bytes, zero bytes included.
unsigned HashBlock(const void *pKey, int nSize);
// A 12-byte key read as three little-endian 32-bit words.
unsigned Hash12(const void *pKey);
