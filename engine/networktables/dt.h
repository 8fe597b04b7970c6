// Flattened send tables. A class's SendTable is a tree of nested tables,
// arrays and exclusion markers; before anything is encoded the engine turns
// each top-level table into a CSendTablePrecalc: the flat, ordered list of
// the properties actually sent (its indices are what goes on the wire) and a
// small tree of nodes, one per nested table with a proxy of its own, that
// says from which sub-structure each flat property is read. The server and
// every client flatten the same description with this same code.
//
// Main thread for building; once built, a precalculation is read-only and
// may be read by encoders on several threads.
#pragma once

#include "basis0/dbg.h"
#include "basis1/utlmap.h"
#include "basis1/utlvector.h"
#include "dt_send.h"

constexpr int MAX_DATATABLES = 1024;
constexpr int MAX_DATATABLE_PROPS = 4096;
constexpr int MAX_EXCLUDE_PROPS = 512;
constexpr int MAX_PROXY_RESULTS = 64; // nodes of one flattened table
constexpr int PROP_INDEX_END = 4095;  // end marker of a property-index stream
constexpr uint16 DATATABLE_PROXY_INDEX_NOPROXY = 255;
constexpr uint16 DATATABLE_PROXY_INDEX_INVALID = 254;

class CSendTreeNode {
public:
  CSendTreeNode() = default;
  ~CSendTreeNode();
  CSendTreeNode(const CSendTreeNode &) = delete;
  CSendTreeNode &operator=(const CSendTreeNode &) = delete;

  void Clear(); // frees the children
  int GetNumChildren() const { return m_Children.Count(); }
  CSendTreeNode *GetChild(int i) const { return m_Children[i]; }

  CUtlVector<CSendTreeNode *> m_Children; // owned
  int16 m_iDatatableProp = -1;
  const SendTable *m_pTable = nullptr;
  uint16 m_iFirstRecursiveProp = 0;
  uint16 m_nRecursiveProps = 0;
  uint16 m_DataTableProxyIndex = DATATABLE_PROXY_INDEX_INVALID;
  uint16 m_RecursiveProxyIndex = 0; // pre-order node number
};

struct ProxyPath {
  uint16 m_iFirstStep = 0;
  uint16 m_nSteps = 0;
};
struct ProxyPathStep {
  uint16 m_iDatatableProp = 0;
  uint16 m_iProxy = 0;
};

// The local backdoor's copy of one property: its offsets in the client and
// the server sub-structure and its flat index.
struct LocalTransferCopy_t {
  uint16 m_iRecvOffset = 0;
  uint16 m_iSendOffset = 0;
  uint16 m_iProp = 0;
};

// Raw copies (4, 2, 1 and 12 bytes) where both sides use standard proxies;
// the other properties go through the codecs' direct copy.
struct CFastLocalTransferInfo {
  void Purge();
  CUtlVector<LocalTransferCopy_t> m_FastInt32;
  CUtlVector<LocalTransferCopy_t> m_FastInt16;
  CUtlVector<LocalTransferCopy_t> m_FastInt8;
  CUtlVector<LocalTransferCopy_t> m_FastVector;
  CUtlVector<LocalTransferCopy_t> m_OtherProps;
};

// The flat properties stored at one byte offset of an entity: at most two.
struct PropIndicesCollection_t {
  static constexpr uint16 EMPTY = 0xFFFF;
  uint16 m_Indices[2] = {EMPTY, EMPTY};
};

class CSendTablePrecalc {
public:
  CSendTablePrecalc() = default;
  virtual ~CSendTablePrecalc();
  CSendTablePrecalc(const CSendTablePrecalc &) = delete;
  CSendTablePrecalc &operator=(const CSendTablePrecalc &) = delete;

  // Flattens pTable into this object. With bFatal (the server's own tables) a
  // broken table ends the process with its message; without it (tables
  // rebuilt from received descriptions) the message is a warning and the
  // result false, so bad input from a server cannot end the client.
  bool SetupFlatPropertyArray(SendTable *pTable, bool bFatal);

  int GetNumProps() const { return m_Props.Count(); }
  const SendProp *GetProp(int i) const { return m_Props[i]; }
  int GetNumDatatableProps() const { return m_DatatableProps.Count(); }
  const SendProp *GetDatatableProp(int i) const { return m_DatatableProps[i]; }
  int GetNumDataTableProxies() const { return m_nDataTableProxies; }
  int GetNumNodes() const { return m_ProxyPaths.Count(); }
  const CSendTreeNode *GetRootNode() const { return &m_Root; }
  const SendTable *GetSendTable() const { return m_pSendTable; }
  uint8 GetPropNode(int i) const { return m_PropProxyIndices[i]; }

  CUtlVector<ProxyPathStep> m_ProxyPathSteps;
  CUtlVector<ProxyPath> m_ProxyPaths;
  CUtlVector<const SendProp *> m_Props;
  CUtlVector<uint8> m_PropProxyIndices;
  CUtlVector<const SendProp *> m_DatatableProps;
  CSendTreeNode m_Root;
  SendTable *m_pSendTable = nullptr;
  int m_nDataTableProxies = 0;

  // Built by the local backdoor (localnetworkbackdoor.cpp): its copy lists
  // and the map from a changed field's byte offset to its flat properties,
  // which the packer's change-offset check reads too.
  const PropIndicesCollection_t *FindOffsetIndices(uint16 offset) const;
  CFastLocalTransferInfo m_CopyLists;
  CUtlMap<uint16, PropIndicesCollection_t> m_PropOffsetToIndexMap{
      0, 0, [](const uint16 &a, const uint16 &b) { return a < b; }};
};

// Registers the server's top-level tables (class-list order), flattens each
// once and computes their CRC. Fatal when called twice.
bool SendTable_Init(SendTable **pTables, int nTables);
void SendTable_Term();
uint32 SendTable_GetCRC();
int SendTable_GetNumFlatProps(const SendTable *pTable);
int SendTable_GetNumRegistered();
SendTable *SendTable_GetRegistered(int i);

// Marks array element templates (once per table, recursively).
bool SendTable_SetupArrayProps(SendTable *pTable, bool bFatal);

// "DataTable warning: %s", printed whatever "dtwarning" says.
void DataTable_Warning(const char *pFmt, ...) FMTFUNC(1, 2);
