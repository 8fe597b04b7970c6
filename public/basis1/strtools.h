// String tools used everywhere in place of the C library's: bounded copies
// and formatting that always terminate, comparisons with fixed ASCII-only
// case folding, number parsing that accepts hexadecimal and quoted
// characters, and wide (UTF-16, char16_t) helpers. Path tools are in
// pathtools.h, included at the end.
//
// Conventions: buffer sizes are in bytes and include the terminator (wide
// sizes of V_wcsncpy too); every bounded function terminates whenever the
// size is above zero and writes nothing when it is zero or less. Functions
// that return a pointer into their input never copy. All functions are
// free of shared state and safe from any thread except where noted.
#pragma once

#include "basis0/dbg.h"
#include "basis0/platform.h"

#include <cstdarg>

// Passed as Q_strncat's character limit to append the whole text.
#define COPY_ALL_CHARACTERS (-1)

// Length and comparison. A null text compares as the empty one.
int Q_strlen(const char *str);
// Byte comparison as unsigned characters: -1, 0 or 1.
int Q_strcmp(const char *s1, const char *s2);
// Folds 'A'-'Z' to lower case; the difference of the first differing folded
// bytes (unsigned), 0 when equal. It orders "[\]^_`" before the letters while
// Q_strnicmp orders them after: search a sorted table with the comparison
// that sorted it.
int Q_stricmp(const char *s1, const char *s2);
// At most count characters compared as signed characters: -1, 0 or 1.
int Q_strncmp(const char *s1, const char *s2, int count);
// At most n characters, folding 'a'-'z' to upper case: -1, 0 or 1.
int Q_strnicmp(const char *s1, const char *s2, int n);
// Byte comparison of count bytes: -1, 0 or 1.
int Q_memcmp(const void *m1, const void *m2, int count);
inline int _V_stricmp(const char *s1, const char *s2) { return Q_stricmp(s1, s2); }
inline int _V_strnicmp(const char *s1, const char *s2, int n) { return Q_strnicmp(s1, s2, n); }
// The rest of str after a case-insensitive (ASCII) prefix, or null.
const char *StringAfterPrefix(const char *str, const char *prefix);

// Search.
const char *Q_strstr(const char *str, const char *search);
char *Q_strstr(char *str, const char *search);
// Case-insensitive ('A'-'Z' folded); null when either text is null or empty.
const char *Q_stristr(const char *str, const char *search);
char *Q_stristr(char *str, const char *search);
inline const char *_V_stristr(const char *str, const char *search) { return Q_stristr(str, search); }
inline char *_V_stristr(char *str, const char *search) { return Q_stristr(str, search); }
// Q_stristr for a match lying wholly within the first n characters of str.
const char *V_strnistr(const char *str, const char *search, int n);
char *V_strnistr(char *str, const char *search, int n);
// Last occurrence of c; the terminator is never found.
const char *Q_strrchr(const char *str, char c);
char *Q_strrchr(char *str, char c);

// Copying and appending.
// Copies at most size-1 characters and terminates.
void Q_strncpy(char *dest, const char *src, int size);
// Unbounded: the caller guarantees room.
void V_strcpy(char *dest, const char *src);
// Appends at most maxChars characters (COPY_ALL_CHARACTERS for all), cut so
// that the result fits destSize with its terminator. Returns dest.
char *Q_strncat(char *dest, const char *src, int destSize, int maxChars = COPY_ALL_CHARACTERS);
void Q_memset(void *dest, int fill, int count);
void Q_memcpy(void *dest, const void *src, int count);
void Q_memmove(void *dest, const void *src, int count);
// Lowers 'A'-'Z' in place; returns str.
char *Q_strlower(char *str);

// Bounded formatting. The length of the output, or size when the output did
// not fit with its terminator (it is then cut to size-1 characters).
int Q_snprintf(char *dest, int size, const char *fmt, ...) FMTFUNC(3, 4);
int Q_vsnprintf(char *dest, int size, const char *fmt, va_list args) FMTFUNC(3, 0);
// Q_vsnprintf that also reports whether the output was cut.
int Q_vsnprintfRet(char *dest, int size, const char *fmt, va_list args, bool *pTruncated) FMTFUNC(3, 0);

// Numbers. An optional '-', then "0x"/"0X" hexadecimal digits, a quote
// followed by a character (its code), or decimal digits; no blanks, no '+'.
int64 V_atoi64(const char *str);
int Q_atoi(const char *str);
// As V_atoi64, decimals with dots and a lower-case 'e' exponent; an
// upper-case 'E' ends the number ("2.5E2" is 2.5).
float V_atof(const char *str);
// Clears out, then turns pairs of hex digits (high digit first) of at most
// numChars characters into at most outSize bytes.
void Q_hextobinary(const char *in, int numChars, byte *out, int outSize);
// Lower-case hex text of the bytes, cut to outSize.
void Q_binarytohex(const byte *in, int inSize, char *out, int outSize);
// A byte count for people: "999 bytes", "1,000 bytes", "1.23 MB". The text
// lives in one of 8 per-thread buffers used in turn.
char *Q_pretifymem(float value, int digitsAfterDecimal = 2, bool useBinaryOneK = false);

// Slicing and splitting.
// Characters [first, last) of str. A negative position counts from the end
// (length - (-position mod length)); a first position at or past the end
// gives nothing; a last position past the end is taken modulo the length.
void V_StrSlice(const char *str, int first, int last, char *out, int outSize);
// The last n characters (all of them when n is at least the length).
void V_StrRight(const char *str, int n, char *out, int outSize);

template <class T, class I> class CUtlMemory;
template <class T, class A> class CUtlVector;
// Empties and frees outStrings, then appends a copy of every non-empty piece
// of str between separators (found case-insensitively; at one position the
// separator listed first wins). The pieces are allocated with new[]: the
// caller frees each with delete[].
void V_SplitString2(const char *str, const char *const *separators, int nSeparators,
                    CUtlVector<char *, CUtlMemory<char *, int>> &outStrings);
void V_SplitString(const char *str, const char *separator,
                   CUtlVector<char *, CUtlMemory<char *, int>> &outStrings);

// Wide (UTF-16) text.
int Q_wcslen(const char16_t *str);
// Equality only: 0 when equal, -1 otherwise.
int V_wcscmp(const char16_t *s1, const char16_t *s2);
// size is in bytes: copies at most size/2 - 1 characters and terminates.
void V_wcsncpy(char16_t *dest, const char16_t *src, int sizeInBytes);
// Wide formatting into count characters; returns the length, or count when
// the output was cut at count-1. Conversions as printf's (flags, width,
// precision, h/l/ll/z sizes; d i u x X o c f F e E g G p %); %s and %ls take a
// char16_t text, %hs and %S a narrow one (its bytes widened one by one).
int V_snwprintf(char16_t *dest, int count, const char16_t *fmt, ...);
int V_vsnwprintf(char16_t *dest, int count, const char16_t *fmt, va_list args);
// True for wide white space except the no-break spaces U+00A0 and U+202F.
bool V_IsMeanSpaceW(char16_t c);
// Whether a line may break between pair[0] and pair[1] under the East Asian
// rules: not between two ASCII characters nor two letters or digits, not
// after an opening mark, not before a closing one, and not inside a run of
// dashes, dots or ideographic full stops. False for null or a 0 character.
bool V_CanBreakLineBetween(const char16_t *pair);

#include "basis1/pathtools.h"
