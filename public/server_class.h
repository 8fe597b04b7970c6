// The server library's list of networked classes: each ties a class's
// network name to its top-level send table. The list is the library's; the
// engine writes only the class ID and the instance-baseline index.
#pragma once

#include "dt_send.h"

class ServerClass {
public:
  ServerClass(const char *pNetworkName, SendTable *pTable, ServerClass *&pHead)
      : m_pNetworkName(pNetworkName), m_pTable(pTable), m_pNext(pHead) {
    pHead = this;
  }
  ServerClass(const char *pNetworkName, SendTable *pTable) : m_pNetworkName(pNetworkName), m_pTable(pTable) {}

  const char *GetName() const { return m_pNetworkName; }

  const char *m_pNetworkName = nullptr;
  SendTable *m_pTable = nullptr;
  ServerClass *m_pNext = nullptr;
  int32 m_ClassID = 0;
  int32 m_InstanceBaselineIndex = 0xFFFF; // string-table index of the class's baseline
};
