// Building a character set from the characters of a text.
#include "basis1/characterset.h"

#include <cstring>

void CharacterSetBuild(characterset_t *pSetBuffer, const char *pszSetString) {
  if (!pSetBuffer || !pszSetString)
    return;
  memset(pSetBuffer->set, 0, sizeof(pSetBuffer->set));
  for (const char *p = pszSetString; *p; ++p)
    pSetBuffer->set[(unsigned char)*p] = 1;
}
