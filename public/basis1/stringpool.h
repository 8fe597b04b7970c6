// CStringPool: a sorted set of owned texts, compared with or without regard
// to ASCII letter case as chosen at construction. A pooled text keeps the
// case it was first added with and stays at its address until it is freed.
// Not locked: one thread at a time.
#pragma once

#include "basis1/utlrbtree.h"

class CStringPool {
public:
  explicit CStringPool(bool bCaseInsensitive = true);
  ~CStringPool();
  CStringPool(const CStringPool &) = delete;
  CStringPool &operator=(const CStringPool &) = delete;

  // The pooled copy equal to the text, adding one when absent; null for
  // null.
  const char *Allocate(const char *pszValue);
  // The pooled copy, or null; never adds.
  const char *Find(const char *pszValue) const;
  // Takes the pooled copy out of the set without freeing it and hands it to
  // the caller (who frees it with delete[]); null when absent.
  char *Detach(const char *pszValue);
  // Frees every text and empties the set.
  void FreeAll();
  int Count() const { return m_Strings.Count(); }

  // Walks the set in its order: First, then Next until InvalidIndex.
  using Index_t = unsigned short;
  static constexpr Index_t InvalidIndex() { return Index_t(-1); }
  Index_t First() const { return m_Strings.FirstInorder(); }
  Index_t Next(Index_t i) const { return m_Strings.NextInorder(i); }
  const char *String(Index_t i) const { return m_Strings[i]; }

private:
  CUtlRBTree<const char *, Index_t> m_Strings;
};
