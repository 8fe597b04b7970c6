// The key-values system's name table: case-insensitive and case-sensitive
// symbols over one store of texts.
#pragma once

#include "mstdlib/ikeyvaluessystem.h"

#include <deque>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// Node and value memory (keyvaluesmemory.cpp): blocks of any size, freed on
// any thread.
void *KeyValuesMemoryAlloc(int nSize);
void KeyValuesMemoryFree(void *pMem);

// ASCII case folding, the only folding key names know.
inline char KeyValuesFoldChar(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

class CKeyValuesSymbolTable {
public:
  HKeySymbol Find(const char *pName, bool bCreate);
  HKeySymbol FindCaseSensitive(HKeySymbol &hCaseInsensitive, const char *pName, bool bCreate);
  const char *Text(HKeySymbol symbol);

private:
  struct FoldHash {
    size_t operator()(std::string_view s) const;
  };
  struct FoldEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  // Looks up without locking; the caller holds m_Lock.
  HKeySymbol Lookup(std::string_view name, bool bCaseSensitive) const;
  // Stores a new text and returns its symbol, or INVALID_KEY_SYMBOL when
  // all 24-bit symbols are taken. The caller holds m_Lock exclusively.
  HKeySymbol AddText(std::string_view name);

  std::shared_mutex m_Lock;
  // A deque never moves its elements, so texts handed out stay valid.
  std::deque<std::string> m_Texts;
  std::unordered_map<std::string_view, HKeySymbol, FoldHash, FoldEqual> m_Caseless;
  // Each spelling with its own symbol and, once known, its caseless one, so
  // that naming a key (both symbols) usually takes one lookup.
  struct ExactEntry {
    HKeySymbol symbol;
    HKeySymbol caseless;
  };
  std::unordered_map<std::string_view, ExactEntry> m_Exact;
};
