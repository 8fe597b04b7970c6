// Operating-system boundary for unique ids. Ids are 16 bytes in the byte
// order of the Windows GUID record (Data1, Data2 and Data3 little-endian,
// Data4 as is), the layout the rest of the system stores and sends; the
// text form is the usual lower-case 8-4-4-4-12 hexadecimal one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

constexpr size_t kUuidBytes = 16;
constexpr size_t kUuidTextLength = 36; // without the terminator

// A new random id from the system's UUID generator.
void CreateUuid(uint8_t out[kUuidBytes]);
// Writes the text form and a terminator; false when outSize is too small.
bool UuidToString(const uint8_t id[kUuidBytes], char *out, size_t outSize);
// Parses exactly the 36-character text form (no blanks, no braces); false
// and out untouched when the text is anything else.
bool UuidFromString(const char *text, uint8_t out[kUuidBytes]);

} // namespace os
