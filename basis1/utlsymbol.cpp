#include "basis1/utlsymbol.h"

#include "basis0/memalloc.h"
#include "basis1/generichash.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Pools are allocated at least this large; the first 12 bytes are not
// available to entries.
constexpr int kMinPoolAllocation = 2048;
constexpr int kPoolOverhead = 12;
// A pool number that could be mistaken for the search reference.
constexpr int kMaxPools = 0xFFFF;

// Entry bytes: the hash, the text and its terminator, padded to even.
constexpr int EntrySize(int len) { return (len + 4) & ~1; }

// The longest text an entry can hold: its size and its pool's allocation
// must fit an int.
constexpr size_t kMaxStringLength = INT_MAX - kPoolOverhead - 4;

} // namespace

bool CUtlSymbolTable::CLess::operator()(const CStringPoolIndex &lhs, const CStringPoolIndex &rhs) const {
  const unsigned short lhsHash = m_pTable->EntryHash(lhs);
  const unsigned short rhsHash = m_pTable->EntryHash(rhs);
  if (lhsHash != rhsHash)
    return lhsHash < rhsHash;
  const char *pLhs = m_pTable->EntryText(lhs);
  const char *pRhs = m_pTable->EntryText(rhs);
  return m_pTable->m_bInsensitive ? Q_stricmp(pLhs, pRhs) < 0 : strcmp(pLhs, pRhs) < 0;
}

CUtlSymbolTable::CUtlSymbolTable(int growSize, int initSize, bool caseInsensitive)
    : m_Lookup(growSize, initSize, CLess(this)), m_bInsensitive(caseInsensitive), m_nUserSearchStringHash(0),
      m_pUserSearchString(nullptr), m_StringPools(8) {}

CUtlSymbolTable::~CUtlSymbolTable() { RemoveAll(); }

unsigned short CUtlSymbolTable::HashOf(const char *pString) const {
  return (unsigned short)(m_bInsensitive ? HashStringCaseless(pString) : HashString(pString));
}

unsigned short CUtlSymbolTable::EntryHash(const CStringPoolIndex &index) const {
  if (index.m_iPool == kSearchIndex.m_iPool)
    return m_nUserSearchStringHash;
  unsigned short hash;
  memcpy(&hash, m_StringPools[index.m_iPool]->Data() + index.m_iOffset, sizeof(hash));
  return hash;
}

const char *CUtlSymbolTable::EntryText(const CStringPoolIndex &index) const {
  if (index.m_iPool == kSearchIndex.m_iPool)
    return m_pUserSearchString;
  return m_StringPools[index.m_iPool]->Data() + index.m_iOffset + sizeof(unsigned short);
}

CUtlSymbol CUtlSymbolTable::Find(const char *pString) const {
  if (!pString)
    return CUtlSymbol();
  m_pUserSearchString = pString;
  m_nUserSearchStringHash = HashOf(pString);
  const unsigned short index = m_Lookup.Find(kSearchIndex);
  m_pUserSearchString = nullptr;
  return CUtlSymbol(index);
}

int CUtlSymbolTable::FindPoolWithSpace(int len) const {
  for (int i = 0; i < m_StringPools.Count(); ++i) {
    const StringPool_t *pPool = m_StringPools[i];
    if (pPool->m_TotalLen - pPool->m_SpaceUsed >= len)
      return i;
  }
  return -1;
}

CUtlSymbol CUtlSymbolTable::AddString(const char *pString) {
  if (!pString)
    return CUtlSymbol();
  const CUtlSymbol found = Find(pString);
  if (found.IsValid())
    return found;

  const size_t length = strlen(pString);
  if (length > kMaxStringLength)
    Error("CUtlSymbolTable: string of %zu characters is too long\n", length);
  const int entrySize = EntrySize(int(length));
  int iPool = FindPoolWithSpace(entrySize);
  if (iPool < 0) {
    if (m_StringPools.Count() >= kMaxPools)
      Error("CUtlSymbolTable: too many string pools\n");
    const int allocSize = std::max(entrySize + kPoolOverhead, kMinPoolAllocation);
    StringPool_t *pPool = static_cast<StringPool_t *>(g_pMemAlloc->Alloc(size_t(allocSize)));
    pPool->m_TotalLen = allocSize - kPoolOverhead;
    pPool->m_SpaceUsed = 0;
    iPool = m_StringPools.AddToTail(pPool);
  }

  // Offsets fit 16 bits: a pool that takes more than one entry is never
  // larger than the minimum allocation.
  StringPool_t *pPool = m_StringPools[iPool];
  const int offset = pPool->m_SpaceUsed;
  Assert(offset <= 0xFFFF);
  char *pEntry = pPool->Data() + offset;
  const unsigned short hash = HashOf(pString);
  memcpy(pEntry, &hash, sizeof(hash));
  memcpy(pEntry + sizeof(hash), pString, length + 1);
  pPool->m_SpaceUsed += entrySize;

  const CStringPoolIndex index = {(unsigned short)iPool, (unsigned short)offset};
  return CUtlSymbol(m_Lookup.Insert(index));
}

const char *CUtlSymbolTable::String(CUtlSymbol id) const {
  if (!id.IsValid() || !m_Lookup.IsValidIndex(id))
    return "";
  return EntryText(m_Lookup[id]);
}

void CUtlSymbolTable::RemoveAll() {
  m_Lookup.Purge();
  for (StringPool_t *pPool : m_StringPools)
    g_pMemAlloc->Free(pPool);
  m_StringPools.Purge();
}

// The global table, made on first use and destroyed at process exit.
static CUtlSymbolTableMT &GlobalSymbolTable() {
  static CUtlSymbolTableMT s_Table(0, 32, false);
  return s_Table;
}

CUtlSymbol::CUtlSymbol(const char *pStr) : m_Id(GlobalSymbolTable().AddString(pStr)) {}

const char *CUtlSymbol::String() const { return GlobalSymbolTable().String(*this); }

bool CUtlSymbol::operator==(const char *pStr) const { return Q_strcmp(String(), pStr) == 0; }
