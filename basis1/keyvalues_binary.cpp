// The binary form of a key-value tree, for trees passed between modules or
// cached.
//
// A sequence of sibling keys, each
//   type     1 byte   KeyValues::types_t (0-7)
//   name     text     case-sensitive name, ending in a 0 byte
//   value    by type  none: the children as a sequence of their own;
//                     string: text ending in a 0 byte; int, float: 4 bytes;
//                     pointer: 4 zero bytes (read back as null);
//                     wide string: 16-bit count, then that many 16-bit units;
//                     colour: red, green, blue, alpha; 64-bit: 8 bytes
// then the end byte 11. Numbers are little-endian, or swapped when the
// buffer's byte swapping is on.
#include "basis1/keyvalues.h"

#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"

namespace {

constexpr unsigned char kEndOfSequence = 11;
// Names and strings keep at most 1022 characters; the rest is skipped.
constexpr int kMaxBinaryText = 1023;
// A 16-bit count of wide characters is signed on reading.
constexpr int kMaxWideCount = 0x7FFF;

} // namespace

bool KeyValues::WriteAsBinary(CUtlBuffer &buf) {
  if (buf.IsText() || !buf.IsValid())
    return false;
  bool ok = true;
  for (KeyValues *dat = this; dat; dat = dat->m_pPeer) {
    buf.PutUnsignedChar(uint8(dat->m_iDataType));
    buf.PutString(dat->GetName());
    switch (dat->m_iDataType) {
    case TYPE_NONE:
      if (dat->m_pSub)
        ok = dat->m_pSub->WriteAsBinary(buf) && ok;
      else
        buf.PutUnsignedChar(kEndOfSequence);
      break;
    case TYPE_STRING:
      buf.PutString(dat->m_sValue ? dat->m_sValue : "");
      break;
    case TYPE_WSTRING: {
      int count = dat->m_wsValue ? Q_wcslen(dat->m_wsValue) : 0;
      if (count > kMaxWideCount) {
        count = kMaxWideCount; // cut, and reported as a failed write
        ok = false;
      }
      buf.PutShort(short(count));
      for (int i = 0; i < count; ++i)
        buf.PutUnsignedShort(dat->m_wsValue[i]);
      break;
    }
    case TYPE_INT:
      buf.PutInt(dat->m_iValue);
      break;
    case TYPE_FLOAT:
      buf.PutFloat(dat->m_flValue);
      break;
    case TYPE_PTR:
      buf.PutInt(0); // an address means nothing outside this process
      break;
    case TYPE_COLOR:
      for (int i = 0; i < 4; ++i)
        buf.PutUnsignedChar(dat->m_Color[i]);
      break;
    case TYPE_UINT64:
      buf.PutUnsignedInt64(dat->Uint64Value());
      break;
    default:
      Assert(!"unknown key-values type");
      ok = false;
      break;
    }
  }
  buf.PutUnsignedChar(kEndOfSequence);
  return ok && buf.IsValid();
}

bool KeyValues::ReadAsBinary(CUtlBuffer &buf) { return ReadAsBinaryAtDepth(buf, 1); }

bool KeyValues::ReadAsBinaryAtDepth(CUtlBuffer &buf, int depth) {
  if (buf.IsText() || !buf.IsValid())
    return false;

  // This key starts afresh; its old children and siblings go.
  if (m_pSub)
    m_pSub->deleteThis();
  m_pSub = nullptr;
  if (m_pPeer)
    m_pPeer->deleteThis();
  m_pPeer = nullptr;
  FreeValues();
  m_pValue = nullptr;
  m_iDataType = TYPE_NONE;
  SetName(nullptr);

  unsigned char type = buf.GetUnsignedChar();
  if (!buf.IsValid())
    return false;
  if (type == kEndOfSequence)
    return true;

  char text[kMaxBinaryText];
  KeyValues *dat = this;
  for (;;) {
    if (type >= TYPE_NUMTYPES)
      return false; // not a type: these bytes are no tree
    dat->m_iDataType = char(type);
    buf.GetString(text, sizeof(text));
    dat->SetName(text);

    switch (type) {
    case TYPE_NONE: {
      if (depth >= KEYVALUES_MAX_DEPTH)
        return false;
      // A block without children is written as the end byte alone; it reads
      // back childless, not with an empty-named child (which a re-encoding
      // would grow by one level on every round trip).
      const unsigned char *pNext = static_cast<const unsigned char *>(buf.PeekGet(1));
      if (pNext && *pNext == kEndOfSequence) {
        buf.GetUnsignedChar();
        break;
      }
      KeyValues *child = new KeyValues("");
      dat->m_pSub = child;
      if (!child->ReadAsBinaryAtDepth(buf, depth + 1))
        return false;
      break;
    }
    case TYPE_STRING:
      buf.GetString(text, sizeof(text));
      dat->SetStringValue(text);
      dat->m_iDataType = TYPE_STRING;
      break;
    case TYPE_WSTRING: {
      const int count = buf.GetShort();
      // Checked before the allocation: a count the data cannot hold fails.
      if (!buf.IsValid() || count < 0 || buf.GetBytesRemaining() < count * 2)
        return false;
      char16_t *wide = new char16_t[size_t(count) + 1];
      for (int i = 0; i < count; ++i)
        wide[i] = char16_t(buf.GetUnsignedShort());
      wide[count] = 0;
      dat->m_wsValue = wide;
      break;
    }
    case TYPE_INT:
      dat->m_iValue = buf.GetInt();
      break;
    case TYPE_FLOAT:
      dat->m_flValue = buf.GetFloat();
      break;
    case TYPE_PTR:
      buf.GetInt();
      dat->m_pValue = nullptr;
      break;
    case TYPE_COLOR:
      for (int i = 0; i < 4; ++i)
        dat->m_Color[i] = buf.GetUnsignedChar();
      break;
    case TYPE_UINT64:
      dat->SetUint64Value(buf.GetUnsignedInt64());
      break;
    }

    if (!buf.IsValid())
      return false;
    type = buf.GetUnsignedChar();
    if (!buf.IsValid())
      return false;
    if (type == kEndOfSequence)
      return true;
    KeyValues *next = new KeyValues("");
    dat->m_pPeer = next;
    dat = next;
  }
}
