// Typed serialisation of strings and binary blocks.
#include "basis1/serializationsettings.h"
#include "basis1/strtools.h"
#include "basis1/utlbuffer.h"
#include "basis1/utlbufferutil.h"
#include "basis1/utlstring.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kHexBytesPerLine = 40;

bool IsHexPair(const char *p) { return isxdigit((unsigned char)p[0]) && isxdigit((unsigned char)p[1]); }

// The pairs of hexadecimal digits ahead of get, white space allowed
// between pairs.
int CountHexPairs(CUtlBuffer &buf) {
  int pairs = 0;
  for (int offset = 0;; ++pairs, offset += 2) {
    offset = buf.PeekWhiteSpace(offset);
    const char *p = static_cast<const char *>(buf.PeekGet(2, offset));
    if (!p || !IsHexPair(p))
      return pairs;
  }
}

bool UnserializeHex(CUtlBuffer &buf, CUtlBinaryBlock &dest) {
  const int pairs = CountHexPairs(buf);
  dest.SetLength(pairs);
  if (dest.Length() < pairs)
    return false;
  unsigned char *pBytes = static_cast<unsigned char *>(dest.Get());
  for (int i = 0; i < pairs; ++i) {
    buf.EatWhiteSpace();
    char digits[2];
    buf.Get(digits, 2);
    if (!buf.IsValid() || !IsHexPair(digits))
      return false;
    Q_hextobinary(digits, 2, pBytes + i, 1);
  }
  return buf.IsValid();
}

bool UnserializeSized(CUtlBuffer &buf, CUtlBinaryBlock &dest) {
  const int length = buf.GetInt();
  if (!buf.IsValid() || length < 0)
    return false;
  // The length comes from outside: memory is sized only for bytes that are
  // really there, and a block that cannot hold them all is a failed read
  // with the rest skipped.
  int fits = length <= buf.GetBytesRemaining() ? length : 0;
  if (fits > 0) {
    dest.SetLength(fits);
    fits = dest.Length();
    buf.Get(dest.Get(), fits);
  } else {
    dest.SetLength(0);
  }
  if (fits < length) {
    buf.SeekGet(CUtlBuffer::SEEK_CURRENT, length - fits);
    return false;
  }
  return buf.IsValid();
}

} // namespace

bool Serialize(CUtlBuffer &buf, const CUtlString &src) {
  buf.PutDelimitedString(GetSerializationDelimiter(), src.Get());
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, CUtlString &dest) {
  CUtlCharConversion *pConv = GetSerializationDelimiter();
  const int size = buf.PeekDelimitedStringLength(pConv); // with the terminator
  if (size <= 0) {
    dest.SetLength(0);
    return false;
  }
  dest.SetLength(size - 1);
  // The string may hold less than asked when its memory cannot grow; the
  // rest of the text is then skipped.
  buf.GetDelimitedString(pConv, dest.GetForModify(), dest.Length() + 1);
  // An escaped zero may end the text early.
  dest.SetLength(int(strlen(dest.Get())));
  return buf.IsValid();
}

bool Serialize(CUtlBuffer &buf, const CUtlBinaryBlock &src) {
  const int length = src.Length();
  const unsigned char *pBytes = static_cast<const unsigned char *>(src.Get());
  if (!buf.IsText()) {
    buf.PutInt(length);
    buf.Put(pBytes, length);
    return buf.IsValid();
  }
  for (int i = 0; i < length; ++i) {
    if (i % kHexBytesPerLine == 0)
      buf.PutChar('\n');
    buf.Printf("%02X", pBytes[i]);
  }
  buf.PutChar('\n');
  return buf.IsValid();
}

bool Unserialize(CUtlBuffer &buf, CUtlBinaryBlock &dest) {
  return buf.IsText() ? UnserializeHex(buf, dest) : UnserializeSized(buf, dest);
}
