// Map keys into described fields and back.
#include "saverestore/datadesc_keys.h"

#include "datadesc/datadesc.h"
#include "saverestore/saverestore_ops.h"
#include "strings/gamestringpool.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The next blank-separated word of *ppText, or null at the end.
const char *NextWord(const char **ppText) {
  const char *p = *ppText;
  while (*p && IsBlank(*p))
    ++p;
  if (!*p) {
    *ppText = p;
    return nullptr;
  }
  const char *pWord = p;
  while (*p && !IsBlank(*p))
    ++p;
  *ppText = p;
  return pWord;
}

// Copies the next word of *ppText into word, cut to fit, so a number never
// reads past its own word; false at the end of the text.
bool CopyNextWord(const char **ppText, char (&word)[64]) {
  const char *pWord = NextWord(ppText);
  if (!pWord)
    return false;
  const size_t len = std::min(size_t(*ppText - pWord), sizeof(word) - 1);
  memcpy(word, pWord, len);
  word[len] = '\0';
  return true;
}

// Words read as numbers; a word that is not one, or a missing word, is 0.
void ParseFloats(const char *szValue, float *pOut, int count) {
  char word[64];
  for (int i = 0; i < count; ++i)
    pOut[i] = CopyNextWord(&szValue, word) ? V_atof(word) : 0.0f;
}

// Four numbers: red, green, blue, alpha, each kept to its low 8 bits.
void ParseColor32(const char *szValue, unsigned char *pOut) {
  char word[64];
  for (int i = 0; i < 4; ++i)
    pOut[i] = CopyNextWord(&szValue, word) ? static_cast<unsigned char>(Q_atoi(word)) : 0;
}

// The object an embedded entry describes, or null (a by-reference entry
// holding no pointer).
void *EmbeddedObject(void *pObject, const typedescription_t &td) {
  char *pField = static_cast<char *>(pObject) + td.fieldOffset;
  if (!(td.flags & FTYPEDESC_PTR))
    return pField;
  void *pPointee;
  memcpy(&pPointee, pField, sizeof(pPointee));
  return pPointee;
}

template <typename T> void Store(void *pField, T value) { memcpy(pField, &value, sizeof(value)); }
template <typename T> T Load(const void *pField) {
  T value;
  memcpy(&value, pField, sizeof(value));
  return value;
}

bool IsKeyEntry(const typedescription_t &td, const char *szKeyName) {
  return (td.flags & FTYPEDESC_KEY) && td.externalName && Q_stricmp(td.externalName, szKeyName) == 0;
}
bool IsSearchedEmbedded(const typedescription_t &td) {
  return td.fieldType == FIELD_EMBEDDED && td.fieldSize == 1 && td.td;
}

} // namespace

bool ParseKeyIntoFields(void *pObject, const typedescription_t *pFields, int fieldCount, const char *szKeyName,
                        const char *szValue) {
  if (!szKeyName || !szValue)
    return false;
  for (int i = 0; i < fieldCount; ++i) {
    const typedescription_t &td = pFields[i];
    if (IsSearchedEmbedded(td)) {
      void *pEmbedded = EmbeddedObject(pObject, td);
      if (pEmbedded && ParseKeyIntoDataMap(pEmbedded, td.td, szKeyName, szValue))
        return true;
    }
    if (!IsKeyEntry(td, szKeyName))
      continue;

    void *pField = static_cast<char *>(pObject) + td.fieldOffset;
    switch (td.fieldType) {
    case FIELD_FLOAT:
    case FIELD_TIME:
      Store(pField, V_atof(szValue));
      return true;
    case FIELD_STRING:
    case FIELD_MODELNAME:
    case FIELD_SOUNDNAME:
      Store(pField, AllocPooledString(szValue));
      return true;
    case FIELD_VECTOR:
    case FIELD_POSITION_VECTOR: {
      float v[3];
      ParseFloats(szValue, v, 3);
      memcpy(pField, v, sizeof(v));
      return true;
    }
    case FIELD_INTEGER:
    case FIELD_TICK:
      Store(pField, int32(Q_atoi(szValue)));
      return true;
    case FIELD_BOOLEAN:
      Store(pField, Q_atoi(szValue) != 0);
      return true;
    case FIELD_SHORT:
      Store(pField, int16(Q_atoi(szValue)));
      return true;
    case FIELD_CHARACTER:
      Store(pField, static_cast<char>(Q_atoi(szValue)));
      return true;
    case FIELD_COLOR32: {
      unsigned char rgba[4];
      ParseColor32(szValue, rgba);
      memcpy(pField, rgba, sizeof(rgba));
      return true;
    }
    case FIELD_CUSTOM:
      if (td.pSaveRestoreOps) {
        const SaveRestoreFieldInfo_t info = {pField, pObject, &td};
        td.pSaveRestoreOps->Parse(info, szValue);
      }
      return true;
    case FIELD_VMATRIX:
    case FIELD_VMATRIX_WORLDSPACE: {
      float m[16];
      ParseFloats(szValue, m, 16);
      memcpy(pField, m, sizeof(m));
      return true;
    }
    case FIELD_MATRIX3X4_WORLDSPACE: {
      float m[12];
      ParseFloats(szValue, m, 12);
      memcpy(pField, m, sizeof(m));
      return true;
    }
    default:
      Warning("Bad field in entity!!\n");
      break;
    }
  }
  return false;
}

bool ParseKeyIntoDataMap(void *pObject, const datamap_t *pMap, const char *szKeyName, const char *szValue) {
  for (; pMap; pMap = pMap->baseMap) {
    if (ParseKeyIntoFields(pObject, pMap->dataDesc, pMap->dataNumFields, szKeyName, szValue))
      return true;
  }
  return false;
}

bool ReadKeyFromFields(const void *pObject, const typedescription_t *pFields, int fieldCount, const char *szKeyName,
                       char *szValue, int iMaxLen) {
  if (!szKeyName || !szValue || iMaxLen <= 0)
    return false;
  for (int i = 0; i < fieldCount; ++i) {
    const typedescription_t &td = pFields[i];
    if (IsSearchedEmbedded(td)) {
      const void *pEmbedded = EmbeddedObject(const_cast<void *>(pObject), td);
      if (pEmbedded && ReadKeyFromDataMap(pEmbedded, td.td, szKeyName, szValue, iMaxLen))
        return true;
    }
    if (!IsKeyEntry(td, szKeyName))
      continue;

    const void *pField = static_cast<const char *>(pObject) + td.fieldOffset;
    switch (td.fieldType) {
    case FIELD_FLOAT:
    case FIELD_TIME:
      Q_snprintf(szValue, iMaxLen, "%f", Load<float>(pField));
      return true;
    case FIELD_STRING:
    case FIELD_MODELNAME:
    case FIELD_SOUNDNAME:
      Q_strncpy(szValue, STRING(Load<string_t>(pField)), iMaxLen);
      return true;
    case FIELD_VECTOR:
    case FIELD_POSITION_VECTOR: {
      const auto v = Load<std::array<float, 3>>(pField);
      Q_snprintf(szValue, iMaxLen, "%f %f %f", v[0], v[1], v[2]);
      return true;
    }
    case FIELD_INTEGER:
    case FIELD_TICK:
      Q_snprintf(szValue, iMaxLen, "%d", Load<int32>(pField));
      return true;
    case FIELD_BOOLEAN:
      Q_snprintf(szValue, iMaxLen, "%d", Load<bool>(pField) ? 1 : 0);
      return true;
    case FIELD_SHORT:
      Q_snprintf(szValue, iMaxLen, "%d", int(Load<int16>(pField)));
      return true;
    case FIELD_CHARACTER:
      Q_snprintf(szValue, iMaxLen, "%d", int(Load<char>(pField)));
      return true;
    case FIELD_COLOR32: {
      const auto rgba = Load<std::array<unsigned char, 4>>(pField);
      Q_snprintf(szValue, iMaxLen, "%d %d %d %d", rgba[0], rgba[1], rgba[2], rgba[3]);
      return true;
    }
    case FIELD_CUSTOM:
    case FIELD_VMATRIX:
    case FIELD_VMATRIX_WORLDSPACE:
    case FIELD_MATRIX3X4_WORLDSPACE:
      return false;
    default:
      Warning("Bad field in entity!!\n");
      break;
    }
  }
  return false;
}

bool ReadKeyFromDataMap(const void *pObject, const datamap_t *pMap, const char *szKeyName, char *szValue,
                        int iMaxLen) {
  for (; pMap; pMap = pMap->baseMap) {
    if (ReadKeyFromFields(pObject, pMap->dataDesc, pMap->dataNumFields, szKeyName, szValue, iMaxLen))
      return true;
  }
  return false;
}
