// CUtlDict: a CUtlMap keyed by names that the dictionary copies and owns,
// compared with or without regard to ASCII case (chosen at construction).
// A null name is stored as null and orders as the empty name.
#pragma once

#include "basis0/dbg.h"
#include "basis0/memalloc.h"
#include "basis1/strtools.h"
#include "basis1/utlmap.h"

#include <cstring>

// Name orderings for string-keyed trees and maps.
inline bool StringLessThan(const char *const &lhs, const char *const &rhs) { return Q_strcmp(lhs, rhs) < 0; }
inline bool CaselessStringLessThan(const char *const &lhs, const char *const &rhs) {
  return Q_stricmp(lhs, rhs) < 0;
}

template <class T, class I = int> class CUtlDict {
public:
  using ElemType_t = T;
  using IndexType_t = I;

  constexpr explicit CUtlDict(bool caseInsensitive = true, int growSize = 0, int initSize = 0)
      : m_Elements(growSize, initSize, caseInsensitive ? CaselessStringLessThan : StringLessThan) {}
  ~CUtlDict() { Purge(); }
  CUtlDict(const CUtlDict &) = delete;
  CUtlDict &operator=(const CUtlDict &) = delete;

  static constexpr I InvalidIndex() { return CUtlMap<const char *, T, I>::InvalidIndex(); }

  T &Element(I i) { return m_Elements[i]; }
  const T &Element(I i) const { return m_Elements[i]; }
  T &operator[](I i) { return Element(i); }
  const T &operator[](I i) const { return Element(i); }
  const char *GetElementName(I i) const { return m_Elements.Key(i); }

  int Count() const { return m_Elements.Count(); }
  int MaxElement() const { return m_Elements.MaxElement(); }
  bool IsValidIndex(I i) const { return m_Elements.IsValidIndex(i); }
  void EnsureCapacity(int num) { m_Elements.EnsureCapacity(num); }

  // Adds a copy of pName with a copy of element; an existing equal name is
  // kept beside it.
  I Insert(const char *pName, const T &element) { return m_Elements.Insert(CopyName(pName), element); }
  I Insert(const char *pName) { return m_Elements.Insert(CopyName(pName)); }

  I Find(const char *pName) const { return m_Elements.Find(pName); }
  bool HasElement(const char *pName) const { return Find(pName) != InvalidIndex(); }

  void RemoveAt(I i) {
    Assert(IsValidIndex(i));
    char *name = const_cast<char *>(m_Elements.Key(i));
    m_Elements.RemoveAt(i);
    g_pMemAlloc->Free(name);
  }
  bool Remove(const char *pName) {
    I i = Find(pName);
    if (i == InvalidIndex())
      return false;
    RemoveAt(i);
    return true;
  }
  void RemoveAll() {
    FreeNames();
    m_Elements.RemoveAll();
  }
  void Purge() {
    FreeNames();
    m_Elements.Purge();
  }
  // For dictionaries whose values are owning pointers.
  void PurgeAndDeleteElements() {
    for (I i = First(); i != InvalidIndex(); i = Next(i))
      delete Element(i);
    Purge();
  }

  // In name order.
  I First() const { return m_Elements.FirstInorder(); }
  I Next(I i) const { return m_Elements.NextInorder(i); }
  I FirstInorder() const { return First(); }
  I NextInorder(I i) const { return Next(i); }

private:
  static const char *CopyName(const char *pName) {
    if (!pName)
      return nullptr;
    const size_t size = strlen(pName) + 1;
    char *copy = static_cast<char *>(g_pMemAlloc->Alloc(size));
    memcpy(copy, pName, size);
    return copy;
  }
  void FreeNames() {
    for (I i = First(); i != InvalidIndex(); i = Next(i))
      g_pMemAlloc->Free(const_cast<char *>(m_Elements.Key(i)));
  }

  CUtlMap<const char *, T, I> m_Elements;
};
