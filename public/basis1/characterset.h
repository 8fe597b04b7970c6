// A set of byte values: 256 flags, one per unsigned byte value. Used as the
// break set of tokenisers.
#pragma once

struct characterset_t {
  char set[256];
};

// Clears the set, then marks each character of the text. A null set or
// text does nothing.
void CharacterSetBuild(characterset_t *pSetBuffer, const char *pszSetString);

// True when the character belongs to the set (tested by its unsigned value).
#define IN_CHARACTERSET(SetBuffer, character) ((SetBuffer).set[(unsigned char)(character)] != 0)
