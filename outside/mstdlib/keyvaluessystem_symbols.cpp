// Key names as symbols. One store holds every distinct spelling; the
// case-insensitive map points a folded name at the spelling seen first, the
// exact map points each spelling at its own entry.
#include "keyvaluessystem_local.h"

#include <cstring>
#include <mutex>

namespace {
// Symbols fit the 24 bits a node keeps for them; all ones means "none".
constexpr HKeySymbol kMaxSymbol = 0xFFFFFE;
} // namespace

size_t CKeyValuesSymbolTable::FoldHash::operator()(std::string_view s) const {
  uint32_t hash = 2166136261u; // FNV-1a over the folded bytes
  for (char c : s) {
    hash ^= uint8_t(KeyValuesFoldChar(c));
    hash *= 16777619u;
  }
  return hash;
}

bool CKeyValuesSymbolTable::FoldEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (KeyValuesFoldChar(a[i]) != KeyValuesFoldChar(b[i]))
      return false;
  return true;
}

HKeySymbol CKeyValuesSymbolTable::Lookup(std::string_view name, bool bCaseSensitive) const {
  if (bCaseSensitive) {
    auto it = m_Exact.find(name);
    return it == m_Exact.end() ? INVALID_KEY_SYMBOL : it->second.symbol;
  }
  auto it = m_Caseless.find(name);
  return it == m_Caseless.end() ? INVALID_KEY_SYMBOL : it->second;
}

HKeySymbol CKeyValuesSymbolTable::AddText(std::string_view name) {
  if (m_Texts.size() > size_t(kMaxSymbol))
    return INVALID_KEY_SYMBOL;
  const HKeySymbol symbol = HKeySymbol(m_Texts.size());
  const std::string &text = m_Texts.emplace_back(name);
  m_Exact.emplace(std::string_view(text), ExactEntry{symbol, INVALID_KEY_SYMBOL});
  return symbol;
}

HKeySymbol CKeyValuesSymbolTable::Find(const char *pName, bool bCreate) {
  const std::string_view name(pName ? pName : "");
  {
    std::shared_lock lock(m_Lock);
    HKeySymbol symbol = Lookup(name, false);
    if (symbol != INVALID_KEY_SYMBOL || !bCreate)
      return symbol;
  }
  std::unique_lock lock(m_Lock);
  HKeySymbol symbol = Lookup(name, false);
  if (symbol != INVALID_KEY_SYMBOL)
    return symbol;
  // The exact spelling may already be stored: every exact entry also has a
  // caseless one, so this only happens for a spelling seen first here.
  symbol = Lookup(name, true);
  if (symbol == INVALID_KEY_SYMBOL)
    symbol = AddText(name);
  if (symbol != INVALID_KEY_SYMBOL)
    m_Caseless.emplace(std::string_view(m_Texts[size_t(symbol)]), symbol);
  return symbol;
}

namespace {

// Naming a key (both symbols of a spelling) is the table's busiest call: every
// node of every file read takes one. Once a spelling has both symbols they
// never change and its text never moves, so each thread remembers recent
// spellings without taking the lock.
struct NameCache {
  struct Entry {
    const char *text = nullptr; // the table's own copy of the spelling
    uint32_t length = 0;
    HKeySymbol symbol = INVALID_KEY_SYMBOL;
    HKeySymbol caseless = INVALID_KEY_SYMBOL;
  };
  static constexpr size_t kEntries = 1024;
  const void *owner = nullptr;
  Entry entries[kEntries];

  // Eight bytes at a time: names are short, and this is on every lookup.
  static size_t Slot(std::string_view name) {
    uint64_t hash = name.size();
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
      uint64_t chunk;
      memcpy(&chunk, name.data() + i, 8);
      hash = (hash ^ chunk) * 0x9E3779B97F4A7C15ull;
      hash ^= hash >> 29;
    }
    uint64_t tail = 0;
    memcpy(&tail, name.data() + i, name.size() - i);
    hash = (hash ^ tail) * 0x9E3779B97F4A7C15ull;
    return size_t(hash >> 54) & (kEntries - 1);
  }
};

thread_local NameCache t_NameCache;

} // namespace

HKeySymbol CKeyValuesSymbolTable::FindCaseSensitive(HKeySymbol &hCaseInsensitive, const char *pName,
                                                    bool bCreate) {
  const std::string_view name(pName ? pName : "");
  NameCache &cache = t_NameCache;
  if (cache.owner != this) {
    cache = NameCache();
    cache.owner = this;
  }
  NameCache::Entry &cached = cache.entries[NameCache::Slot(name)];
  if (cached.text && cached.length == name.size() && memcmp(cached.text, name.data(), name.size()) == 0) {
    hCaseInsensitive = cached.caseless;
    return cached.symbol;
  }
  {
    std::shared_lock lock(m_Lock);
    auto it = m_Exact.find(name);
    if (it != m_Exact.end() && it->second.caseless != INVALID_KEY_SYMBOL) {
      hCaseInsensitive = it->second.caseless;
      cached = {it->first.data(), uint32_t(name.size()), it->second.symbol, it->second.caseless};
      return it->second.symbol;
    }
    hCaseInsensitive = Lookup(name, false);
    HKeySymbol symbol = it == m_Exact.end() ? INVALID_KEY_SYMBOL : it->second.symbol;
    if ((hCaseInsensitive != INVALID_KEY_SYMBOL && symbol != INVALID_KEY_SYMBOL) || !bCreate)
      return symbol;
  }
  hCaseInsensitive = Find(pName, true);
  std::unique_lock lock(m_Lock);
  HKeySymbol symbol = Lookup(name, true);
  if (symbol == INVALID_KEY_SYMBOL)
    symbol = AddText(name);
  // A folded name keeps the spelling it was first seen with, so the pair
  // never changes once both are known.
  if (symbol != INVALID_KEY_SYMBOL && hCaseInsensitive != INVALID_KEY_SYMBOL)
    m_Exact.find(name)->second.caseless = hCaseInsensitive;
  return symbol;
}

const char *CKeyValuesSymbolTable::Text(HKeySymbol symbol) {
  std::shared_lock lock(m_Lock);
  if (symbol < 0 || size_t(symbol) >= m_Texts.size())
    return "";
  return m_Texts[size_t(symbol)].c_str();
}
