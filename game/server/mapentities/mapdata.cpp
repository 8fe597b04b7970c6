// The entity text's tokenizer and block cursor.
#include "mapentities/mapdata.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <cstring>

namespace {

bool IsBreakChar(char c) { return c == '{' || c == '}' || c == '(' || c == ')' || c == '\''; }
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; }

// Cuts trailing spaces off a key.
void TrimTrailingSpaces(char *pText) {
  size_t len = strlen(pText);
  while (len > 0 && pText[len - 1] == ' ')
    pText[--len] = '\0';
}

} // namespace

const char *MapEntity_ParseToken(const char *data, char *newToken) {
  newToken[0] = '\0';
  if (!data)
    return nullptr;

  for (;;) {
    while (IsSeparator(*data))
      ++data;
    if (*data == '\0')
      return nullptr;
    if (data[0] == '/' && data[1] == '/') {
      while (*data && *data != '\n')
        ++data;
      continue;
    }
    break;
  }

  int len = 0;
  if (*data == '"') {
    ++data;
    while (*data && *data != '"') {
      if (len < MAPKEY_MAXLENGTH - 1)
        newToken[len++] = *data;
      ++data;
    }
    if (*data == '"')
      ++data;
    newToken[len] = '\0';
    return data;
  }
  if (IsBreakChar(*data)) {
    newToken[0] = *data;
    newToken[1] = '\0';
    return data + 1;
  }
  while (*data && !IsSeparator(*data) && !IsBreakChar(*data)) {
    if (len < MAPKEY_MAXLENGTH - 1)
      newToken[len++] = *data;
    ++data;
  }
  newToken[len] = '\0';
  return data;
}

const char *MapEntity_SkipToEndOfEntity(const char *pEntData, char *pWorkBuffer) {
  int depth = 1;
  while (pEntData) {
    pEntData = MapEntity_ParseToken(pEntData, pWorkBuffer);
    if (!pEntData)
      return nullptr;
    if (pWorkBuffer[0] == '{' && pWorkBuffer[1] == '\0')
      ++depth;
    else if (pWorkBuffer[0] == '}' && pWorkBuffer[1] == '\0' && --depth == 0)
      return pEntData;
  }
  return nullptr;
}

bool CEntityMapData::ExtractValue(const char *keyName, char *value) {
  char token[MAPKEY_MAXLENGTH];
  const char *pInput = m_pEntData;
  while (pInput) {
    pInput = MapEntity_ParseToken(pInput, token);
    if (!pInput || strcmp(token, "}") == 0)
      return false;
    TrimTrailingSpaces(token);
    const bool bMatch = strcmp(token, keyName) == 0;
    pInput = MapEntity_ParseToken(pInput, value);
    if (!pInput)
      return false;
    if (bMatch)
      return true;
  }
  return false;
}

bool CEntityMapData::GetFirstKey(char *keyName, char *value) {
  m_pCurrentKey = m_pEntData;
  return GetNextKey(keyName, value);
}

bool CEntityMapData::GetNextKey(char *keyName, char *value) {
  char token[MAPKEY_MAXLENGTH];
  const char *pPrev = m_pCurrentKey;
  const char *pNext = MapEntity_ParseToken(m_pCurrentKey, token);
  if (!pNext) {
    Warning("CEntityMapData::GetNextKey: EOF without closing brace\n");
    return false;
  }
  if (strcmp(token, "}") == 0) {
    // The block's end: the cursor stays before the brace.
    m_pCurrentKey = pPrev;
    return false;
  }
  TrimTrailingSpaces(token);
  Q_strncpy(keyName, token, MAPKEY_MAXLENGTH);

  pNext = MapEntity_ParseToken(pNext, token);
  if (!pNext) {
    Warning("CEntityMapData::GetNextKey: EOF without closing brace\n");
    return false;
  }
  if (strcmp(token, "}") == 0) {
    Warning("CEntityMapData::GetNextKey: closing brace without data\n");
    return false;
  }
  Q_strncpy(value, token, MAPKEY_MAXLENGTH);
  m_pCurrentKey = pNext;
  return true;
}

int CEntityMapData::GetNumberOfKeys() {
  char key[MAPKEY_MAXLENGTH], value[MAPKEY_MAXLENGTH];
  const char *pSaved = m_pCurrentKey;
  int count = 0;
  for (bool bGot = GetFirstKey(key, value); bGot; bGot = GetNextKey(key, value))
    ++count;
  m_pCurrentKey = pSaved;
  return count;
}
