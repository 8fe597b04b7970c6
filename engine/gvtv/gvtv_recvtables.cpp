// Receive tables for a relay that has no client library (a dedicated
// relay): made from the server library's send tables so that the relay can
// decode and merge the entity updates it receives.
#include "gvtvclientstate.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "client/cl_dll.h"
#include "client_class.h"
#include "dt_recv.h"
#include "dt_send.h"
#include "host/sys.h"
#include "networktables/dt_recv_eng.h"
#include "server_class.h"

CGVTVRecvTables::~CGVTVRecvTables() {
  if (m_nRecvTables == 0)
    return;
  RecvTable_Term();
  if (ClientDLL_GetEngineClasses() == m_pClasses)
    ClientDLL_SetEngineClasses(nullptr);
  for (ClientClass *pClass = m_pClasses; pClass;) {
    ClientClass *pNext = pClass->m_pNext;
    delete pClass;
    pClass = pNext;
  }
  for (int i = 0; i < m_nRecvTables; ++i) {
    delete[] m_RecvTables[i]->m_pProps;
    delete m_RecvTables[i];
  }
}

RecvTable *CGVTVRecvTables::FindTable(const char *pName) const {
  for (int i = 0; i < m_nRecvTables; ++i)
    if (pName && !Q_strcmp(m_RecvTables[i]->GetName(), pName))
      return m_RecvTables[i];
  return nullptr;
}

RecvTable *CGVTVRecvTables::AddRecvTableR(SendTable *pSendTable) {
  if (RecvTable *pFound = FindTable(pSendTable->GetName()))
    return pFound;
  if (m_nRecvTables >= MAX_DATATABLES)
    Sys_Error("AddRecvTableR: overflowed MAX_DATATABLES");

  const int nProps = pSendTable->m_nProps;
  RecvProp *pProps = nProps > 0 ? new RecvProp[size_t(nProps)] : nullptr;
  auto *pTable = new RecvTable(pProps, nProps, pSendTable->GetName());
  // Listed before the sub-tables, so that a table reached twice is found.
  m_RecvTables[m_nRecvTables++] = pTable;
  for (int i = 0; i < nProps; ++i) {
    const SendProp &send = pSendTable->m_pProps[i];
    RecvProp &recv = pProps[i];
    if (send.IsExcludeProp()) {
      recv.m_pVarName = "IsExcludedProp";
    } else if (send.IsInsideArray()) {
      recv.m_pVarName = "InsideArrayProp";
      recv.m_bInsideArray = true;
    } else {
      recv.m_pVarName = send.m_pVarName;
    }
    recv.m_RecvType = send.m_Type;
    if (send.m_Type == DPT_Array && i > 0) {
      recv.m_pArrayProp = &pProps[i - 1];
      recv.m_nElements = send.m_nElements;
      recv.m_ElementStride = send.m_ElementStride;
    } else if (send.m_Type == DPT_DataTable && send.m_pDataTable) {
      recv.m_pDataTable = AddRecvTableR(send.m_pDataTable);
    }
  }
  return pTable;
}

void CGVTVRecvTables::Build(ServerClass *pClasses) {
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    if (pClass->m_pTable)
      AddRecvTableR(pClass->m_pTable);
    if (m_nRecvTables > MAX_DATATABLES - 1)
      Sys_Error("AddRecvTableR: overflowed MAX_DATATABLES");
  }
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    if (m_nRecvTables >= MAX_DATATABLES)
      Sys_Error("ClientDLL_InitRecvTableMgr: overflowed MAX_DATATABLES");
    auto *pClientClass = new ClientClass(pClass->GetName(), nullptr, nullptr,
                                         pClass->m_pTable ? FindTable(pClass->m_pTable->GetName()) : nullptr);
    pClientClass->m_pNext = m_pClasses;
    m_pClasses = pClientClass;
  }
  ClientDLL_SetEngineClasses(m_pClasses);
  RecvTable_Init(m_RecvTables, m_nRecvTables);
}
