// Entries, user data, callbacks, mirroring and rollback of one networked
// string table.
#include "networkstringtable.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "host/host.h"

#include <climits>
#include <cstring>

namespace {

const char *const kClientSidePlaceholders[2] = {"___clientsideitemsplaceholder0___",
                                                "___clientsideitemsplaceholder1___"};

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int Log2(int n) {
  int bits = 0;
  while (n > 1) {
    n >>= 1;
    ++bits;
  }
  return bits;
}

std::unique_ptr<INetworkStringDict> MakeClientSideItems() {
  auto pItems = std::make_unique<CNetworkStringDict>(false);
  for (const char *pPlaceholder : kClientSidePlaceholders)
    pItems->Insert(pPlaceholder);
  return pItems;
}

} // namespace

bool CNetworkStringTable::IsValidTableShape(const char *tableName, int maxentries, int userdatafixedsize,
                                            int userdatanetworkbits) {
  if (userdatanetworkbits > MAX_USERDATA_BITS || userdatanetworkbits < 0) {
    Host_Error("String tables user data bits restricted to %i bits, requested %i is too large\n",
               MAX_USERDATA_BITS, userdatanetworkbits);
    return false;
  }
  if (userdatafixedsize > MAX_USERDATA_SIZE || userdatafixedsize < 0) {
    Host_Error("String tables user data size restricted to %i bytes, requested %i is too large\n",
               MAX_USERDATA_SIZE, userdatafixedsize);
    return false;
  }
  // Entry counts travel in 16 bits, so the largest power of two is 32768.
  if (!IsPowerOfTwo(maxentries) || maxentries > MAX_STRINGTABLE_ENTRIES) {
    Host_Error("String tables must be powers of two in size!, %i is not a power of 2 [%s]\n", maxentries,
               tableName ? tableName : "");
    return false;
  }
  return true;
}

CNetworkStringTable::CNetworkStringTable(TABLEID id, const char *tableName, int maxentries,
                                         int userdatafixedsize, int userdatanetworkbits, bool bIsFilenames)
    : m_id(id), m_Name(tableName), m_nMaxEntries(maxentries), m_nEntryBits(Log2(maxentries)),
      m_bUserDataFixedSize(userdatafixedsize != 0), m_bIsFilenames(bIsFilenames),
      m_nUserDataSize(userdatafixedsize), m_nUserDataSizeBits(userdatanetworkbits),
      m_pItems(std::make_unique<CNetworkStringDict>(bIsFilenames)) {
  Assert(IsPowerOfTwo(maxentries) && maxentries <= MAX_STRINGTABLE_ENTRIES);
}

CNetworkStringTable::~CNetworkStringTable() = default;

void CNetworkStringTable::EnableRollback() {
  // Only an empty table can start keeping history: existing entries have
  // no change list to record into.
  Assert(m_pItems->Count() == 0);
  m_bChangeHistoryEnabled = true;
}

void CNetworkStringTable::SetAllowClientSideAddString(bool bAllow) {
  if (bAllow == m_bAllowClientSideAddString)
    return;
  m_bAllowClientSideAddString = bAllow;
  if (bAllow)
    m_pItemsClientSide = MakeClientSideItems();
  else
    m_pItemsClientSide.reset();
}

void CNetworkStringTable::SetStringChangedCallback(void *object, pfnStringChanged changeFunc) {
  m_changeFunc = changeFunc;
  m_pObject = object;
}

void CNetworkStringTable::NoteChange(int stringNumber, const char *pText, const void *pUserData) {
  m_nLastChangedTick = m_nTickCount;
  if (m_changeFunc)
    m_changeFunc(m_pObject, this, stringNumber, pText, pUserData);
}

int CNetworkStringTable::AddString(bool bIsServer, const char *value, int length, const void *userdata) {
  if (!value) {
    Warning("Warning:  Can't add NULL string to table %s\n", GetTableName());
    return INVALID_STRING_INDEX;
  }

  INetworkStringDict *pItems = m_pItems.get();
  bool bClientSide = false;
  if (!bIsServer && m_pItemsClientSide) {
    pItems = m_pItemsClientSide.get();
    bClientSide = true;
  }

  int index = pItems->Find(value);
  bool bNew = false;
  if (index < 0) {
    if (!bIsServer && !bClientSide)
      DevMsg(
          "CNetworkStringTable::AddString:  client added string which server didn't put into table (consider "
          "SetAllowClientSideAddString?): %s %s\n",
          GetTableName(), value);
    if (pItems->Count() >= m_nMaxEntries) {
      Warning("Warning:  Table %s is full, can't add %s\n", GetTableName(), value);
      return INVALID_STRING_INDEX;
    }
    index = pItems->Insert(value);
    if (index < 0) {
      Warning("Warning:  Table %s is full, can't add %s\n", GetTableName(), value);
      return INVALID_STRING_INDEX;
    }
    CNetworkStringTableItem &item = pItems->Element(index);
    item.SetTickChanged(m_nTickCount);
    item.SetTickCreated(m_nTickCount);
    if (m_bChangeHistoryEnabled)
      item.EnableChangeHistory();
    bNew = true;
  }

  CNetworkStringTableItem &item = pItems->Element(index);
  bool bDataChanged = false;
  if (length >= 0)
    bDataChanged = item.SetUserData(m_nTickCount, length, userdata);

  const int result = bClientSide ? -index : index;
  if ((bNew || bDataChanged) && !m_bChangeHistoryEnabled)
    NoteChange(result, pItems->String(index), item.GetUserData(nullptr));
  return result;
}

const char *CNetworkStringTable::GetString(int stringNumber) const {
  if (stringNumber < -1)
    return m_pItemsClientSide && stringNumber != INT_MIN ? m_pItemsClientSide->String(-stringNumber)
                                                         : nullptr;
  return m_pItems->String(stringNumber);
}

void CNetworkStringTable::SetStringUserData(int stringNumber, int length, const void *userdata) {
  INetworkStringDict *pItems = m_pItems.get();
  int index = stringNumber;
  if (stringNumber < 0) {
    pItems = m_pItemsClientSide.get();
    index = stringNumber == INT_MIN ? -1 : -stringNumber; // no entry has that index
  }
  if (!pItems || !pItems->IsValidIndex(index))
    return;
  CNetworkStringTableItem &item = pItems->Element(index);
  if (item.SetUserData(m_nTickCount, length, userdata))
    NoteChange(stringNumber, pItems->String(index), item.GetUserData(nullptr));
}

const void *CNetworkStringTable::GetStringUserData(int stringNumber, int *length) const {
  const INetworkStringDict *pItems = m_pItems.get();
  int index = stringNumber;
  if (stringNumber < 0) {
    pItems = m_pItemsClientSide.get();
    index = stringNumber == INT_MIN ? -1 : -stringNumber; // no entry has that index
  }
  if (!pItems || !pItems->IsValidIndex(index)) {
    if (length)
      *length = 0;
    return nullptr;
  }
  return pItems->Element(index).GetUserData(length);
}

int CNetworkStringTable::FindStringIndex(const char *string) {
  if (!string)
    return INVALID_STRING_INDEX;
  const int index = m_pItems->Find(string);
  if (index >= 0)
    return index;
  if (m_pItemsClientSide) {
    const int clientIndex = m_pItemsClientSide->Find(string);
    if (clientIndex >= 0)
      return -clientIndex;
  }
  return INVALID_STRING_INDEX;
}

void CNetworkStringTable::UpdateMirrorTable(int tick_ack) {
  if (!m_pMirrorTable)
    return;
  m_pMirrorTable->SetTick(m_nTickCount);
  for (int i = 0; i < m_pItems->Count(); ++i) {
    const CNetworkStringTableItem &item = m_pItems->Element(i);
    if (item.GetTickChanged() <= tick_ack)
      continue;
    int length = 0;
    const void *pData = item.GetUserData(&length);
    if (length == 0)
      pData = nullptr;
    if (m_pMirrorTable->m_pItems->IsValidIndex(i))
      m_pMirrorTable->SetStringUserData(i, length, pData);
    else
      m_pMirrorTable->AddString(true, m_pItems->String(i), length, pData);
  }
}

void CNetworkStringTable::RestoreTick(int tick) {
  m_nLastChangedTick = 0;
  for (int i = 0; i < m_pItems->Count(); ++i) {
    CNetworkStringTableItem &item = m_pItems->Element(i);
    if (!item.HasChangeHistory())
      continue;
    const int changed = item.RestoreTick(tick);
    if (changed > m_nLastChangedTick)
      m_nLastChangedTick = changed;
  }
}

void CNetworkStringTable::CopyStringTable(const CNetworkStringTable *pTable) {
  Assert(pTable && pTable != this);
  for (int i = 0; i < pTable->m_pItems->Count(); ++i) {
    const CNetworkStringTableItem &item = pTable->m_pItems->Element(i);
    m_nTickCount = item.GetTickChanged();
    int length = 0;
    const void *pData = item.GetUserData(&length);
    AddString(true, pTable->m_pItems->String(i), length, pData);
  }
}

void CNetworkStringTable::Dump() const {
  ConMsg("Table %s\n", GetTableName());
  ConMsg("  %i/%i items\n", m_pItems->Count(), m_nMaxEntries);
  for (int i = 0; i < m_pItems->Count(); ++i) {
    if (m_bIsFilenames) {
      const int dictionaryIndex = m_pItems->DictionaryIndex(i);
      if (dictionaryIndex >= 0)
        ConMsg("d(%05d) %i : %s\n", dictionaryIndex, i, m_pItems->String(i));
      else
        ConMsg("         %i : %s\n", i, m_pItems->String(i));
    } else {
      ConMsg("   %i : %s\n", i, m_pItems->String(i));
    }
  }
  if (m_pItemsClientSide) {
    for (int i = 0; i < m_pItemsClientSide->Count(); ++i)
      ConMsg("   (c)%i : %s\n", i, m_pItemsClientSide->String(i));
  }
  ConMsg("\n");
}
