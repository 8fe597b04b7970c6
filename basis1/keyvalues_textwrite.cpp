// The key-value text writer and the one-line form of FromString.
//
// Written layout, one tab per level:
//   "name"
//   {
//   	"key"		"value"
//   	"block"
//   	{
//   	}
//   }
#include "basis1/keyvalues.h"

#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "filesystem.h"
#include "mstdlib/unicodeconvert.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void PutTabs(CUtlBuffer &buf, int count) {
  for (int i = 0; i < count; ++i)
    buf.Put("\t", 1);
}

// A backslash before every double quote, and before every backslash when the
// text will be read back with escapes.
void PutConverted(CUtlBuffer &buf, const char *text, bool bEscapes) {
  for (const char *p = text; *p; ++p) {
    if (*p == '"' || (bEscapes && *p == '\\'))
      buf.Put("\\", 1);
    buf.Put(p, 1);
  }
}

// tabs "name"\t\t"value"\n
void PutPair(CUtlBuffer &buf, int indent, const char *name, const char *value, bool bEscapes) {
  PutTabs(buf, indent);
  buf.Put("\"", 1);
  PutConverted(buf, name, bEscapes);
  buf.Put("\"\t\t\"", 4);
  PutConverted(buf, value, bEscapes);
  buf.Put("\"\n", 2);
}

} // namespace

void KeyValues::RecursiveSaveToFile(CUtlBuffer &buf, int indentLevel) {
  PutTabs(buf, indentLevel);
  buf.Put("\"", 1);
  PutConverted(buf, GetName(), m_bHasEscapeSequences != 0);
  buf.Put("\"\n", 2);
  PutTabs(buf, indentLevel);
  buf.Put("{\n", 2);

  // Children's text is escaped by the rule of the key that holds them.
  const bool escapes = m_bHasEscapeSequences != 0;
  for (KeyValues *dat = m_pSub; dat; dat = dat->m_pPeer) {
    if (dat->m_pSub) {
      dat->RecursiveSaveToFile(buf, indentLevel + 1);
      continue;
    }
    char number[64];
    switch (dat->m_iDataType) {
    case TYPE_STRING:
      if (dat->m_sValue && *dat->m_sValue)
        PutPair(buf, indentLevel + 1, dat->GetName(), dat->m_sValue, escapes);
      break;
    case TYPE_WSTRING: {
      // Converted whole: a long text is written, not dropped.
      const int needed = dat->m_wsValue ? V_UnicodeToUTF8(dat->m_wsValue, nullptr, 0) : 0;
      if (needed <= 1)
        break;
      std::vector<char> utf8(size_t(needed), 0);
      if (V_UnicodeToUTF8(dat->m_wsValue, utf8.data(), needed) > 0)
        PutPair(buf, indentLevel + 1, dat->GetName(), utf8.data(), escapes);
      break;
    }
    case TYPE_INT:
      Q_snprintf(number, sizeof(number), "%d", dat->m_iValue);
      PutPair(buf, indentLevel + 1, dat->GetName(), number, escapes);
      break;
    case TYPE_UINT64:
      Q_snprintf(number, sizeof(number), "0x%016llX", static_cast<unsigned long long>(dat->Uint64Value()));
      PutPair(buf, indentLevel + 1, dat->GetName(), number, escapes);
      break;
    case TYPE_FLOAT:
      Q_snprintf(number, sizeof(number), "%f", double(dat->m_flValue));
      PutPair(buf, indentLevel + 1, dat->GetName(), number, escapes);
      break;
    case TYPE_COLOR:
      DevMsg("KeyValues::RecursiveSaveToFile: TODO, missing code for TYPE_COLOR.\n");
      break;
    default: // pointers and empty keys have no text form
      break;
    }
  }

  PutTabs(buf, indentLevel);
  buf.Put("}\n", 2);
}

bool KeyValues::SaveToFile(IFileSystem *filesystem, const char *resourceName, const char *pathID) {
  FileHandle_t file = filesystem && resourceName ? filesystem->Open(resourceName, "wb", pathID) : nullptr;
  if (!file) {
    Msg("KeyValues::SaveToFile: couldn't open file \"%s\" in path \"%s\".\n",
        resourceName ? resourceName : "NULL", pathID ? pathID : "NULL");
    return false;
  }
  CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
  RecursiveSaveToFile(buf, 0);
  const int size = buf.TellPut();
  const int written = size > 0 ? filesystem->Write(buf.Base(), size, file) : 0;
  filesystem->Close(file);
  // A short write is a failure, not a saved file.
  return buf.IsValid() && written == size;
}

// --- One-line form ------------------------------------------------------------

namespace {

constexpr int kWordSize = 256; // 255 characters and a terminator

// The next white-space separated word, cut to 255 characters; false at the
// end of the text.
bool ReadWord(const char *&p, char (&word)[kWordSize]) {
  while (*p && isspace(uint8(*p)))
    ++p;
  if (!*p)
    return false;
  int n = 0;
  for (; *p && !isspace(uint8(*p)); ++p)
    if (n < kWordSize - 1)
      word[n++] = *p;
  word[n] = 0;
  return true;
}

// Reads entries into a new key until "}" or the end. Too deep a nesting ends
// the whole text there.
KeyValues *ReadFromString(const char *pName, const char *&p, const char *pEnd, int depth) {
  KeyValues *kv = new KeyValues(pName);
  char word[kWordSize], value[kWordSize];
  while (ReadWord(p, word)) {
    if (!strcmp(word, "}"))
      break;
    const bool anonymous = word[0] == '{';
    if (!anonymous) {
      if (!ReadWord(p, value) || value[0] == '}') {
        kv->SetString(word, "");
        break;
      }
      if (strcmp(value, "{") != 0) {
        if (!Q_strnicmp(value, "#int#", 5))
          kv->SetInt(word, int(strtol(value + 5, nullptr, 10)));
        else if (!Q_stricmp(value, "#empty#"))
          kv->SetString(word, "");
        else
          kv->SetString(word, value);
        continue;
      }
    }
    if (depth >= KEYVALUES_MAX_DEPTH) {
      p = pEnd;
      break;
    }
    kv->AddSubKey(ReadFromString(anonymous ? "" : word, p, pEnd, depth + 1));
  }
  return kv;
}

} // namespace

KeyValues *KeyValues::FromString(const char *pName, const char *pText) {
  const char *p = pText ? pText : "";
  return ReadFromString(pName ? pName : "", p, p + strlen(p), 1);
}
