// UTF-8 and UTF-16 conversions of the support library. "Wide" text is UTF-16
// in char16_t units, little-endian in memory like every other number here.
//
// Sizes are in bytes and include the terminator. Both functions return the
// bytes written, terminator included; with a null destination or a size of
// 0 they return the size the whole conversion needs. A failed conversion
// (malformed input, or a destination too small for all of it) returns 0 and
// leaves an empty text when the destination has room for a terminator.
// Safe from any thread.
#pragma once

#include "mstdlib/mstdlib.h"

// UTF-16 to UTF-8. Surrogates must come in pairs.
MSTDLIB_API int V_UnicodeToUTF8(const char16_t *pUnicode, char *pUTF8, int cubDestSizeInBytes);
// UTF-8 to UTF-16. Overlong forms, encoded surrogates, code points above
// U+10FFFF and cut sequences are malformed.
MSTDLIB_API int V_UTF8ToUnicode(const char *pUTF8, char16_t *pUnicode, int cubDestSizeInBytes);
