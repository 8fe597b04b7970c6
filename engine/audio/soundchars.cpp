#include "audio/soundchars.h"

bool IsSoundChar(char c) {
  switch (c) {
  case '!':
  case '#':
  case '$':
  case '(':
  case ')':
  case '*':
  case '<':
  case '>':
  case '?':
  case '@':
  case '^':
  case '}':
    return true;
  default:
    return false;
  }
}

bool TestSoundChar(const char *pName, char c) {
  if (!pName)
    return false;
  for (const char *p = pName; IsSoundChar(*p); ++p)
    if (*p == c)
      return true;
  return false;
}

const char *PSkipSoundChars(const char *pName) {
  if (!pName)
    return nullptr;
  while (IsSoundChar(*pName))
    ++pName;
  return pName;
}
