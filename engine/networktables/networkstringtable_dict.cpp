// Entry store of a networked string table (see networkstringtable_dict.h).
#include "networkstringtable_dict.h"

#include "basis0/dbg.h"
#include "basis1/checksum_crc.h"
#include "networkstringtable_dictionarymanager.h"
#include "networkstringtabledefs.h"

#include <cstring>

uint32 StringTable_TextKey(const char *pText) {
  CRC32_t crc;
  CRC32_Init(&crc);
  for (const char *p = pText;; ++p) {
    char c = *p;
    if (c == '/')
      c = '\\';
    else if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    CRC32_ProcessBuffer(&crc, &c, 1);
    if (c == 0)
      break;
  }
  return CRC32_Final(crc);
}

namespace {

bool KeyLess(const uint32 &a, const uint32 &b) { return a < b; }

} // namespace

CNetworkStringDict::CNetworkStringDict(bool bUseDictionary)
    : m_bUseDictionary(bUseDictionary), m_Lookup(KeyLess) {}

CNetworkStringDict::~CNetworkStringDict() { Purge(); }

void CNetworkStringDict::Purge() {
  for (Entry *pEntry : m_Entries)
    delete pEntry;
  m_Entries.Purge();
  m_Lookup.RemoveAll();
}

const char *CNetworkStringDict::String(int index) const {
  return m_Entries.IsValidIndex(index) ? m_Entries[index]->text.get() : nullptr;
}

int CNetworkStringDict::Insert(const char *pString) {
  Assert(pString);
  const uint32 key = StringTable_TextKey(pString);
  const int found = m_Lookup.Find(key);
  if (found != m_Lookup.InvalidIndex())
    return m_Lookup.Element(found);
  if (m_Entries.Count() >= int(INVALID_STRING_INDEX))
    return -1;

  Entry *pEntry = new Entry;
  const size_t length = strlen(pString);
  pEntry->text.reset(new char[length + 1]);
  memcpy(pEntry->text.get(), pString, length + 1);
  pEntry->key = key;
  pEntry->dictionaryIndex = m_bUseDictionary ? g_pStringTableDictionary->Lookup(pString) : -1;
  const int index = m_Entries.AddToTail(pEntry);
  m_Lookup.Insert(key, index);
  return index;
}

int CNetworkStringDict::Find(const char *pString) const {
  if (!pString)
    return -1;
  const int found = m_Lookup.Find(StringTable_TextKey(pString));
  return found == m_Lookup.InvalidIndex() ? -1 : m_Lookup.Element(found);
}

void CNetworkStringDict::UpdateDictionaryString(int index) {
  if (!m_bUseDictionary || !m_Entries.IsValidIndex(index))
    return;
  m_Entries[index]->dictionaryIndex = g_pStringTableDictionary->Lookup(m_Entries[index]->text.get());
}

int CNetworkStringDict::DictionaryIndex(int index) const {
  if (!m_bUseDictionary || !m_Entries.IsValidIndex(index))
    return -1;
  return m_Entries[index]->dictionaryIndex;
}

CNetworkStringTableItem &CNetworkStringDict::Element(int index) {
  Assert(m_Entries.IsValidIndex(index));
  return m_Entries[index]->item;
}

const CNetworkStringTableItem &CNetworkStringDict::Element(int index) const {
  Assert(m_Entries.IsValidIndex(index));
  return m_Entries[index]->item;
}
