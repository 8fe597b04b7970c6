// The sentence table with no sentence reader: always empty (see vox.h).
#include "vox.h"

void VOX_ReadSentenceFile(const char *) {}

const char *VOX_LookupString(const char *, int *pIndex) {
  if (pIndex)
    *pIndex = -1;
  return nullptr;
}

int VOX_GroupPick(int, char *pName, int nNameLength) {
  if (pName && nNameLength > 0)
    pName[0] = '\0';
  return -1;
}

int VOX_GroupPickSequential(int, char *pName, int nNameLength, int, int) {
  if (pName && nNameLength > 0)
    pName[0] = '\0';
  return -1;
}

const char *VOX_SentenceNameFromIndex(int) { return nullptr; }
int VOX_GroupIndexFromName(const char *) { return -1; }
const char *VOX_GroupNameFromIndex(int) { return nullptr; }
float VOX_SentenceLength(int) { return 0.0f; }
int VOX_SentenceCount() { return 0; }
