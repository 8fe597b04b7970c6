// The local backdoor's copying: the copy lists and offset map of each send
// table, and the copy of one entity's fields from server to client memory.
#include "networktables/localnetworkbackdoor.h"

#include "client/cl_dll.h"
#include "client/client.h"
#include "console/console.h"
#include "host/sys.h"
#include "net/net_chan.h"
#include "networktables/datatable_cvars.h"
#include "networktables/dt.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_encode.h"
#include "networktables/dt_stack.h"
#include "server/sv_edict.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "client_class.h"
#include "edict.h"
#include "iservergamedll.h"
#include "iservernetworkable.h"
#include "server_class.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr int MAX_MAPPED_PROP_INDICES = 114;

bool IsPassThroughProxy(SendTableProxy fn, const StandardSendProxies *pSendProxies) {
  if (!pSendProxies)
    return false;
  if (fn == pSendProxies->m_DataTableToDataTable)
    return true;
  if (pSendProxies->m_ppNonModifiedPointerProxies) {
    for (const CNonModifiedPointerProxy *p = *pSendProxies->m_ppNonModifiedPointerProxies; p;
         p = p->m_pNext) {
      if (p->m_Fn == fn)
        return true;
    }
  }
  return false;
}

// Node bases relative to the entity, plus 1 so that 0 can mean "not mapped".
void MapNodeBases(const CSendTablePrecalc *pPrecalc, const CSendTreeNode *pNode, int base,
                  const StandardSendProxies *pSendProxies, int *pBases) {
  pBases[pNode->m_RecursiveProxyIndex] = base;
  for (const CSendTreeNode *pChild : pNode->m_Children) {
    const SendProp *pProp = pPrecalc->GetDatatableProp(pChild->m_iDatatableProp);
    const int childBase =
        (base && IsPassThroughProxy(pProp->m_DataTableProxyFn, pSendProxies)) ? base + pProp->GetOffset() : 0;
    MapNodeBases(pPrecalc, pChild, childBase, pSendProxies, pBases);
  }
}

void AddOffset(CSendTablePrecalc *pPrecalc, int offset, int iProp) {
  const uint16 key = uint16(offset);
  auto i = pPrecalc->m_PropOffsetToIndexMap.Find(key);
  if (i == pPrecalc->m_PropOffsetToIndexMap.InvalidIndex())
    i = pPrecalc->m_PropOffsetToIndexMap.Insert(key);
  PropIndicesCollection_t &slots = pPrecalc->m_PropOffsetToIndexMap[i];
  for (uint16 &slot : slots.m_Indices) {
    if (slot == PropIndicesCollection_t::EMPTY) {
      slot = uint16(iProp);
      return;
    }
  }
  Error("Overflowed a PropIndicesCollection_t on %s\n", pPrecalc->GetSendTable()->GetName());
}

void LocalTransfer_BuildOffsetMap(CSendTablePrecalc *pPrecalc, const StandardSendProxies *pSendProxies) {
  pPrecalc->m_PropOffsetToIndexMap.RemoveAll();
  int bases[MAX_PROXY_RESULTS] = {};
  MapNodeBases(pPrecalc, pPrecalc->GetRootNode(), 1, pSendProxies, bases);
  for (int i = 0; i < pPrecalc->GetNumProps(); ++i) {
    const int base = bases[pPrecalc->GetPropNode(i)];
    if (!base)
      continue;
    const SendProp *pProp = pPrecalc->GetProp(i);
    int firstOffset = pProp->GetOffset();
    int stride = 0;
    int nElements = 1;
    if (pProp->m_Type == DPT_Array && pProp->m_pArrayProp) {
      firstOffset = pProp->m_pArrayProp->GetOffset();
      stride = pProp->m_ElementStride;
      nElements = pProp->m_nElements;
    }
    for (int e = 0; e < nElements; ++e) {
      const int offset = base + firstOffset + e * stride - 1;
      AddOffset(pPrecalc, offset, i);
      if (pProp->m_Type == DPT_Vector) {
        if (pProp->m_Flags & SENDPROP_NETWORKVECTORXYZ) {
          AddOffset(pPrecalc, offset + 4, i);
          AddOffset(pPrecalc, offset + 8, i);
        } else if (pProp->m_Flags & SENDPROP_NETWORKVECTORXY_SEPARATEZ) {
          AddOffset(pPrecalc, offset + 8, i);
        }
      } else if (pProp->m_Type == DPT_VectorXY && (pProp->m_Flags & SENDPROP_NETWORKVECTORXYZ)) {
        AddOffset(pPrecalc, offset + 4, i);
      }
    }
  }
}

// Which copy list a property goes to; null for the codec's direct copy.
CUtlVector<LocalTransferCopy_t> *FastList(CFastLocalTransferInfo &lists, const SendProp *pSend,
                                          const RecvProp *pRecv, const StandardSendProxies *s,
                                          const StandardRecvProxies *r) {
  if (!s || !r)
    return nullptr;
  const SendValueProxy send = pSend->m_ProxyFn;
  const RecvValueProxy recv = pRecv->m_ProxyFn;
  switch (pSend->m_Type) {
  case DPT_Int:
    if ((send == s->m_Int32ToInt32 || send == s->m_UInt32ToInt32) && recv == r->m_Int32ToInt32)
      return &lists.m_FastInt32;
    if ((send == s->m_Int16ToInt32 || send == s->m_UInt16ToInt32) && recv == r->m_Int32ToInt16)
      return &lists.m_FastInt16;
    if ((send == s->m_Int8ToInt32 || send == s->m_UInt8ToInt32) && recv == r->m_Int32ToInt8)
      return &lists.m_FastInt8;
    return nullptr;
  case DPT_Float:
    return (send == s->m_FloatToFloat && recv == r->m_FloatToFloat) ? &lists.m_FastInt32 : nullptr;
  case DPT_Vector:
    return (send == s->m_VectorToVector && recv == r->m_VectorToVector) ? &lists.m_FastVector : nullptr;
  default:
    return nullptr;
  }
}

ServerClass *FindServerClass(ServerClass *pServerClasses, const char *pNetworkName) {
  for (ServerClass *p = pServerClasses; p; p = p->m_pNext) {
    if (!Q_stricmp(p->GetName(), pNetworkName))
      return p;
  }
  return nullptr;
}

void RecordCopied(int iEnt) {
  if (dt_ShowPartialChangeEnts.GetInt())
    LocalNetworkBackdoorObject().m_CopiedEntities.AddToTail(iEnt);
}

// The offset-miss warnings already printed, once each for the process.
std::set<std::string> &PrintedOffsetMisses() {
  static std::set<std::string> printed;
  return printed;
}

} // namespace

void CFastLocalTransferInfo::Purge() {
  m_FastInt32.Purge();
  m_FastInt16.Purge();
  m_FastInt8.Purge();
  m_FastVector.Purge();
  m_OtherProps.Purge();
}

const PropIndicesCollection_t *CSendTablePrecalc::FindOffsetIndices(uint16 offset) const {
  const auto i = m_PropOffsetToIndexMap.Find(offset);
  return i == m_PropOffsetToIndexMap.InvalidIndex() ? nullptr : &m_PropOffsetToIndexMap[i];
}

void LocalTransfer_BuildCopyLists(SendTable *pSendTable, RecvTable *pRecvTable,
                                  const StandardSendProxies *pSendProxies,
                                  const StandardRecvProxies *pRecvProxies, int &nFast, int &nSlow) {
  CSendTablePrecalc *pPrecalc = pSendTable->m_pPrecalc;
  const CRecvTableDecoder *pDecoder = pRecvTable->m_pDecoder;
  if (!pPrecalc || !pDecoder)
    return;
  LocalTransfer_BuildOffsetMap(pPrecalc, pSendProxies);
  CFastLocalTransferInfo &lists = pPrecalc->m_CopyLists;
  lists.Purge();
  const int nProps = std::min(pPrecalc->GetNumProps(), pDecoder->GetNumProps());
  for (int i = 0; i < nProps; ++i) {
    const RecvProp *pRecv = pDecoder->GetRecvProp(i);
    if (!pRecv)
      continue;
    const SendProp *pSend = pPrecalc->GetProp(i);
    CUtlVector<LocalTransferCopy_t> *pList = FastList(lists, pSend, pRecv, pSendProxies, pRecvProxies);
    if (pList)
      ++nFast;
    else {
      pList = &lists.m_OtherProps;
      ++nSlow;
    }
    pList->AddToTail(LocalTransferCopy_t{uint16(pRecv->GetOffset()), uint16(pSend->GetOffset()), uint16(i)});
  }
}

void LocalTransfer_InitFastCopy(ServerClass *pServerClasses, const StandardSendProxies *pSendProxies,
                                const StandardRecvProxies *pRecvProxies) {
  CClientState &cl = GetBaseLocalClient();
  int nFast = 0;
  int nSlow = 0;
  for (int i = 0; i < cl.m_ServerClassInfo.m_nServerClasses; ++i) {
    ClientClass *pClientClass = cl.ClientClassOfServerClass(i);
    if (!pClientClass) {
      const char *pName = cl.m_ServerClassInfo.m_pServerClasses[i].m_ClassName;
      Error("InitFastCopy - missing client class %d (Should be equivelent of server class: %s)", i,
            pName ? pName : "");
    }
    ServerClass *pServerClass = FindServerClass(pServerClasses, pClientClass->m_pNetworkName);
    if (!pServerClass)
      Error("InitFastCopy - missing server class %s", pClientClass->m_pNetworkName);
    LocalTransfer_BuildCopyLists(pServerClass->m_pTable, pClientClass->m_pRecvTable, pSendProxies,
                                 pRecvProxies, nFast, nSlow);
  }
  const int percent = nFast * 100 / (nSlow + nFast + 1);
  if (percent <= 45)
    Warning("InitFastCopy: only %d%% fast props. Bug?\n", percent);
}

void InitFastCopy() {
  INetChannel *pChannel = GetBaseLocalClient().m_NetChannel;
  if (!pChannel || !pChannel->IsLoopback())
    return;
  if (!serverGameDLL)
    return;
  // The client library does not offer its standard receive proxies yet, so
  // every property takes the codecs' direct copy.
  LocalTransfer_InitFastCopy(serverGameDLL->GetAllServerClasses(), serverGameDLL->GetStandardSendProxies(),
                             nullptr);
}

int MapPropOffsetsToIndices(const edict_t *pEdict, const CSendTablePrecalc *pPrecalc,
                            const unsigned short *pOffsets, int nOffsets, unsigned short *pOut) {
  int nOut = 0;
  for (int i = 0; i < nOffsets; ++i) {
    const PropIndicesCollection_t *pIndices = pPrecalc->FindOffsetIndices(pOffsets[i]);
    if (!pIndices) {
      if (dt_ShowPartialChangeEnts.GetInt()) {
        const char *pClassName =
            (pEdict && pEdict->m_pNetworkable) ? pEdict->m_pNetworkable->GetClassName() : "";
        char text[512];
        Q_snprintf(text, sizeof(text), "LocalTransfer offset miss - class: %s, DT: %s, offset: %d",
                   pClassName ? pClassName : "", pPrecalc->GetSendTable()->GetName(), pOffsets[i]);
        if (PrintedOffsetMisses().insert(text).second)
          Warning("%s\n", text);
      }
      continue;
    }
    for (uint16 iProp : pIndices->m_Indices) {
      if (iProp == PropIndicesCollection_t::EMPTY || std::find(pOut, pOut + nOut, iProp) != pOut + nOut)
        continue;
      if (nOut >= MAX_MAPPED_PROP_INDICES)
        Error("Overflowed output list in MapPropOffsetsToIndices");
      pOut[nOut++] = iProp;
    }
  }
  return nOut;
}

void LocalTransfer_TransferEntity(const edict_t *pEdict, const SendTable *pSendTable, const void *pSrcEnt,
                                  RecvTable *pRecvTable, void *pDestEnt, bool bNewlyCreated,
                                  bool bJustEnteredPVS, int objectID) {
  CLocalNetworkBackdoor &backdoor = LocalNetworkBackdoorObject();
  ++backdoor.m_nEntityChanges;
  const CSendTablePrecalc *pPrecalc = pSendTable->m_pPrecalc;
  const CRecvTableDecoder *pDecoder = pRecvTable->m_pDecoder;
  if (!pDecoder)
    Error("RecvTable_Decode: table '%s' missing a decoder.", pRecvTable->GetName());
  CUtlVector<ProxyRecipients> recipients;
  recipients.SetCount(pPrecalc->GetNumDataTableProxies());

  CServerDatatableStack serverStack(pPrecalc, &recipients, objectID, true);
  serverStack.Walk(pPrecalc->GetRootNode(), static_cast<const unsigned char *>(pSrcEnt));
  CClientDatatableStack clientStack(pDecoder, objectID);
  clientStack.Walk(pDecoder->m_Precalc.GetRootNode(), static_cast<unsigned char *>(pDestEnt));
  const int nProps = std::min(pPrecalc->GetNumProps(), pDecoder->GetNumProps());

  auto copyDirect = [&](int iProp) {
    const unsigned char *pServerBase = serverStack.Base(iProp);
    unsigned char *pClientBase = clientStack.Base(iProp);
    const RecvProp *pRecv = pDecoder->GetRecvProp(iProp);
    if (pServerBase && pClientBase && pRecv)
      g_PropTypeCodecs[pRecv->m_RecvType].CopyDirect(pPrecalc->GetProp(iProp), pRecv, pServerBase,
                                                     pClientBase, objectID);
  };

  const IChangeInfoAccessor *pAccessor = ChangeInfoOf(pEdict);
  const CSharedEdictChangeInfo *pShared = SV_GetSharedEdictChangeInfo();
  const bool bCurrent = pAccessor->GetChangeInfoSerialNumber() == pShared->m_iSerialNumber &&
                        pAccessor->GetChangeInfo() < MAX_EDICT_CHANGE_INFOS;
  if (!bCurrent || bNewlyCreated || bJustEnteredPVS || !dt_UsePartialChangeEnts.GetInt()) {
    RecordCopied(-objectID);
    const CFastLocalTransferInfo &lists = pPrecalc->m_CopyLists;
    for (const LocalTransferCopy_t &copy : lists.m_OtherProps) {
      if (copy.m_iProp < nProps)
        copyDirect(copy.m_iProp);
    }
    auto rawCopy = [&](const CUtlVector<LocalTransferCopy_t> &list, size_t nBytes) {
      for (const LocalTransferCopy_t &copy : list) {
        const unsigned char *pServerBase = serverStack.Base(copy.m_iProp);
        unsigned char *pClientBase = clientStack.Base(copy.m_iProp);
        if (pServerBase && pClientBase)
          memcpy(pClientBase + copy.m_iRecvOffset, pServerBase + copy.m_iSendOffset, nBytes);
      }
    };
    rawCopy(lists.m_FastInt32, 4);
    rawCopy(lists.m_FastInt16, 2);
    rawCopy(lists.m_FastInt8, 1);
    rawCopy(lists.m_FastVector, 12);
    return;
  }

  const CEdictChangeInfo &info = pShared->m_ChangeInfos[pAccessor->GetChangeInfo()];
  unsigned short indices[MAX_MAPPED_PROP_INDICES];
  const int nIndices =
      MapPropOffsetsToIndices(pEdict, pPrecalc, info.m_ChangeOffsets,
                              std::min<int>(info.m_nChangeOffsets, MAX_CHANGE_OFFSETS), indices);
  if (nIndices == 0)
    return;
  RecordCopied(objectID);
  std::sort(indices, indices + nIndices);
  for (int i = 0; i < nIndices; ++i) {
    ++backdoor.m_nPropChanges;
    if (indices[i] < nProps)
      copyDirect(indices[i]);
  }
}

void LocalNetworkBackdoor_DisplayStats() {
  if (!dt_ShowPartialChangeEnts.GetInt())
    return;
  CLocalNetworkBackdoor &backdoor = LocalNetworkBackdoorObject();
  char partial[512] = {};
  char full[512] = {};
  for (int iEnt : backdoor.m_CopiedEntities) {
    char *pLine = iEnt >= 0 ? partial : full;
    char number[16];
    Q_snprintf(number, sizeof(number), "%s%d", pLine[0] ? ", " : "", iEnt >= 0 ? iEnt : -iEnt);
    Q_strncat(pLine, number, 512, COPY_ALL_CHARACTERS);
  }
  Q_strncat(partial, " - PARTIAL", sizeof(partial), COPY_ALL_CHARACTERS);
  Q_strncat(full, " -    FULL", sizeof(full), COPY_ALL_CHARACTERS);
  Con_NPrintf(15, "----- dt_ShowPartialChangeEnts -----");
  Con_NPrintf(16, "");
  Con_NPrintf(17, "Ent changes: %3d, prop changes: %3d", backdoor.m_nEntityChanges, backdoor.m_nPropChanges);
  Con_NPrintf(18, "");
  Con_NPrintf(19, "%s", partial);
  Con_NPrintf(20, "%s", full);
  backdoor.m_CopiedEntities.RemoveAll();
  backdoor.m_nEntityChanges = 0;
  backdoor.m_nPropChanges = 0;
}
