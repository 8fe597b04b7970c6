// Unique ids: creation through the os layer, comparison and text parsing.
#include "basis1/uniqueid.h"

#include "basis0/dbg.h"
#include "basis1/utlbuffer.h"
#include "os/os_uuid.h"

#include <cstring>

static_assert(sizeof(UniqueId_t) == os::kUuidBytes);

namespace {

bool IsUuidBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

void CreateUniqueId(UniqueId_t *pDest) {
  uint8 raw[os::kUuidBytes];
  os::CreateUuid(raw);
  memcpy(pDest, raw, sizeof(*pDest));
}

void InvalidateUniqueId(UniqueId_t *pDest) { memset(pDest, 0, sizeof(*pDest)); }

bool IsUniqueIdEqual(const UniqueId_t &id1, const UniqueId_t &id2) {
  return memcmp(&id1, &id2, sizeof(UniqueId_t)) == 0;
}

void CopyUniqueId(const UniqueId_t &src, UniqueId_t *pDest) { memcpy(pDest, &src, sizeof(UniqueId_t)); }

bool UniqueIdFromString(UniqueId_t *pDest, const char *pBuf, int nMaxLen) {
  InvalidateUniqueId(pDest);
  if (!pBuf)
    return false;
  Assert(nMaxLen >= 0);
  size_t len = nMaxLen > 0 ? strnlen(pBuf, size_t(nMaxLen)) : strlen(pBuf);

  const char *begin = pBuf;
  const char *end = pBuf + len;
  while (begin < end && IsUuidBlank(*begin))
    ++begin;
  while (end > begin && IsUuidBlank(end[-1]))
    --end;
  if (size_t(end - begin) != os::kUuidTextLength)
    return false;

  char text[os::kUuidTextLength + 1];
  memcpy(text, begin, os::kUuidTextLength);
  text[os::kUuidTextLength] = 0;
  uint8 raw[os::kUuidBytes];
  if (!os::UuidFromString(text, raw))
    return false;
  memcpy(pDest, raw, sizeof(*pDest));
  return true;
}

bool Serialize(CUtlBuffer &buf, const UniqueId_t &src) {
  if (buf.IsText()) {
    char text[os::kUuidTextLength + 1];
    if (os::UuidToString(reinterpret_cast<const uint8 *>(&src), text, sizeof(text)))
      buf.PutString(text);
    else
      buf.PutChar(0);
  } else {
    buf.Put(&src, sizeof(src));
  }
  return buf.IsValid();
}
