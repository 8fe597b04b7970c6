// Interned strings. CUtlSymbolTable keeps one copy of every distinct string
// added to it and names each by a 16-bit symbol, the index of its node in
// the table's lookup tree; a symbol's text stays in place until RemoveAll.
// CUtlSymbol is a symbol of the one process-wide table (one per module, as
// every global of this library), which is never emptied and may be used
// from any thread.
//
// A table holds at most 65535 strings; one more is the tree's fatal
// overflow.
#pragma once

#include "basis0/threadtools.h"
#include "basis1/utlrbtree.h"
#include "basis1/utlvector.h"

using UtlSymId_t = unsigned short;
#define UTL_INVAL_SYMBOL ((UtlSymId_t)~0)

class CUtlSymbol {
public:
  constexpr CUtlSymbol() : m_Id(UTL_INVAL_SYMBOL) {}
  constexpr CUtlSymbol(UtlSymId_t id) : m_Id(id) {}
  // Interns the text in the global table; null gives the invalid symbol.
  CUtlSymbol(const char *pStr);

  // The global table's text; "" for the invalid symbol.
  const char *String() const;
  bool IsValid() const { return m_Id != UTL_INVAL_SYMBOL; }
  operator UtlSymId_t() const { return m_Id; }

  bool operator==(CUtlSymbol src) const { return m_Id == src.m_Id; }
  bool operator!=(CUtlSymbol src) const { return m_Id != src.m_Id; }
  // Text comparison, byte by byte; null compares as "".
  bool operator==(const char *pStr) const;
  bool operator!=(const char *pStr) const { return !(*this == pStr); }

private:
  UtlSymId_t m_Id;
};

class CUtlSymbolTable {
public:
  CUtlSymbolTable(int growSize = 0, int initSize = 16, bool caseInsensitive = false);
  ~CUtlSymbolTable();
  CUtlSymbolTable(const CUtlSymbolTable &) = delete;
  CUtlSymbolTable &operator=(const CUtlSymbolTable &) = delete;

  // The string's symbol, adding the string when it is new; null gives the
  // invalid symbol.
  CUtlSymbol AddString(const char *pString);
  // The string's symbol, or the invalid symbol when it was never added.
  CUtlSymbol Find(const char *pString) const;
  // The text of a symbol of this table; "" for the invalid symbol.
  const char *String(CUtlSymbol id) const;
  int GetNumStrings() const { return m_Lookup.Count(); }
  bool IsCaseInsensitive() const { return m_bInsensitive; }
  // Forgets every string and frees the text.
  void RemoveAll();

private:
  // Where a string lives: its pool and its entry's offset there.
  struct CStringPoolIndex {
    unsigned short m_iPool;
    unsigned short m_iOffset;
  };
  // The reference that stands for the string being looked up.
  static constexpr CStringPoolIndex kSearchIndex = {0xFFFF, 0xFFFF};

  // Orders by hash, then by text, as the table's case rule says.
  class CLess {
  public:
    explicit CLess(const CUtlSymbolTable *pTable = nullptr) : m_pTable(pTable) {}
    bool operator()(const CStringPoolIndex &lhs, const CStringPoolIndex &rhs) const;

  private:
    const CUtlSymbolTable *m_pTable;
  };

  // One allocation: this header, then entries of {16-bit hash, text, 0}
  // padded to an even size.
  struct StringPool_t {
    int m_TotalLen; // bytes available for entries
    int m_SpaceUsed;
    char *Data() { return reinterpret_cast<char *>(this + 1); }
    const char *Data() const { return reinterpret_cast<const char *>(this + 1); }
  };

  unsigned short HashOf(const char *pString) const;
  unsigned short EntryHash(const CStringPoolIndex &index) const;
  const char *EntryText(const CStringPoolIndex &index) const;
  int FindPoolWithSpace(int len) const;

  CUtlRBTree<CStringPoolIndex, unsigned short, CLess> m_Lookup;
  bool m_bInsensitive;
  // The string being looked up, reached through kSearchIndex.
  mutable unsigned short m_nUserSearchStringHash;
  mutable const char *m_pUserSearchString;
  CUtlVector<StringPool_t *> m_StringPools;
};

// A symbol table for any number of threads: adds and lookups hold its spin
// lock for writing (a lookup uses the table's search slot), reading a
// symbol's text holds it for reading.
class CUtlSymbolTableMT {
public:
  CUtlSymbolTableMT(int growSize = 0, int initSize = 32, bool caseInsensitive = false)
      : m_Table(growSize, initSize, caseInsensitive) {}

  CUtlSymbol AddString(const char *pString) {
    m_Lock.LockForWrite();
    const CUtlSymbol result = m_Table.AddString(pString);
    m_Lock.UnlockWrite();
    return result;
  }
  CUtlSymbol Find(const char *pString) const {
    m_Lock.LockForWrite();
    const CUtlSymbol result = m_Table.Find(pString);
    m_Lock.UnlockWrite();
    return result;
  }
  // The text stays valid after the lock is released: entries never move.
  const char *String(CUtlSymbol id) const {
    m_Lock.LockForRead();
    const char *pResult = m_Table.String(id);
    m_Lock.UnlockRead();
    return pResult;
  }
  int GetNumStrings() const {
    m_Lock.LockForRead();
    const int count = m_Table.GetNumStrings();
    m_Lock.UnlockRead();
    return count;
  }

private:
  CUtlSymbolTable m_Table;
  mutable CThreadSpinRWLock m_Lock;
};
