// The container of networked string tables: creation, lookup, ticks,
// mirroring and the demo save form of all tables.
#include "networkstringtablecontainer.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/strtools.h"
#include "host/host.h"
#include "host/sys.h"

#include <vector>

namespace {

// Every live container, so that removing a container's tables can clear
// the mirror links other containers hold into them.
std::vector<CNetworkStringTableContainer *> &LiveContainers() {
  static std::vector<CNetworkStringTableContainer *> s_Containers;
  return s_Containers;
}

CNetworkStringTableContainer s_NetworkStringTableServer(true);
CNetworkStringTableContainer s_NetworkStringTableClient(false);

} // namespace

CNetworkStringTableContainer *networkStringTableContainerServer = &s_NetworkStringTableServer;
CNetworkStringTableContainer *networkStringTableContainerClient = &s_NetworkStringTableClient;

CNetworkStringTableContainer::CNetworkStringTableContainer(bool bFatalCreateErrors)
    : m_bFatalCreateErrors(bFatalCreateErrors) {
  LiveContainers().push_back(this);
}

CNetworkStringTableContainer::~CNetworkStringTableContainer() {
  RemoveAllTables();
  std::vector<CNetworkStringTableContainer *> &live = LiveContainers();
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i] == this) {
      live.erase(live.begin() + long(i));
      break;
    }
  }
}

INetworkStringTable *CNetworkStringTableContainer::CreateStringTable(const char *tableName, int maxentries,
                                                                     int userdatafixedsize,
                                                                     int userdatanetworkbits,
                                                                     bool bIsFilenames) {
  if (!tableName)
    tableName = "";
    // Fatal on the server (its own code asked); an engine error on the
    // client (the server asked), which then refuses the create.
#define REFUSE_CREATE(...)                                                                                   \
  do {                                                                                                       \
    if (m_bFatalCreateErrors)                                                                                \
      Sys_Error(__VA_ARGS__);                                                                                \
    Host_Error(__VA_ARGS__);                                                                                 \
    return nullptr;                                                                                          \
  } while (0)
  if (!m_bAllowCreation)
    REFUSE_CREATE("Tried to create string table '%s' at wrong time\n", tableName);
  if (FindTable(tableName))
    REFUSE_CREATE("Tried to create string table '%s' twice\n", tableName);
  if (m_Tables.Count() >= MAX_TABLES)
    REFUSE_CREATE("Only %i string tables allowed, can't create'%s'", MAX_TABLES, tableName);
#undef REFUSE_CREATE
  if (!CNetworkStringTable::IsValidTableShape(tableName, maxentries, userdatafixedsize, userdatanetworkbits))
    return nullptr;

  auto *pTable = new CNetworkStringTable(m_Tables.Count(), tableName, maxentries, userdatafixedsize,
                                         userdatanetworkbits, bIsFilenames);
  if (m_bEnableRollback)
    pTable->EnableRollback();
  pTable->SetTick(m_nTickCount);
  m_Tables.AddToTail(pTable);
  return pTable;
}

void CNetworkStringTableContainer::ForgetMirrorsInto(const CNetworkStringTable *pTable) {
  for (CNetworkStringTableContainer *pContainer : LiveContainers()) {
    for (CNetworkStringTable *pOther : pContainer->m_Tables)
      pOther->ClearMirrorIf(pTable);
  }
}

void CNetworkStringTableContainer::RemoveAllTables() {
  for (CNetworkStringTable *pTable : m_Tables)
    ForgetMirrorsInto(pTable);
  for (CNetworkStringTable *pTable : m_Tables)
    delete pTable;
  m_Tables.Purge();
}

INetworkStringTable *CNetworkStringTableContainer::FindTable(const char *tableName) const {
  if (!tableName)
    return nullptr;
  for (CNetworkStringTable *pTable : m_Tables) {
    if (Q_stricmp(pTable->GetTableName(), tableName) == 0)
      return pTable;
  }
  return nullptr;
}

INetworkStringTable *CNetworkStringTableContainer::GetTable(TABLEID stringTable) const {
  return GetTableInternal(stringTable);
}

CNetworkStringTable *CNetworkStringTableContainer::GetTableInternal(TABLEID id) const {
  return m_Tables.IsValidIndex(id) ? m_Tables[id] : nullptr;
}

void CNetworkStringTableContainer::SetAllowClientSideAddString(INetworkStringTable *table,
                                                               bool bAllowClientSideAddString) {
  for (CNetworkStringTable *pTable : m_Tables) {
    if (pTable == table) {
      pTable->SetAllowClientSideAddString(bAllowClientSideAddString);
      return;
    }
  }
}

bool CNetworkStringTableContainer::Lock(bool bLock) {
  const bool bPrevious = m_bLocked;
  m_bLocked = bLock;
  for (CNetworkStringTable *pTable : m_Tables)
    pTable->Lock(bLock);
  return bPrevious;
}

void CNetworkStringTableContainer::SetTick(int tick_count) {
  m_nTickCount = tick_count;
  for (CNetworkStringTable *pTable : m_Tables)
    pTable->SetTick(tick_count);
}

void CNetworkStringTableContainer::DirectUpdate(int tick_ack) {
  for (CNetworkStringTable *pTable : m_Tables) {
    if (pTable->ChangedSinceTick(tick_ack))
      pTable->UpdateMirrorTable(tick_ack);
  }
}

void CNetworkStringTableContainer::SetMirrorTables(CNetworkStringTableContainer *pMirror) {
  for (CNetworkStringTable *pTable : m_Tables) {
    CNetworkStringTable *pTarget = nullptr;
    if (pMirror) {
      if (INetworkStringTable *pFound = pMirror->FindTable(pTable->GetTableName()))
        pTarget = pMirror->GetTableInternal(pFound->GetTableId());
    }
    pTable->SetMirrorTable(pTarget);
  }
}

void CNetworkStringTableContainer::WriteStringTables(bf_write &buf) const {
  buf.WriteByte(m_Tables.Count());
  for (const CNetworkStringTable *pTable : m_Tables)
    pTable->WriteStringTable(buf);
}

bool CNetworkStringTableContainer::ReadStringTables(bf_read &buf) {
  const int count = buf.ReadByte();
  for (int i = 0; i < count && !buf.IsOverflowed(); ++i) {
    char name[256];
    buf.ReadString(name, sizeof(name));
    CNetworkStringTable *pTable = nullptr;
    if (INetworkStringTable *pFound = FindTable(name))
      pTable = GetTableInternal(pFound->GetTableId());
    // A table this container does not hold cannot be read past: the layout
    // of its entries depends on the table.
    if (!pTable || !pTable->ReadStringTable(buf)) {
      Host_Error("Error reading string table %s\n", name);
      return false;
    }
  }
  return !buf.IsOverflowed();
}

void CNetworkStringTableContainer::Dump() const {
  for (const CNetworkStringTable *pTable : m_Tables)
    pTable->Dump();
}
