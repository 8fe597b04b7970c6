// string_t: a text of the server's game string pool, named by the pooled
// text's address; two equal names (ignoring case) pooled through
// AllocPooledString have the same address, so they compare by pointer.
// Null is the empty text: no pooled text is ever empty. The client library
// keeps plain texts in the same type.
#pragma once

class string_t {
public:
  constexpr string_t() = default;
  // Only the pool (and the client's plain texts) make one from a text.
  static constexpr string_t FromPooled(const char *pszValue) { return string_t(pszValue); }

  constexpr bool operator!() const { return m_pszValue == nullptr; }
  constexpr bool operator==(const string_t &rhs) const = default;
  // The text, or null for the empty text.
  constexpr const char *ToCStr() const { return m_pszValue; }

private:
  constexpr explicit string_t(const char *pszValue) : m_pszValue(pszValue) {}
  const char *m_pszValue = nullptr;
};

inline constexpr string_t NULL_STRING{};

// The text of a pooled name, "" for the empty one.
constexpr const char *STRING(string_t s) { return s.ToCStr() ? s.ToCStr() : ""; }
// The pooled name of a text the caller guarantees is already pooled (or
// null); for fields that keep pooled pointers.
constexpr string_t MAKE_STRING(const char *pszPooled) { return string_t::FromPooled(pszPooled); }
constexpr bool IDENT_STRINGS(string_t a, string_t b) { return a == b; }
