// Class information exchange. The server describes each send table and lists
// its classes; the client rebuilds a copy of every send table from those
// descriptions (or straight from the server library's tables when both run
// in one process), flattens it with the server's code and matches each
// property to the receive property of the same name (ignoring case) in the
// client library's tables, giving one decoder per class table.
//
// Table description (one per table, LSB-first bits):
//   network name (string), property count (10 bits), then per property:
//   type (5 bits), variable name (string), flags (19 bits; 11 in demo
//   protocol 2), priority (8 bits), then for DPT_DataTable the sub-table's
//   name (string), for an exclusion marker its table name (string), for
//   DPT_Array the element count (10 bits), else low and high (the floats'
//   32 raw bits each) and the bit count (7 bits).
// Data-table block: per table bit 1, a needs-decoder bit and its
//   description; bit 0; then the class count (16 bits) and per class its ID
//   (16 bits), network name and table name (strings). Counts and IDs are
//   read as signed 16-bit numbers.
//
// Everything a server sends is checked before use: a description the engine
// could not flatten or decode safely fails its parse with a warning.
// Main thread only.
#pragma once

#include "basis1/bitbuf.h"
#include "basis1/utlvector.h"
#include "dt.h"
#include "dt_recv.h"

class ClientClass;
class ServerClass;
struct ClientTableStats;

constexpr int DATATABLE_PROTOCOL_VERSION_2 = 2; // flags in 11 bits

// A send table rebuilt on the client; its properties are owned copies.
class ClientSendTable {
public:
  ClientSendTable() = default;
  ~ClientSendTable();
  ClientSendTable(const ClientSendTable &) = delete;
  ClientSendTable &operator=(const ClientSendTable &) = delete;

  const char *GetName() const { return m_SendTable.GetName(); }

  SendTable m_SendTable;
  CUtlVector<char *> m_SubTableNames; // per property; the DPT_DataTable sub-table's name
};

class CRecvTableDecoder {
public:
  const char *GetName() const { return m_pTable ? m_pTable->GetName() : ""; }
  int GetNumProps() const { return m_Precalc.GetNumProps(); }
  const SendProp *GetSendProp(int i) const { return m_Precalc.GetProp(i); }
  const RecvProp *GetRecvProp(int i) const { return m_Props[i]; }

  RecvTable *m_pTable = nullptr;
  ClientSendTable *m_pClientSendTable = nullptr;
  CSendTablePrecalc m_Precalc;
  CUtlVector<const RecvProp *> m_Props;          // parallel to the flat properties
  CUtlVector<const RecvProp *> m_DatatableProps; // parallel to the data-table properties
  ClientTableStats *m_pStats = nullptr;
};

// The client state's record of one server class.
struct C_ServerClassInfo {
  ~C_ServerClassInfo();
  ClientClass *m_pClientClass = nullptr; // linked by the client state
  char *m_ClassName = nullptr;
  char *m_DatatableName = nullptr;
  // The class's entry in the "instancebaseline" table; 65535 until looked up.
  unsigned short m_InstanceBaselineIndex = 65535;
};

// The client state's table of server classes, which this code refills.
struct CServerClassInfoList {
  ~CServerClassInfoList() { Free(); }
  void Free();
  bool Allocate(int count);
  C_ServerClassInfo *m_pServerClasses = nullptr;
  int m_nServerClasses = 0;
};

// Server side.
bool SendTable_WriteInfos(SendTable *pTable, bf_write *pOut);
void DataTable_WriteSendTablesBuffer(ServerClass *pClasses, bf_write *pOut);
void DataTable_WriteClassInfos(ServerClass *pClasses, bf_write *pOut);

// Client side.
bool DataTable_ParseSendTable(bf_read *pIn, bool bNeedsDecoder, int version);
bool DataTable_ParseClientTablesFromBuffer(CServerClassInfoList *pClassInfos, bf_read *pIn, int version);
bool DataTable_ParseClassInfosFromBuffer(CServerClassInfoList *pClassInfos, bf_read *pIn);
// The local shortcut over the server library's classes (null: fatal).
void DataTable_CreateClientTablesFromServerTables(ServerClass *pServerClasses);
void DataTable_CreateClientClassInfosFromServerClasses(CServerClassInfoList *pClassInfos,
                                                       ServerClass *pServerClasses);
bool CreateDecoders();
bool RecvTable_Init(RecvTable **pTables, int nTables);
void RecvTable_Term(bool bFreeList = true);

// The registered receive table of that name (ignoring case), or null.
RecvTable *FindRecvTable(const char *pName);
