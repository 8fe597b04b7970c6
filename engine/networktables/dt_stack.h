// The sub-structure bases of one entity's flattened table: for every node
// of the send tree, where its properties are read (server) or written
// (client), found by running the data-table proxies from the root. Built on
// the caller's stack per entity; safe on several threads at once.
#pragma once

#include "dt.h"
#include "dt_recv_eng.h"

// The sub-structure base of every node for one entity on the server.
class CServerDatatableStack {
public:
  // bLocalTransfer: a sub-table that its proxy withholds from client 0
  // (the local player) gets no base, so the local backdoor skips it.
  CServerDatatableStack(const CSendTablePrecalc *pPrecalc, CUtlVector<ProxyRecipients> *pRecipients,
                        int objectID, bool bLocalTransfer = false)
      : m_pPrecalc(pPrecalc), m_pRecipients(pRecipients), m_ObjectID(objectID),
        m_bLocalTransfer(bLocalTransfer) {}

  void Walk(const CSendTreeNode *pNode, const unsigned char *pBase) {
    m_pBases[pNode->m_RecursiveProxyIndex] = pBase;
    for (const CSendTreeNode *pChild : pNode->m_Children) {
      const unsigned char *pChildBase = nullptr;
      if (pBase) {
        const SendProp *pProp = m_pPrecalc->GetDatatableProp(pChild->m_iDatatableProp);
        ProxyRecipients scratch;
        ProxyRecipients *pMask = &scratch;
        if (m_pRecipients && pChild->m_DataTableProxyIndex != DATATABLE_PROXY_INDEX_NOPROXY)
          pMask = &(*m_pRecipients)[pChild->m_DataTableProxyIndex];
        pMask->SetAllRecipients();
        pChildBase = static_cast<const unsigned char *>(
            pProp->m_DataTableProxyFn(pProp, pBase, pBase + pProp->GetOffset(), pMask, m_ObjectID));
        if (m_bLocalTransfer && !pMask->IsSet(0))
          pChildBase = nullptr;
      }
      Walk(pChild, pChildBase);
    }
  }
  const unsigned char *Base(int iProp) const { return m_pBases[m_pPrecalc->GetPropNode(iProp)]; }

private:
  const CSendTablePrecalc *m_pPrecalc;
  CUtlVector<ProxyRecipients> *m_pRecipients;
  int m_ObjectID;
  bool m_bLocalTransfer;
  const unsigned char *m_pBases[MAX_PROXY_RESULTS] = {};
};

class CClientDatatableStack {
public:
  CClientDatatableStack(const CRecvTableDecoder *pDecoder, int objectID)
      : m_pDecoder(pDecoder), m_ObjectID(objectID) {}

  void Walk(const CSendTreeNode *pNode, unsigned char *pBase) {
    m_pBases[pNode->m_RecursiveProxyIndex] = pBase;
    for (const CSendTreeNode *pChild : pNode->m_Children) {
      void *pChildBase = nullptr;
      const RecvProp *pProp = m_pDecoder->m_DatatableProps[pChild->m_iDatatableProp];
      if (pBase && pProp && pProp->m_DataTableProxyFn)
        pProp->m_DataTableProxyFn(pProp, &pChildBase, pBase + pProp->GetOffset(), m_ObjectID);
      Walk(pChild, static_cast<unsigned char *>(pChildBase));
    }
  }
  unsigned char *Base(int iProp) const { return m_pBases[m_pDecoder->m_Precalc.GetPropNode(iProp)]; }

private:
  const CRecvTableDecoder *m_pDecoder;
  int m_ObjectID;
  unsigned char *m_pBases[MAX_PROXY_RESULTS] = {};
};
