// Unique ids over libuuid. libuuid keeps the 16 bytes in the RFC 4122
// (big-endian) order; the system's records use the GUID order, in which the
// first three fields are little-endian. The swap is its own inverse.
#include "os/os_uuid.h"

#include <cstring>
#include <uuid/uuid.h>

namespace os {
namespace {

void SwapGuidFields(const uint8_t in[kUuidBytes], uint8_t out[kUuidBytes]) {
  static constexpr uint8_t kOrder[kUuidBytes] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < kUuidBytes; ++i)
    out[i] = in[kOrder[i]];
}

} // namespace

void CreateUuid(uint8_t out[kUuidBytes]) {
  uuid_t rfc;
  uuid_generate(rfc);
  SwapGuidFields(rfc, out);
}

bool UuidToString(const uint8_t id[kUuidBytes], char *out, size_t outSize) {
  if (outSize < kUuidTextLength + 1)
    return false;
  uuid_t rfc;
  SwapGuidFields(id, rfc);
  uuid_unparse_lower(rfc, out);
  return true;
}

bool UuidFromString(const char *text, uint8_t out[kUuidBytes]) {
  // libuuid versions differ in what they accept around the 36 characters;
  // the length is checked here so that every version agrees.
  if (strnlen(text, kUuidTextLength + 1) != kUuidTextLength)
    return false;
  uuid_t rfc;
  if (uuid_parse(text, rfc) != 0)
    return false;
  SwapGuidFields(rfc, out);
  return true;
}

} // namespace os
