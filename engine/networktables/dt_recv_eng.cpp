// Table descriptions and class lists: writing them on the server, rebuilding
// the tables and decoders on the client.
#include "dt_recv_eng.h"

#include "basis0/icommandline.h"
#include "basis1/strtools.h"
#include "dt_instrumentation.h"
#include "server_class.h"

#include <unordered_map>

void Host_Error(const char *fmt, ...) FMTFUNC(1, 2);
void Host_EndGame(bool bShowMainMenu, const char *fmt, ...) FMTFUNC(2, 3);

namespace {

constexpr int PROPINFOBITS_NUMPROPS = 10;
constexpr int PROPINFOBITS_TYPE = 5;
constexpr int PROPINFOBITS_PRIORITY = 8;
constexpr int PROPINFOBITS_NUMELEMENTS = 10;
constexpr int PROPINFOBITS_NUMBITS = 7;
constexpr int MAX_NAME_LENGTH = 256;

CUtlVector<RecvTable *> g_RecvTables;
CUtlVector<CRecvTableDecoder *> g_Decoders;
CUtlVector<ClientSendTable *> g_ClientSendTables;

char *CopyString(const char *p) {
  if (!p)
    return nullptr;
  const size_t n = strlen(p);
  char *pCopy = new char[n + 1];
  memcpy(pCopy, p, n + 1);
  return pCopy;
}

ClientSendTable *FindClientSendTable(const char *pName) {
  for (ClientSendTable *pTable : g_ClientSendTables) {
    if (pTable->GetName() && Q_stricmp(pTable->GetName(), pName) == 0)
      return pTable;
  }
  return nullptr;
}

// --- Server side

void ClearWrittenFlags_R(SendTable *pTable, int depth) {
  if (depth > MAX_DATATABLES)
    return;
  pTable->m_Flags &= ~SENDTABLE_WRITTEN;
  for (int i = 0; i < pTable->m_nProps; ++i) {
    if (pTable->m_pProps[i].m_Type == DPT_DataTable && pTable->m_pProps[i].m_pDataTable)
      ClearWrittenFlags_R(pTable->m_pProps[i].m_pDataTable, depth + 1);
  }
}

void WriteTable(SendTable *pTable, bool bNeedsDecoder, bf_write *pOut) {
  pTable->m_Flags |= SENDTABLE_WRITTEN;
  pOut->WriteOneBit(1);
  pOut->WriteOneBit(bNeedsDecoder);
  SendTable_WriteInfos(pTable, pOut);
}

void WriteNestedTables_R(SendTable *pTable, bf_write *pOut, int depth) {
  if (depth > MAX_DATATABLES)
    return;
  if (!(pTable->m_Flags & SENDTABLE_WRITTEN))
    WriteTable(pTable, false, pOut);
  for (int i = 0; i < pTable->m_nProps; ++i) {
    SendProp *pProp = &pTable->m_pProps[i];
    if (pProp->m_Type == DPT_DataTable && pProp->m_pDataTable)
      WriteNestedTables_R(pProp->m_pDataTable, pOut, depth + 1);
  }
}

// --- Client side: descriptions

bool ReadProps(bf_read *pIn, int version, ClientSendTable *pTable);

// Reads one description into a new client send table, listed when it is sound.
ClientSendTable *ReadDescription(bf_read *pIn, int version) {
  char name[MAX_NAME_LENGTH];
  pIn->ReadString(name, sizeof(name));
  const int nProps = int(pIn->ReadUBitLong(PROPINFOBITS_NUMPROPS));
  auto *pTable = new ClientSendTable;
  pTable->m_SendTable.m_pNetTableName = CopyString(name);
  pTable->m_SendTable.m_pProps = new SendProp[nProps > 0 ? nProps : 1];
  pTable->m_SendTable.m_nProps = nProps;
  pTable->m_SubTableNames.SetCount(nProps);
  for (int i = 0; i < nProps; ++i)
    pTable->m_SubTableNames[i] = nullptr;
  if (!ReadProps(pIn, version, pTable)) {
    delete pTable;
    return nullptr;
  }
  g_ClientSendTables.AddToTail(pTable);
  return pTable;
}

bool ReadProps(bf_read *pIn, int version, ClientSendTable *pTable) {
  const int flagBits =
      version == DATATABLE_PROTOCOL_VERSION_2 ? SPROP_NUMFLAGBITS_NETWORKED_V2 : SPROP_NUMFLAGBITS_NETWORKED;
  char name[MAX_NAME_LENGTH];
  for (int i = 0; i < pTable->m_SendTable.m_nProps; ++i) {
    SendProp &prop = pTable->m_SendTable.m_pProps[i];
    prop.m_Type = SendPropType(pIn->ReadUBitLong(PROPINFOBITS_TYPE));
    pIn->ReadString(name, sizeof(name));
    prop.m_pVarName = CopyString(name);
    prop.m_Flags = int32(pIn->ReadUBitLong(flagBits));
    prop.m_priority = uint8(pIn->ReadUBitLong(PROPINFOBITS_PRIORITY));
    if (prop.m_Type < 0 || prop.m_Type >= DPT_NUMSendPropTypes) {
      DataTable_Warning("Bad property type %d in SendTable '%s'.\n", int(prop.m_Type), pTable->GetName());
      return false;
    }
    if (prop.m_Type == DPT_DataTable || prop.IsExcludeProp()) {
      pIn->ReadString(name, sizeof(name));
      prop.m_pExcludeDTName = CopyString(name);
      if (prop.m_Type == DPT_DataTable)
        pTable->m_SubTableNames[i] = CopyString(name);
    } else if (prop.m_Type == DPT_Array) {
      prop.m_nElements = int32(pIn->ReadUBitLong(PROPINFOBITS_NUMELEMENTS));
      // The element template must be a plain value whose bits were checked.
      const SendProp *pTemplate = i > 0 ? &pTable->m_SendTable.m_pProps[i - 1] : nullptr;
      if (prop.m_nElements < 1 ||
          (pTemplate && (pTemplate->m_Type == DPT_Array || pTemplate->m_Type == DPT_DataTable ||
                         pTemplate->IsExcludeProp()))) {
        DataTable_Warning("Bad array property '%s' in SendTable '%s'.\n", prop.m_pVarName, pTable->GetName());
        return false;
      }
    } else {
      prop.m_fLowValue = pIn->ReadFloat();
      prop.m_fHighValue = pIn->ReadFloat();
      prop.m_nBits = int32(pIn->ReadUBitLong(PROPINFOBITS_NUMBITS));
      if (!SendProp_BitsEncodable(prop)) {
        DataTable_Warning("Bad bit count %d for property '%s' in SendTable '%s'.\n", prop.m_nBits,
                          prop.m_pVarName, pTable->GetName());
        return false;
      }
    }
  }
  if (pIn->IsOverflowed()) {
    DataTable_Warning("SendTable description '%s' ran past its data.\n", pTable->GetName());
    return false;
  }
  return true;
}

// Receive tables mark their array templates once.
bool SetupRecvArrayProps_R(RecvTable *pTable, int depth) {
  if (pTable->m_bInitialized)
    return true;
  if (depth > MAX_DATATABLES)
    return false;
  pTable->m_bInitialized = true;
  for (int i = 0; i < pTable->m_nProps; ++i) {
    RecvProp *pProp = &pTable->m_pProps[i];
    if (pProp->m_RecvType == DPT_Array) {
      if (i == 0)
        Error("SetupArrayProps_R: array prop '%s' is at index zero.", pProp->m_pVarName);
      pTable->m_pProps[i - 1].m_bInsideArray = true;
      pProp->m_pArrayProp = &pTable->m_pProps[i - 1];
    } else if (pProp->m_RecvType == DPT_DataTable && pProp->m_pDataTable) {
      SetupRecvArrayProps_R(pProp->m_pDataTable, depth + 1);
    }
  }
  return true;
}

bool AttachDecoder(ClientSendTable *pTable) {
  auto *pDecoder = new CRecvTableDecoder;
  g_Decoders.AddToTail(pDecoder);
  RecvTable *pRecvTable = FindRecvTable(pTable->GetName());
  if (!pRecvTable) {
    DataTable_Warning("No matching RecvTable for SendTable '%s'.\n", pTable->GetName());
    return false;
  }
  if (pRecvTable->m_pDecoder) { // a second description of one table
    DataTable_Warning("RecvTable '%s' already has a decoder.\n", pTable->GetName());
    return false;
  }
  pDecoder->m_pTable = pRecvTable;
  pDecoder->m_pClientSendTable = pTable;
  pRecvTable->m_pDecoder = pDecoder;
  pTable->m_SendTable.m_pPrecalc = &pDecoder->m_Precalc;
  SetupRecvArrayProps_R(pRecvTable, 0);
  return true;
}

// The local shortcut: a client copy of one of the server library's tables.
ClientSendTable *CopyServerTable(const SendTable *pSource) {
  auto *pTable = new ClientSendTable;
  g_ClientSendTables.AddToTail(pTable);
  const int nProps = pSource->m_nProps;
  pTable->m_SendTable.m_pNetTableName = CopyString(pSource->GetName());
  pTable->m_SendTable.m_pProps = new SendProp[nProps > 0 ? nProps : 1];
  pTable->m_SendTable.m_nProps = nProps;
  pTable->m_SubTableNames.SetCount(nProps);
  const bool bDTI = CommandLine()->FindParm("-dti") != 0;
  for (int i = 0; i < nProps; ++i) {
    const SendProp &src = pSource->m_pProps[i];
    SendProp &prop = pTable->m_SendTable.m_pProps[i];
    pTable->m_SubTableNames[i] = nullptr;
    prop.m_Type = src.m_Type;
    prop.m_pVarName = CopyString(src.m_pVarName);
    prop.m_Flags = src.m_Flags;
    prop.m_priority = src.m_priority;
    if (bDTI)
      prop.m_pParentArrayPropName = CopyString(src.m_pParentArrayPropName);
    if (src.m_Type == DPT_DataTable) {
      pTable->m_SubTableNames[i] = CopyString(src.m_pDataTable ? src.m_pDataTable->GetName() : nullptr);
      prop.m_DataTableProxyFn = src.m_DataTableProxyFn;
      prop.m_Offset = src.GetOffset();
    } else if (src.IsExcludeProp()) {
      prop.m_pExcludeDTName = CopyString(src.m_pExcludeDTName);
    } else if (src.m_Type == DPT_Array) {
      prop.m_nElements = src.m_nElements;
    } else {
      prop.m_fLowValue = src.m_fLowValue;
      prop.m_fHighValue = src.m_fHighValue;
      prop.m_nBits = src.m_nBits;
    }
  }
  return pTable;
}

bool SetupClientSendTableHierarchy() {
  for (ClientSendTable *pTable : g_ClientSendTables) {
    for (int i = 0; i < pTable->m_SendTable.m_nProps; ++i) {
      SendProp &prop = pTable->m_SendTable.m_pProps[i];
      if (prop.m_Type != DPT_DataTable)
        continue;
      const char *pSubName = pTable->m_SubTableNames[i];
      if (!pSubName)
        Error("SetupClientSendTableHierarchy: missing table name for prop '%s'.", prop.m_pVarName);
      ClientSendTable *pSub = FindClientSendTable(pSubName);
      if (!pSub) {
        DataTable_Warning("SetupClientSendTableHierarchy: missing SendTable '%s' (referenced by '%s').\n",
                          pSubName, pTable->GetName());
        return false;
      }
      prop.m_pDataTable = &pSub->m_SendTable;
    }
  }
  return true;
}

using PropPairs = std::unordered_map<const SendProp *, const RecvProp *>;

RecvProp *FindRecvProp(RecvTable *pTable, const char *pName) {
  for (int i = 0; i < pTable->m_nProps; ++i) {
    if (pTable->m_pProps[i].m_pVarName && Q_stricmp(pTable->m_pProps[i].m_pVarName, pName) == 0)
      return &pTable->m_pProps[i];
  }
  return nullptr;
}

bool CompareRecvPropToSendProp(const RecvProp *pRecv, const SendProp *pSend) {
  if (!pRecv || !pSend)
    Error("CompareRecvPropToSendProp: missing a property.");
  if (pRecv->m_RecvType != pSend->m_Type || pRecv->m_bInsideArray != pSend->IsInsideArray())
    return false;
  if (pSend->m_Type == DPT_Array)
    return pRecv->m_nElements == pSend->m_nElements &&
           CompareRecvPropToSendProp(pRecv->m_pArrayProp, pSend->m_pArrayProp);
  return true;
}

bool MatchRecvPropsToSendProps(PropPairs &pairs, const char *pTopName, const SendTable *pSendTable,
                               RecvTable *pRecvTable) {
  for (int i = 0; i < pSendTable->m_nProps; ++i) {
    const SendProp *pSend = &pSendTable->m_pProps[i];
    if (pSend->IsExcludeProp() || pSend->IsInsideArray())
      continue;
    RecvProp *pRecv = pRecvTable ? FindRecvProp(pRecvTable, pSend->m_pVarName) : nullptr;
    if (!pRecv) {
      DataTable_Warning("Missing RecvProp for %s - %s/%s\n", pTopName, pSendTable->GetName(),
                        pSend->m_pVarName);
      return false;
    }
    if (!CompareRecvPropToSendProp(pRecv, pSend)) {
      DataTable_Warning("RecvProp type doesn't match server type for %s/%s\n", pSendTable->GetName(),
                        pSend->m_pVarName);
      return false;
    }
    pairs[pSend] = pRecv;
    if (pSend->m_Type == DPT_DataTable &&
        !MatchRecvPropsToSendProps(pairs, pTopName, pSend->m_pDataTable, pRecv->m_pDataTable))
      return false;
  }
  return true;
}

const RecvProp *PairOf(const PropPairs &pairs, const SendProp *pSend) {
  auto it = pairs.find(pSend);
  return it == pairs.end() ? nullptr : it->second;
}

void UnregisterRecvTable_R(RecvTable *pTable, bool bLeaveList, int depth) {
  if (depth > MAX_DATATABLES)
    return;
  pTable->m_pDecoder = nullptr;
  if (!bLeaveList)
    pTable->m_bInMainList = false;
  for (int i = 0; i < pTable->m_nProps; ++i) {
    if (pTable->m_pProps[i].m_RecvType == DPT_DataTable && pTable->m_pProps[i].m_pDataTable)
      UnregisterRecvTable_R(pTable->m_pProps[i].m_pDataTable, bLeaveList, depth + 1);
  }
}

bool RegisterRecvTable_R(RecvTable *pTable, int depth) {
  if (pTable->m_bInMainList || depth > MAX_DATATABLES)
    return true;
  if (pTable->m_pDecoder)
    Error("RecvTable_Init: table '%s' has a decoder already.", pTable->GetName());
  pTable->m_bInMainList = true;
  g_RecvTables.AddToTail(pTable);
  for (int i = 0; i < pTable->m_nProps; ++i) {
    if (pTable->m_pProps[i].m_RecvType == DPT_DataTable && pTable->m_pProps[i].m_pDataTable)
      RegisterRecvTable_R(pTable->m_pProps[i].m_pDataTable, depth + 1);
  }
  return true;
}

} // namespace

ClientSendTable::~ClientSendTable() {
  for (int i = 0; i < m_SendTable.m_nProps; ++i) {
    SendProp &prop = m_SendTable.m_pProps[i];
    delete[] prop.m_pVarName;
    delete[] prop.m_pExcludeDTName;
    delete[] prop.m_pParentArrayPropName;
  }
  for (char *pName : m_SubTableNames)
    delete[] pName;
  delete[] m_SendTable.m_pProps;
  delete[] m_SendTable.m_pNetTableName;
}

C_ServerClassInfo::~C_ServerClassInfo() {
  delete[] m_ClassName;
  delete[] m_DatatableName;
}

void CServerClassInfoList::Free() {
  delete[] m_pServerClasses;
  m_pServerClasses = nullptr;
  m_nServerClasses = 0;
}

bool CServerClassInfoList::Allocate(int count) {
  Free();
  if (count < 0)
    return false;
  m_pServerClasses = new C_ServerClassInfo[count > 0 ? count : 1];
  m_nServerClasses = count;
  return true;
}

RecvTable *FindRecvTable(const char *pName) {
  for (RecvTable *pTable : g_RecvTables) {
    if (pTable->GetName() && pName && Q_stricmp(pTable->GetName(), pName) == 0)
      return pTable;
  }
  return nullptr;
}

// --- Server side

bool SendTable_WriteInfos(SendTable *pTable, bf_write *pOut) {
  pOut->WriteString(pTable->GetName());
  pOut->WriteUBitLong(uint32(pTable->m_nProps), PROPINFOBITS_NUMPROPS);
  for (int i = 0; i < pTable->m_nProps; ++i) {
    const SendProp *pProp = &pTable->m_pProps[i];
    pOut->WriteUBitLong(uint32(pProp->m_Type), PROPINFOBITS_TYPE);
    pOut->WriteString(pProp->m_pVarName ? pProp->m_pVarName : "");
    pOut->WriteUBitLong(uint32(pProp->m_Flags) & ((1u << SPROP_NUMFLAGBITS_NETWORKED) - 1),
                        SPROP_NUMFLAGBITS_NETWORKED);
    pOut->WriteUBitLong(pProp->m_priority, PROPINFOBITS_PRIORITY);
    if (pProp->m_Type == DPT_DataTable) {
      pOut->WriteString(pProp->m_pDataTable ? pProp->m_pDataTable->GetName() : "");
    } else if (pProp->IsExcludeProp()) {
      pOut->WriteString(pProp->m_pExcludeDTName ? pProp->m_pExcludeDTName : "");
    } else if (pProp->m_Type == DPT_Array) {
      pOut->WriteUBitLong(uint32(pProp->m_nElements), PROPINFOBITS_NUMELEMENTS);
    } else {
      pOut->WriteFloat(pProp->m_fLowValue);
      pOut->WriteFloat(pProp->m_fHighValue);
      pOut->WriteUBitLong(uint32(pProp->m_nBits), PROPINFOBITS_NUMBITS);
    }
  }
  return !pOut->IsOverflowed();
}

void DataTable_WriteSendTablesBuffer(ServerClass *pClasses, bf_write *pOut) {
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext)
    ClearWrittenFlags_R(pClass->m_pTable, 0);
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    if (!(pClass->m_pTable->m_Flags & SENDTABLE_WRITTEN))
      WriteTable(pClass->m_pTable, true, pOut);
  }
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext)
    WriteNestedTables_R(pClass->m_pTable, pOut, 0);
  pOut->WriteOneBit(0);
}

void DataTable_WriteClassInfos(ServerClass *pClasses, bf_write *pOut) {
  int count = 0;
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext)
    ++count;
  pOut->WriteShort(count);
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    pOut->WriteShort(pClass->m_ClassID);
    pOut->WriteString(pClass->GetName());
    pOut->WriteString(pClass->m_pTable->GetName());
  }
}

// --- Client side

bool DataTable_ParseSendTable(bf_read *pIn, bool bNeedsDecoder, int version) {
  ClientSendTable *pTable = ReadDescription(pIn, version);
  if (!pTable)
    return false;
  return !bNeedsDecoder || AttachDecoder(pTable);
}

bool DataTable_ParseClientTablesFromBuffer(CServerClassInfoList *pClassInfos, bf_read *pIn, int version) {
  while (pIn->ReadOneBit()) {
    const bool bNeedsDecoder = pIn->ReadOneBit() != 0;
    if (!DataTable_ParseSendTable(pIn, bNeedsDecoder, version)) {
      Host_Error("DataTable_ParseClientTablesFromBuffer failed.\n");
      return false;
    }
  }
  return DataTable_ParseClassInfosFromBuffer(pClassInfos, pIn);
}

bool DataTable_ParseClassInfosFromBuffer(CServerClassInfoList *pClassInfos, bf_read *pIn) {
  const int count = pIn->ReadShort();
  if (!pClassInfos->Allocate(count)) {
    Host_EndGame(true, "CL_ParseClassInfo: can't allocate %d C_ServerClassInfos.\n", count);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const int classID = pIn->ReadShort();
    if (classID < 0 || classID >= count) {
      Host_EndGame(true, "DataTable_ParseClassInfosFromBuffer: invalid class index (%d).\n", classID);
      return false;
    }
    C_ServerClassInfo &info = pClassInfos->m_pServerClasses[classID];
    char name[MAX_NAME_LENGTH];
    pIn->ReadString(name, sizeof(name));
    delete[] info.m_ClassName;
    info.m_ClassName = CopyString(name);
    pIn->ReadString(name, sizeof(name));
    delete[] info.m_DatatableName;
    info.m_DatatableName = CopyString(name);
  }
  return !pIn->IsOverflowed();
}

void DataTable_CreateClientTablesFromServerTables(ServerClass *pServerClasses) {
  if (!pServerClasses)
    Error("DataTable_CreateClientTablesFromServerTables:  No serverGameDLL loaded!");
  CUtlVector<const SendTable *> handled;
  for (ServerClass *pClass = pServerClasses; pClass; pClass = pClass->m_pNext) {
    if (handled.Find(pClass->m_pTable) >= 0)
      continue;
    handled.AddToTail(pClass->m_pTable);
    AttachDecoder(CopyServerTable(pClass->m_pTable));
  }
  // Then every nested table, depth first, without a decoder.
  CUtlVector<const SendTable *> stack;
  for (ServerClass *pClass = pServerClasses; pClass; pClass = pClass->m_pNext) {
    stack.AddToTail(pClass->m_pTable);
    while (stack.Count()) {
      const SendTable *pTable = stack.Tail();
      stack.Remove(stack.Count() - 1);
      if (handled.Find(pTable) < 0) {
        handled.AddToTail(pTable);
        CopyServerTable(pTable);
      }
      for (int i = pTable->m_nProps - 1; i >= 0; --i) {
        const SendProp &prop = pTable->m_pProps[i];
        if (prop.m_Type == DPT_DataTable && prop.m_pDataTable && handled.Find(prop.m_pDataTable) < 0)
          stack.AddToTail(prop.m_pDataTable);
      }
    }
  }
}

void DataTable_CreateClientClassInfosFromServerClasses(CServerClassInfoList *pClassInfos,
                                                       ServerClass *pServerClasses) {
  if (!pServerClasses)
    Error("DataTable_CreateClientClassInfosFromServerClasses:  No serverGameDLL loaded!");
  int count = 0;
  for (ServerClass *pClass = pServerClasses; pClass; pClass = pClass->m_pNext)
    ++count;
  pClassInfos->Allocate(count);
  int classID = 0;
  for (ServerClass *pClass = pServerClasses; pClass; pClass = pClass->m_pNext, ++classID) {
    pClass->m_ClassID = classID;
    pClassInfos->m_pServerClasses[classID].m_ClassName = CopyString(pClass->GetName());
    pClassInfos->m_pServerClasses[classID].m_DatatableName = CopyString(pClass->m_pTable->GetName());
  }
}

bool CreateDecoders() {
  ClientDTI_Start();
  if (!SetupClientSendTableHierarchy())
    return false;
  bool bOk = true;
  for (CRecvTableDecoder *pDecoder : g_Decoders) {
    ClientSendTable *pTable = pDecoder->m_pClientSendTable;
    if (!pTable)
      return false;
    if (!pDecoder->m_Precalc.SetupFlatPropertyArray(&pTable->m_SendTable, false))
      return false;
    PropPairs pairs;
    if (!MatchRecvPropsToSendProps(pairs, pTable->GetName(), &pTable->m_SendTable, pDecoder->m_pTable)) {
      bOk = false;
      continue;
    }
    const CSendTablePrecalc &precalc = pDecoder->m_Precalc;
    pDecoder->m_Props.SetCount(precalc.GetNumProps());
    for (int i = 0; i < precalc.GetNumProps(); ++i)
      pDecoder->m_Props[i] = PairOf(pairs, precalc.GetProp(i));
    pDecoder->m_DatatableProps.SetCount(precalc.GetNumDatatableProps());
    for (int i = 0; i < precalc.GetNumDatatableProps(); ++i)
      pDecoder->m_DatatableProps[i] = PairOf(pairs, precalc.GetDatatableProp(i));
    ClientDTI_HookTable(pDecoder);
  }
  return bOk;
}

bool RecvTable_Init(RecvTable **pTables, int nTables) {
  for (int i = 0; i < nTables; ++i)
    RegisterRecvTable_R(pTables[i], 0);
  return true;
}

void RecvTable_Term(bool bFreeList) {
  ClientDTI_Stop();
  // Without bFreeList the tables stay registered (and so flagged as listed).
  for (RecvTable *pTable : g_RecvTables)
    UnregisterRecvTable_R(pTable, !bFreeList, 0);
  if (bFreeList)
    g_RecvTables.Purge();
  for (CRecvTableDecoder *pDecoder : g_Decoders) {
    if (pDecoder->m_pClientSendTable)
      pDecoder->m_pClientSendTable->m_SendTable.m_pPrecalc = nullptr;
    delete pDecoder;
  }
  g_Decoders.Purge();
  for (ClientSendTable *pTable : g_ClientSendTables)
    delete pTable;
  g_ClientSendTables.Purge();
}
