// Send-table flattening, registration of the server's tables and their CRC.
#include "dt.h"

#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "basis1/strtools.h"
#include "dt_instrumentation.h"

#include <cstdarg>

void DataTable_Warning(const char *pFmt, ...) {
  char text[4096];
  va_list args;
  va_start(args, pFmt);
  Q_vsnprintf(text, sizeof(text), pFmt, args);
  va_end(args);
  Warning("DataTable warning: %s", text);
}

namespace {

// Nesting deeper than this can only come from a table that contains itself.
constexpr int MAX_TABLE_DEPTH = 256;
constexpr int MAX_BUILD_NODES = 255;

CUtlVector<SendTable *> g_SendTables;
uint32 g_SendTableCRC = 0;

// A broken table: fatal for the server's own tables, a warning and a failed
// result for tables rebuilt from a description.
bool Fail(bool bFatal, const char *pFmt, ...) FMTFUNC(2, 3);
bool Fail(bool bFatal, const char *pFmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFmt);
  Q_vsnprintf(text, sizeof(text), pFmt, args);
  va_end(args);
  if (bFatal)
    Error("%s", text);
  DataTable_Warning("%s\n", text);
  return false;
}

const char *NameOf(const char *p) { return p ? p : ""; }

struct ExcludedProp {
  const char *m_pTableName;
  const char *m_pPropName;
};

bool SetupArrayProps_R(SendTable *pTable, bool bFatal, int depth) {
  if (pTable->m_Flags & SENDTABLE_ARRAYS_SETUP)
    return true;
  if (depth > MAX_TABLE_DEPTH)
    return Fail(bFatal, "SetupArrayProps_R: tables nested too deeply in '%s'.", NameOf(pTable->GetName()));
  pTable->m_Flags |= SENDTABLE_ARRAYS_SETUP;
  for (int i = 0; i < pTable->m_nProps; ++i) {
    SendProp *pProp = &pTable->m_pProps[i];
    if (pProp->m_Type == DPT_Array) {
      if (i == 0)
        return Fail(bFatal, "SetupArrayProps_R: array prop '%s' is at index zero.",
                    NameOf(pProp->m_pVarName));
      SendProp *pTemplate = &pTable->m_pProps[i - 1];
      pTemplate->m_Flags |= SPROP_ARRAY_ELEMENT;
      pProp->m_pArrayProp = pTemplate;
    } else if (pProp->m_Type == DPT_DataTable && pProp->m_pDataTable) {
      if (!SetupArrayProps_R(pProp->m_pDataTable, bFatal, depth + 1))
        return false;
    }
  }
  return true;
}

bool GetPropsExcluded(const SendTable *pTable, CUtlVector<ExcludedProp> &excluded, bool bFatal, int depth) {
  if (depth > MAX_TABLE_DEPTH)
    return Fail(bFatal, "SendTable_GetPropsExcluded: tables nested too deeply in '%s'.",
                NameOf(pTable->GetName()));
  for (int i = 0; i < pTable->m_nProps; ++i) {
    const SendProp *pProp = &pTable->m_pProps[i];
    if (pProp->IsExcludeProp()) {
      if (!pProp->m_pExcludeDTName)
        return Fail(bFatal, "Found an exclude prop missing a name.");
      if (excluded.Count() >= MAX_EXCLUDE_PROPS)
        return Fail(bFatal, "SendTable_GetPropsExcluded: Overflowed max exclude props with %s.",
                    pProp->m_pExcludeDTName);
      excluded.AddToTail({pProp->m_pExcludeDTName, pProp->m_pVarName});
    }
    if (pProp->m_pDataTable && !GetPropsExcluded(pProp->m_pDataTable, excluded, bFatal, depth + 1))
      return false;
  }
  return true;
}

bool IsPropExcluded(const SendTable *pTable, const SendProp *pProp,
                    const CUtlVector<ExcludedProp> &excluded) {
  for (const ExcludedProp &e : excluded) {
    if (pTable->GetName() && pProp->m_pVarName && Q_stricmp(e.m_pTableName, pTable->GetName()) == 0 &&
        e.m_pPropName && Q_stricmp(e.m_pPropName, pProp->m_pVarName) == 0)
      return true;
  }
  return false;
}

class CHierarchyBuilder {
public:
  CHierarchyBuilder(CSendTablePrecalc *pPrecalc, bool bFatal) : m_pPrecalc(pPrecalc), m_bFatal(bFatal) {}

  bool Build(CSendTreeNode *pNode, const SendTable *pTable, int depth) {
    pNode->m_pTable = pTable;
    pNode->m_iFirstRecursiveProp = uint16(m_Flat.Count());
    if (m_nNodes >= MAX_BUILD_NODES)
      return Fail(m_bFatal, "Exceeded max number of datatable proxies in SendTable_BuildHierarchy()");
    const uint8 nodeNumber = uint8(m_nNodes++);

    CUtlVector<const SendProp *> local;
    if (!Gather(pNode, pTable, local, depth))
      return false;
    if (m_Flat.Count() + local.Count() > MAX_DATATABLE_PROPS - 2)
      return Fail(m_bFatal, "SendTable_BuildHierarchy: overflowed prop buffer.");
    for (const SendProp *pProp : local) {
      m_Flat.AddToTail(pProp);
      m_FlatNodes.AddToTail(nodeNumber);
    }
    pNode->m_nRecursiveProps = uint16(m_Flat.Count() - pNode->m_iFirstRecursiveProp);
    return true;
  }

  CUtlVector<ExcludedProp> m_Excluded;
  CUtlVector<const SendProp *> m_Flat;
  CUtlVector<uint8> m_FlatNodes;
  CUtlVector<const SendProp *> m_DatatableProps;

private:
  bool Gather(CSendTreeNode *pNode, const SendTable *pTable, CUtlVector<const SendProp *> &local, int depth) {
    if (depth > MAX_TABLE_DEPTH)
      return Fail(m_bFatal, "SendTable_BuildHierarchy: tables nested too deeply in '%s'.",
                  NameOf(pTable->GetName()));
    for (int i = 0; i < pTable->m_nProps; ++i) {
      const SendProp *pProp = &pTable->m_pProps[i];
      if (pProp->IsExcludeProp() || pProp->IsInsideArray() || IsPropExcluded(pTable, pProp, m_Excluded))
        continue;
      if (pProp->m_Type != DPT_DataTable) {
        if (local.Count() >= MAX_DATATABLE_PROPS - 1)
          return Fail(m_bFatal, "SendTable_BuildHierarchy: overflowed non-datatable props with '%s'.",
                      NameOf(pProp->m_pVarName));
        local.AddToTail(pProp);
        continue;
      }
      if (!pProp->m_pDataTable)
        return Fail(m_bFatal, "SendTable_BuildHierarchy: missing sub-table for prop '%s'.",
                    NameOf(pProp->m_pVarName));
      if (pProp->m_Flags & SPROP_TABLE_INLINE) {
        if (!Gather(pNode, pProp->m_pDataTable, local, depth + 1))
          return false;
        continue;
      }
      if (m_DatatableProps.Count() >= MAX_DATATABLE_PROPS - 1)
        return Fail(m_bFatal, "Overflowed datatable prop list in SendTable '%s'.", NameOf(pTable->GetName()));
      auto *pChild = new CSendTreeNode;
      pChild->m_iDatatableProp = int16(m_DatatableProps.AddToTail(pProp));
      pNode->m_Children.AddToTail(pChild);
      if (!Build(pChild, pProp->m_pDataTable, depth + 1))
        return false;
    }
    return true;
  }

  CSendTablePrecalc *m_pPrecalc;
  bool m_bFatal;
  int m_nNodes = 0;
};

// The exchange is not order-preserving; clients repeat it exactly.
void SortByPriority(CUtlVector<const SendProp *> &props, CUtlVector<uint8> &nodes) {
  CUtlVector<int> priorities;
  priorities.AddToTail(DT_FREQUENT_PRIORITY);
  for (const SendProp *pProp : props) {
    if (priorities.Find(pProp->m_priority) < 0)
      priorities.AddToTail(pProp->m_priority);
  }
  priorities.Sort([](const int *a, const int *b) { return *a - *b; });

  int start = 0;
  for (int priority : priorities) {
    for (;;) {
      int found = -1;
      for (int i = start; i < props.Count(); ++i) {
        const SendProp *p = props[i];
        if (p->m_priority == priority ||
            (priority == DT_FREQUENT_PRIORITY && (p->m_Flags & SPROP_FREQUENT))) {
          found = i;
          break;
        }
      }
      if (found < 0)
        break;
      std::swap(props[found], props[start]);
      std::swap(nodes[found], nodes[start]);
      ++start;
    }
  }
}

void AssignProxyIndices_R(CSendTreeNode *pNode, const CSendTablePrecalc *pPrecalc, int &count) {
  for (CSendTreeNode *pChild : pNode->m_Children) {
    const SendProp *pProp = pPrecalc->m_DatatableProps[pChild->m_iDatatableProp];
    if (pProp->m_Flags & SPROP_TABLE_ALWAYS_SENT)
      pChild->m_DataTableProxyIndex = DATATABLE_PROXY_INDEX_NOPROXY;
    else
      pChild->m_DataTableProxyIndex = uint16(count++);
    AssignProxyIndices_R(pChild, pPrecalc, count);
  }
}

void NumberNodes_R(CSendTreeNode *pNode, int &number, int depth, int &totalSteps) {
  pNode->m_RecursiveProxyIndex = uint16(number++);
  totalSteps += depth;
  for (CSendTreeNode *pChild : pNode->m_Children)
    NumberNodes_R(pChild, number, depth + 1, totalSteps);
}

void BuildProxyPaths_R(CSendTablePrecalc *pPrecalc, const CSendTreeNode *pNode) {
  const ProxyPath parent = pPrecalc->m_ProxyPaths[pNode->m_RecursiveProxyIndex];
  for (const CSendTreeNode *pChild : pNode->m_Children) {
    ProxyPath &path = pPrecalc->m_ProxyPaths[pChild->m_RecursiveProxyIndex];
    path.m_iFirstStep = uint16(pPrecalc->m_ProxyPathSteps.Count());
    path.m_nSteps = uint16(parent.m_nSteps + 1);
    for (int i = 0; i < parent.m_nSteps; ++i)
      pPrecalc->m_ProxyPathSteps.AddToTail(pPrecalc->m_ProxyPathSteps[parent.m_iFirstStep + i]);
    pPrecalc->m_ProxyPathSteps.AddToTail({uint16(pChild->m_iDatatableProp), pChild->m_RecursiveProxyIndex});
    BuildProxyPaths_R(pPrecalc, pChild);
  }
}

bool CheckTable(SendTable *pTable, bool bFatal) {
  for (int i = 0; i < pTable->m_nProps; ++i) {
    const SendProp *pProp = &pTable->m_pProps[i];
    const char *pName = NameOf(pProp->m_pVarName);
    if (pProp->m_pArrayProp) {
      if (pProp->m_pArrayProp->m_Type == DPT_DataTable)
        return Fail(bFatal, "Invalid property: %s/%s (array of datatables) [on prop %d of %d (%s)].",
                    NameOf(pTable->GetName()), pName, i, pTable->m_nProps,
                    NameOf(pProp->m_pArrayProp->m_pVarName));
    } else if (pProp->m_nElements != 1) {
      return Fail(bFatal, "Prop %s/%s has an invalid element count for a non-array.",
                  NameOf(pTable->GetName()), pName);
    }
    if (pProp->m_nBits == 1 && !(pProp->m_Flags & SPROP_UNSIGNED))
      DataTable_Warning(
          "SendTable prop %s::%s is a 1-bit signed property. Use SPROP_UNSIGNED or the client will "
          "never receive a value.\n",
          NameOf(pTable->GetName()), pName);
  }
  return true;
}

void CRC_Feed(CRC32_t *pCRC, const char *pText) {
  if (pText)
    CRC32_ProcessBuffer(pCRC, pText, int(strlen(pText)));
}
void CRC_Feed32(CRC32_t *pCRC, uint32 value) {
  const uint8 bytes[4] = {uint8(value), uint8(value >> 8), uint8(value >> 16), uint8(value >> 24)};
  CRC32_ProcessBuffer(pCRC, bytes, 4);
}
uint32 FloatBits(float f) {
  uint32 bits;
  memcpy(&bits, &f, 4);
  return bits;
}

uint32 ComputeCRC() {
  CRC32_t crc;
  CRC32_Init(&crc);
  for (const SendTable *pTable : g_SendTables) {
    CRC_Feed(&crc, pTable->GetName());
    CRC_Feed32(&crc, uint32(pTable->m_nProps));
    for (int i = 0; i < pTable->m_nProps; ++i) {
      const SendProp *pProp = &pTable->m_pProps[i];
      CRC_Feed32(&crc, uint32(pProp->m_Type));
      CRC_Feed(&crc, pProp->m_pVarName);
      CRC_Feed32(&crc, uint32(pProp->m_Flags));
      if (pProp->m_Type == DPT_DataTable) {
        CRC_Feed(&crc, pProp->m_pDataTable ? pProp->m_pDataTable->GetName() : nullptr);
      } else if (pProp->IsExcludeProp()) {
        CRC_Feed(&crc, pProp->m_pExcludeDTName);
      } else if (pProp->m_Type == DPT_Array) {
        CRC_Feed32(&crc, uint32(pProp->m_nElements));
      } else {
        CRC_Feed32(&crc, FloatBits(pProp->m_fLowValue));
        CRC_Feed32(&crc, FloatBits(pProp->m_fHighValue));
        CRC_Feed32(&crc, uint32(pProp->m_nBits));
      }
    }
  }
  return CRC32_Final(crc);
}

} // namespace

CSendTreeNode::~CSendTreeNode() { Clear(); }

CSendTablePrecalc::~CSendTablePrecalc() {
  if (m_pSendTable && m_pSendTable->m_pPrecalc == this)
    m_pSendTable->m_pPrecalc = nullptr;
}

bool SendTable_SetupArrayProps(SendTable *pTable, bool bFatal) {
  return SetupArrayProps_R(pTable, bFatal, 0);
}

void CSendTreeNode::Clear() {
  for (CSendTreeNode *pChild : m_Children)
    delete pChild;
  m_Children.Purge();
}

bool CSendTablePrecalc::SetupFlatPropertyArray(SendTable *pTable, bool bFatal) {
  m_Root.Clear();
  m_Props.RemoveAll();
  m_PropProxyIndices.RemoveAll();
  m_DatatableProps.RemoveAll();
  m_ProxyPaths.RemoveAll();
  m_ProxyPathSteps.RemoveAll();
  m_pSendTable = pTable;
  if (!SetupArrayProps_R(pTable, bFatal, 0))
    return false;

  CHierarchyBuilder builder(this, bFatal);
  if (!GetPropsExcluded(pTable, builder.m_Excluded, bFatal, 0))
    return false;
  if (!builder.Build(&m_Root, pTable, 0))
    return false;
  SortByPriority(builder.m_Flat, builder.m_FlatNodes);

  m_Props = builder.m_Flat;
  m_PropProxyIndices = builder.m_FlatNodes;
  m_DatatableProps = builder.m_DatatableProps;

  m_nDataTableProxies = 0;
  AssignProxyIndices_R(&m_Root, this, m_nDataTableProxies);

  int nNodes = 0, nSteps = 0;
  NumberNodes_R(&m_Root, nNodes, 0, nSteps);
  if (nNodes > MAX_PROXY_RESULTS)
    return Fail(bFatal, "Too many proxies for datatable %s.", NameOf(pTable->GetName()));
  m_ProxyPaths.SetCount(nNodes);
  m_ProxyPaths[0] = ProxyPath{};
  m_ProxyPathSteps.RemoveAll();
  m_ProxyPathSteps.EnsureCapacity(nSteps);
  BuildProxyPaths_R(this, &m_Root);

  if (!CheckTable(pTable, bFatal))
    return false;
  for (const SendProp *pProp : m_Props) {
    if (pProp->m_Flags & SPROP_TICK_RELATIVE)
      pTable->m_Flags |= SENDTABLE_HAS_TICK_RELATIVE;
  }
  return true;
}

bool SendTable_Init(SendTable **pTables, int nTables) {
  if (g_SendTables.Count() > 0)
    Error("SendTable_Init: called twice.");
  bool bOk = true;
  for (int i = 0; i < nTables; ++i) {
    SendTable *pTable = pTables[i];
    if (pTable->m_pPrecalc)
      continue;
    auto *pPrecalc = new CSendTablePrecalc;
    pTable->m_pPrecalc = pPrecalc;
    bOk &= pPrecalc->SetupFlatPropertyArray(pTable, true);
  }
  for (int i = 0; i < nTables; ++i)
    g_SendTables.AddToTail(pTables[i]);
  g_SendTableCRC = ComputeCRC();
  if (CommandLine()->FindParm("-dti"))
    DTI_PrintSendTableStats();
  return bOk;
}

void SendTable_Term() {
  for (SendTable *pTable : g_SendTables)
    delete pTable->m_pPrecalc; // clears the table's pointer
  g_SendTables.Purge();
  g_SendTableCRC = 0;
}

uint32 SendTable_GetCRC() { return g_SendTableCRC; }

int SendTable_GetNumFlatProps(const SendTable *pTable) {
  if (!pTable->m_pPrecalc)
    Error("SendTable_GetNumFlatProps: missing pPrecalc.");
  return pTable->m_pPrecalc->GetNumProps();
}

int SendTable_GetNumRegistered() { return g_SendTables.Count(); }
SendTable *SendTable_GetRegistered(int i) { return g_SendTables[i]; }
