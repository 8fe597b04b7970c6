// KeyValues typed values: getters that convert between types (some in
// place), setters, and the value memory of a node.
#include "basis1/keyvalues.h"

#include "basis1/strtools.h"
#include "keyvalues_local.h"
#include "mstdlib/unicodeconvert.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A float cut toward zero into an int; out-of-range values saturate and NaN
// is 0 (the conversion itself would be undefined there).
int FloatToInt(float f) {
  if (f != f)
    return 0;
  if (f >= 2147483648.0f)
    return INT_MAX;
  if (f < -2147483648.0f)
    return INT_MIN;
  return int(f);
}

// The C library's atoi, with its wrap-around and none of its undefined
// behaviour on overflow.
int TextToInt(const char *text) { return int(strtol(text, nullptr, 10)); }

// "%lld" scanning: 0 when no number is there.
int64 TextToInt64(const char *text) {
  char *end;
  const long long value = strtoll(text, &end, 10);
  return end == text ? 0 : int64(value);
}

// The ASCII prefix of a wide text, enough for the number conversions: they
// stop at the first character that is not part of a number anyway.
struct NarrowNumber {
  explicit NarrowNumber(const char16_t *wide) {
    int n = 0;
    for (; wide && wide[n] && wide[n] < 0x80 && n < int(sizeof(text)) - 1; ++n)
      text[n] = char(wide[n]);
    text[n] = 0;
  }
  char text[128];
};

// Narrow values (and the 8-byte block of a 64-bit value) come from the
// key-values system's memory, as the nodes do; FreeValues returns them.
char *AllocValue(size_t bytes) {
  if (bytes > size_t(INT_MAX))
    return nullptr;
  return static_cast<char *>(KeyValuesMemory()->AllocKeyValuesMemory(int(bytes)));
}

// length characters of text, terminated.
char *CopyText(const char *text, size_t length) {
  char *copy = AllocValue(length + 1);
  if (copy) {
    memcpy(copy, text, length);
    copy[length] = 0;
  }
  return copy;
}

char *CopyText(const char *text) { return CopyText(text, strlen(text)); }

char16_t *CopyWideText(const char16_t *text) {
  const int length = Q_wcslen(text);
  char16_t *copy = new char16_t[size_t(length) + 1];
  memcpy(copy, text, (size_t(length) + 1) * sizeof(char16_t));
  return copy;
}

} // namespace

// --- Value memory ---------------------------------------------------------------

void KeyValues::SetStringValue(const char *value) {
  value = value ? value : "";
  SetStringValue(value, strlen(value));
}

void KeyValues::SetStringValue(const char *value, size_t length) {
  // Copied before the old values go: value may point into them.
  char *copy = CopyText(value, length);
  FreeValues();
  m_sValue = copy;
  m_iDataType = TYPE_STRING;
}

void KeyValues::SetUint64Value(uint64 value) {
  FreeValues();
  m_sValue = AllocValue(sizeof(uint64));
  memcpy(m_sValue, &value, sizeof(uint64));
  m_iDataType = TYPE_UINT64;
}

uint64 KeyValues::Uint64Value() const {
  uint64 value = 0;
  if (m_sValue)
    memcpy(&value, m_sValue, sizeof(uint64));
  return value;
}

void KeyValues::CopyValueFrom(const KeyValues &src) {
  FreeValues();
  m_iDataType = src.m_iDataType;
  memcpy(&m_pValue, &src.m_pValue, sizeof(m_pValue)); // the whole 4-byte value and pointer
  if (src.m_iDataType == TYPE_STRING && src.m_sValue)
    m_sValue = CopyText(src.m_sValue);
  else if (src.m_iDataType == TYPE_WSTRING && src.m_wsValue)
    m_wsValue = CopyWideText(src.m_wsValue);
  else if (src.m_iDataType == TYPE_UINT64 && src.m_sValue)
    SetUint64Value(src.Uint64Value());
}

// --- Getters ------------------------------------------------------------------

int KeyValues::GetInt(const char *keyName, int defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  switch (dat->m_iDataType) {
  case TYPE_STRING:
    return dat->m_sValue ? TextToInt(dat->m_sValue) : 0;
  case TYPE_WSTRING:
    return TextToInt(NarrowNumber(dat->m_wsValue).text);
  case TYPE_FLOAT:
    return FloatToInt(dat->m_flValue);
  case TYPE_UINT64:
    return 0;
  default: // int, pointer, colour and none: the 32-bit value
    return dat->m_iValue;
  }
}

uint64 KeyValues::GetUint64(const char *keyName, uint64 defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  switch (dat->m_iDataType) {
  case TYPE_STRING:
    return dat->m_sValue ? uint64(TextToInt64(dat->m_sValue)) : 0;
  case TYPE_WSTRING:
    return uint64(TextToInt64(NarrowNumber(dat->m_wsValue).text));
  case TYPE_FLOAT:
    return uint64(int64(FloatToInt(dat->m_flValue)));
  case TYPE_UINT64:
    return dat->Uint64Value();
  default:
    return uint64(int64(dat->m_iValue));
  }
}

float KeyValues::GetFloat(const char *keyName, float defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  switch (dat->m_iDataType) {
  case TYPE_STRING:
    return dat->m_sValue ? strtof(dat->m_sValue, nullptr) : 0.0f;
  case TYPE_WSTRING:
    return strtof(NarrowNumber(dat->m_wsValue).text, nullptr);
  case TYPE_INT:
    return float(dat->m_iValue);
  case TYPE_FLOAT:
    return dat->m_flValue;
  case TYPE_UINT64:
    return float(dat->Uint64Value());
  default:
    return 0.0f;
  }
}

void *KeyValues::GetPtr(const char *keyName, void *defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  return dat->m_iDataType == TYPE_PTR ? dat->m_pValue : nullptr;
}

Color KeyValues::GetColor(const char *keyName, const Color &defaultColor) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultColor;
  Color color = defaultColor;
  switch (dat->m_iDataType) {
  case TYPE_COLOR:
    return Color(dat->m_Color[0], dat->m_Color[1], dat->m_Color[2], dat->m_Color[3]);
  case TYPE_INT:
    color[0] = uint8(dat->m_iValue);
    break;
  case TYPE_FLOAT:
    color[0] = uint8(FloatToInt(dat->m_flValue));
    break;
  case TYPE_STRING: {
    // Components the text does not give keep the default's.
    float rgba[4] = {float(color[0]), float(color[1]), float(color[2]), float(color[3])};
    if (dat->m_sValue)
      sscanf(dat->m_sValue, "%f %f %f %f", &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    for (int i = 0; i < 4; ++i)
      color[i] = uint8(FloatToInt(rgba[i]));
    break;
  }
  default:
    break;
  }
  return color;
}

const char *KeyValues::GetString(const char *keyName, const char *defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  char text[64];
  switch (dat->m_iDataType) {
  case TYPE_STRING:
    return dat->m_sValue ? dat->m_sValue : defaultValue;
  case TYPE_WSTRING: {
    char utf8[512];
    if (V_UnicodeToUTF8(dat->m_wsValue, utf8, sizeof(utf8)) <= 0)
      return defaultValue;
    dat->SetStringValue(utf8);
    return dat->m_sValue;
  }
  case TYPE_FLOAT:
    Q_snprintf(text, sizeof(text), "%f", double(dat->m_flValue));
    break;
  case TYPE_INT:
  case TYPE_PTR:
    Q_snprintf(text, sizeof(text), "%d", dat->m_iValue);
    break;
  case TYPE_UINT64:
    Q_snprintf(text, sizeof(text), "%lld", static_cast<long long>(dat->Uint64Value()));
    break;
  default:
    return defaultValue;
  }
  dat->SetStringValue(text);
  return dat->m_sValue;
}

const char16_t *KeyValues::GetWString(const char *keyName, const char16_t *defaultValue) {
  KeyValues *dat = FindKey(keyName, false);
  if (!dat)
    return defaultValue;
  char16_t text[64];
  switch (dat->m_iDataType) {
  case TYPE_WSTRING:
    return dat->m_wsValue ? dat->m_wsValue : defaultValue;
  case TYPE_STRING: {
    const char *utf8 = dat->m_sValue ? dat->m_sValue : "";
    const size_t units = strlen(utf8) + 1;
    if (units > size_t(INT_MAX / 2))
      return defaultValue;
    char16_t *wide = new char16_t[units];
    if (V_UTF8ToUnicode(utf8, wide, int(units * 2)) <= 0) {
      delete[] wide;
      return defaultValue;
    }
    dat->FreeValues();
    dat->m_wsValue = wide;
    dat->m_iDataType = TYPE_WSTRING;
    return wide;
  }
  case TYPE_FLOAT:
    V_snwprintf(text, 64, u"%f", double(dat->m_flValue));
    break;
  case TYPE_INT:
  case TYPE_PTR:
    V_snwprintf(text, 64, u"%d", dat->m_iValue);
    break;
  case TYPE_UINT64:
    V_snwprintf(text, 64, u"%lld", static_cast<long long>(dat->Uint64Value()));
    break;
  default:
    return defaultValue;
  }
  dat->SetWString(nullptr, text);
  return dat->m_wsValue;
}

// --- Setters ------------------------------------------------------------------

void KeyValues::SetString(const char *keyName, const char *value) {
  if (KeyValues *dat = FindKey(keyName, true))
    dat->SetStringValue(value);
}

void KeyValues::SetWString(const char *keyName, const char16_t *value) {
  KeyValues *dat = FindKey(keyName, true);
  if (!dat)
    return;
  char16_t *copy = CopyWideText(value ? value : u"");
  dat->FreeValues();
  dat->m_wsValue = copy;
  dat->m_iDataType = TYPE_WSTRING;
}

void KeyValues::SetInt(const char *keyName, int value) {
  if (KeyValues *dat = FindKey(keyName, true)) {
    dat->m_iValue = value;
    dat->m_iDataType = TYPE_INT;
  }
}

void KeyValues::SetUint64(const char *keyName, uint64 value) {
  if (KeyValues *dat = FindKey(keyName, true))
    dat->SetUint64Value(value);
}

void KeyValues::SetFloat(const char *keyName, float value) {
  if (KeyValues *dat = FindKey(keyName, true)) {
    dat->m_flValue = value;
    dat->m_iDataType = TYPE_FLOAT;
  }
}

void KeyValues::SetPtr(const char *keyName, void *value) {
  if (KeyValues *dat = FindKey(keyName, true)) {
    dat->m_pValue = value;
    dat->m_iDataType = TYPE_PTR;
  }
}

void KeyValues::SetColor(const char *keyName, Color value) {
  if (KeyValues *dat = FindKey(keyName, true)) {
    for (int i = 0; i < 4; ++i)
      dat->m_Color[i] = value[i];
    dat->m_iDataType = TYPE_COLOR;
  }
}
