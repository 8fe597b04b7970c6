// Helpers shared by the KeyValues tests.
#pragma once

#include "basis1/keyvalues.h"

#include <memory>
#include <string>
#include <vector>

// Frees a tree (and its following siblings) at the end of a test.
using KeyValuesPtr = std::unique_ptr<KeyValues, KeyValuesDeleter>;

inline std::vector<std::string> ChildNames(const KeyValues *kv) {
  std::vector<std::string> names;
  for (KeyValues *sub = kv->GetFirstSubKey(); sub; sub = sub->GetNextKey())
    names.push_back(sub->GetName());
  return names;
}

inline std::vector<std::string> TopLevelNames(KeyValues *kv) {
  std::vector<std::string> names;
  for (; kv; kv = kv->GetNextKey())
    names.push_back(kv->GetName());
  return names;
}

// The bytes of a UTF-16 little-endian text with its FF FE byte-order mark.
inline std::string Utf16LeWithMark(const std::u16string &text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}
