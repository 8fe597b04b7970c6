// The sorted list of server classes.
#include "serverclass/serverclasslist.h"

#include "basis1/strtools.h"

ServerClass *g_pServerClassHead = nullptr;

void ServerClassList_Insert(ServerClass *&pHead, ServerClass *pClass) {
  pClass->m_InstanceBaselineIndex = 0xFFFF;
  if (!pHead || Q_stricmp(pHead->m_pNetworkName, pClass->m_pNetworkName) > 0) {
    pClass->m_pNext = pHead;
    pHead = pClass;
    return;
  }
  ServerClass *pPrev = pHead;
  while (pPrev->m_pNext && Q_stricmp(pPrev->m_pNext->m_pNetworkName, pClass->m_pNetworkName) <= 0)
    pPrev = pPrev->m_pNext;
  pClass->m_pNext = pPrev->m_pNext;
  pPrev->m_pNext = pClass;
}
