// Property-index streams, encoding an entity, finding and writing changed
// properties, and decoding and merging states on the client.
#include "dt_delta.h"
#include "dt_stack.h"

#include "datatable_cvars.h"
#include "dt.h"
#include "dt_encode.h"
#include "dt_instrumentation.h"
#include "dt_recv_eng.h"

#include <climits>

void Host_Error(const char *fmt, ...) FMTFUNC(1, 2);

namespace {

constexpr int LONG_GAP_SHIFT = 5;
constexpr int NO_INDEX = INT_MAX; // compares above every index

} // namespace

// --- Index streams

CPropIndexWriter::CPropIndexWriter(bf_write *pOut)
    : CPropIndexWriter(pOut, sv_new_delta_bits.GetInt() != 0) {}

CPropIndexWriter::CPropIndexWriter(bf_write *pOut, bool bShortForm) : m_pOut(pOut), m_bShortForm(bShortForm) {
  m_pOut->WriteOneBit(bShortForm);
}

void CPropIndexWriter::WriteLong(uint32 d) {
  const uint32 low = d & 31, high = d >> LONG_GAP_SHIFT;
  if (d <= 31)
    m_pOut->WriteUBitLong(low, 7);
  else if (d <= 127)
    m_pOut->WriteUBitLong(low | (1u << 5) | (high << 7), 9);
  else if (d <= 511)
    m_pOut->WriteUBitLong(low | (2u << 5) | (high << 7), 11);
  else
    m_pOut->WriteUBitLong(low | (3u << 5) | (high << 7), 14);
}

void CPropIndexWriter::WriteIndex(int index) {
  Assert(index > m_iLastProp && index < PROP_INDEX_END);
  const uint32 d = uint32(index - m_iLastProp - 1);
  m_iLastProp = index;
  if (!m_bShortForm) {
    WriteLong(d);
  } else if (d == 0) {
    m_pOut->WriteOneBit(1);
  } else if (d < 8) {
    m_pOut->WriteUBitLong(0x2 | (d << 2), 5); // 0, 1, then d
  } else {
    m_pOut->WriteUBitLong(0, 2);
    WriteLong(d);
  }
}

void CPropIndexWriter::Finish() {
  if (m_bShortForm)
    m_pOut->WriteUBitLong(0, 2);
  WriteLong(PROP_INDEX_END);
}

CPropIndexReader::CPropIndexReader(bf_read *pIn) : m_pIn(pIn) {
  if (m_pIn)
    m_bShortForm = m_pIn->ReadOneBit() != 0;
}

uint32 CPropIndexReader::ReadLong() {
  uint32 d = m_pIn->ReadUBitLong(7);
  static const int s_HighBits[4] = {0, 2, 4, 7};
  const int selector = int(d >> 5);
  d &= 31;
  if (selector)
    d |= m_pIn->ReadUBitLong(s_HighBits[selector]) << LONG_GAP_SHIFT;
  return d;
}

int CPropIndexReader::ReadNextIndex() {
  if (m_bFinished || !m_pIn)
    return -1;
  uint32 d;
  if (!m_bShortForm) {
    d = ReadLong();
  } else if (m_pIn->ReadOneBit()) {
    d = 0;
  } else if (m_pIn->ReadOneBit()) {
    d = m_pIn->ReadUBitLong(3);
  } else {
    d = ReadLong();
  }
  if (d == PROP_INDEX_END || m_pIn->IsOverflowed()) {
    m_bFinished = true;
    return -1;
  }
  m_iLastProp += int(d) + 1;
  if (m_iLastProp >= PROP_INDEX_END) { // only a corrupt stream gets here
    m_pIn->SetOverflowFlag();
    m_bFinished = true;
    return -1;
  }
  return m_iLastProp;
}

namespace {

// Moves one encoded value from pIn to pOut unchanged.
void CopyPropBits(const SendProp *pProp, bf_read *pIn, bf_write *pOut) {
  const int start = pIn->GetNumBitsRead();
  g_PropTypeCodecs[pProp->m_Type].Skip(pProp, pIn);
  const int end = pIn->GetNumBitsRead();
  pIn->Seek(start);
  pOut->WriteBitsFromBuffer(pIn, end - start);
}

int NextOrNone(CPropIndexReader &reader) {
  const int i = reader.ReadNextIndex();
  return i < 0 ? NO_INDEX : i;
}

void SetupDecodeState(PropDecodeState &state, const CRecvTableDecoder *pDecoder, unsigned char *pBase,
                      int iProp) {
  const RecvProp *pRecv = pBase ? pDecoder->GetRecvProp(iProp) : nullptr;
  state.m_RecvProxyData.m_pRecvProp = pRecv;
  state.m_RecvProxyData.m_iElement = 0;
  state.m_pStruct = pBase;
  state.m_pOut = pRecv ? pBase + pRecv->GetOffset() : nullptr;
  state.m_pProp = pDecoder->GetSendProp(iProp);
}

bool SameBits(const void *pA, const void *pB, int nBits) {
  const int nBytes = nBits >> 3;
  if (memcmp(pA, pB, size_t(nBytes)) != 0)
    return false;
  const int rest = nBits & 7;
  if (!rest)
    return true;
  const uint8 mask = uint8((1 << rest) - 1);
  return ((static_cast<const uint8 *>(pA)[nBytes] ^ static_cast<const uint8 *>(pB)[nBytes]) & mask) == 0;
}

int BitsToBytes(int nBits) { return (nBits + 7) >> 3; }

} // namespace

// --- Server side

bool SendTable_Encode(const SendTable *pTable, const void *pStruct, bf_write *pOut, int objectID,
                      CUtlVector<ProxyRecipients> *pRecipients, bool bNonZeroOnly) {
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  if (!pPrecalc)
    Error("SendTable_Encode: Missing m_pPrecalc for SendTable %s.", pTable->GetName());
  if (pRecipients && pRecipients->Count() < pPrecalc->GetNumDataTableProxies())
    Error("SendTable_Encode: pRecipients array too small.");

  CPropIndexWriter writer(pOut);
  CServerDatatableStack stack(pPrecalc, pRecipients, objectID);
  stack.Walk(pPrecalc->GetRootNode(), static_cast<const unsigned char *>(pStruct));

  for (int i = 0; i < pPrecalc->GetNumProps(); ++i) {
    const unsigned char *pBase = stack.Base(i);
    if (!pBase)
      continue;
    const SendProp *pProp = pPrecalc->GetProp(i);
    const PropTypeCodec &codec = g_PropTypeCodecs[pProp->m_Type];
    DVariant value;
    if (bNonZeroOnly && codec.IsZero(pBase, &value, pProp))
      continue;
    writer.WriteIndex(i);
    DVariant fresh;
    if (pProp->m_Type != DPT_Array)
      pProp->m_ProxyFn(pProp, pBase, pBase + pProp->GetOffset(), &fresh, 0, objectID);
    codec.Encode(pBase, &fresh, pProp, pOut, objectID);
  }
  const bool bOverflowed = pOut->IsOverflowed();
  writer.Finish();
  return !bOverflowed;
}

int SendTable_CalcDelta(const SendTable *pTable, const void *pFromState, int nFromBits, const void *pToState,
                        int nToBits, int *pDeltaProps, int nMaxDeltaProps, int objectID) {
  (void)objectID;
  if (pFromState && nFromBits == nToBits && nToBits >= 0 &&
      (pFromState == pToState || SameBits(pFromState, pToState, nToBits)))
    return 0;
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  if (!pPrecalc)
    Error("SendTable_CalcDelta: Missing m_pPrecalc for SendTable %s.", pTable->GetName());
  const int nProps = pPrecalc->GetNumProps();

  bf_read from("CDeltaCalculator->m_bfFromState", pFromState, pFromState ? BitsToBytes(nFromBits) : 0,
               pFromState ? nFromBits : 0);
  bf_read to("CDeltaCalculator->m_bfToState", pToState, BitsToBytes(nToBits), nToBits);
  CPropIndexReader fromIndices(pFromState ? &from : nullptr);
  CPropIndexReader toIndices(&to);
  int iFrom = NextOrNone(fromIndices);

  int count = 0;
  for (int iTo = NextOrNone(toIndices); iTo != NO_INDEX; iTo = NextOrNone(toIndices)) {
    if (iTo >= nProps) {
      to.SetOverflowFlag();
      break;
    }
    const SendProp *pProp = pPrecalc->GetProp(iTo);
    const PropTypeCodec &codec = g_PropTypeCodecs[pProp->m_Type];
    if (!pFromState) {
      if (!codec.IsEncodedZero(pProp, &to)) {
        if (count < nMaxDeltaProps)
          pDeltaProps[count] = iTo;
        ++count;
      }
      continue;
    }
    while (iFrom < iTo) {
      if (iFrom >= nProps) {
        from.SetOverflowFlag();
        iFrom = NO_INDEX;
        break;
      }
      g_PropTypeCodecs[pPrecalc->GetProp(iFrom)->m_Type].Skip(pPrecalc->GetProp(iFrom), &from);
      iFrom = NextOrNone(fromIndices);
    }
    bool bChanged;
    if (iFrom == iTo) {
      bChanged = codec.CompareEncoded(pProp, &from, &to) != 0;
      iFrom = NextOrNone(fromIndices);
    } else {
      codec.Skip(pProp, &to);
      bChanged = true;
    }
    if (bChanged && count < nMaxDeltaProps)
      pDeltaProps[count++] = iTo;
    if (from.IsOverflowed() || to.IsOverflowed())
      break;
  }

  if (count > nMaxDeltaProps)
    Error("SendTable_CalcDelta: overflowed props %d max %d on datatable '%s'.", count, nMaxDeltaProps,
          pTable->GetName());
  if (from.IsOverflowed())
    Error("SendTable_CalcDelta: m_bfFromState overflowed %d max %d on datatable '%s'.", count, nMaxDeltaProps,
          pTable->GetName());
  if (to.IsOverflowed())
    Error("SendTable_CalcDelta: m_bfToState overflowed %d max %d on datatable '%s'.", count, nMaxDeltaProps,
          pTable->GetName());
  return count;
}

void SendTable_WritePropList(const SendTable *pTable, const void *pState, int nBits, bf_write *pOut,
                             int objectID, const int *pCheckProps, int nCheckProps) {
  (void)objectID;
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  CPropIndexWriter writer(pOut);
  if (nCheckProps > 0) {
    bf_read in("SendTable_WritePropList->inputBuffer", pState, BitsToBytes(nBits), nBits);
    CPropIndexReader indices(&in);
    const int nProps = pPrecalc->GetNumProps();
    int iState = NextOrNone(indices);
    for (int k = 0; k < nCheckProps && iState != NO_INDEX; ++k) {
      const int wanted = pCheckProps[k];
      while (iState < wanted) {
        if (iState >= nProps)
          Error("SendTable_WritePropList: bad property index %d in '%s'.", iState, pTable->GetName());
        g_PropTypeCodecs[pPrecalc->GetProp(iState)->m_Type].Skip(pPrecalc->GetProp(iState), &in);
        iState = NextOrNone(indices);
      }
      if (iState == wanted && iState < nProps) {
        writer.WriteIndex(wanted);
        CopyPropBits(pPrecalc->GetProp(wanted), &in, pOut);
        iState = NextOrNone(indices);
      }
    }
  }
  writer.Finish();
}

int SendTable_WriteDelta(const SendTable *pTable, const void *pFromState, int nFromBits, const void *pToState,
                         int nToBits, int objectID, bf_write *pOut) {
  int deltaProps[MAX_DATATABLE_PROPS];
  const int count = SendTable_CalcDelta(pTable, pFromState, nFromBits, pToState, nToBits, deltaProps,
                                        MAX_DATATABLE_PROPS, objectID);
  SendTable_WritePropList(pTable, pToState, nToBits, pOut, objectID, deltaProps, count);
  return count;
}

namespace {

constexpr int MAX_NEW_PROXY_PROPS = MAX_DATATABLE_PROPS + 1;

// A constructor rather than aggregate initialisation: the vector's default
// constructor is explicit, which clang refuses in an aggregate's omitted member.
struct CullState {
  CullState(int iClient, const ProxyRecipients *pOld, int nOld, const ProxyRecipients *pNew, int nNew)
      : m_iClient(iClient), m_pOld(pOld), m_nOld(nOld), m_pNew(pNew), m_nNew(nNew) {}
  int m_iClient;
  const ProxyRecipients *m_pOld;
  int m_nOld;
  const ProxyRecipients *m_pNew;
  int m_nNew;
  bool m_bLive[MAX_PROXY_RESULTS] = {};
  CUtlVector<int> m_NewProxyProps;
};

void CullWalk_R(CullState &state, const CSendTreeNode *pNode, bool bLive) {
  state.m_bLive[pNode->m_RecursiveProxyIndex] = bLive;
  for (const CSendTreeNode *pChild : pNode->m_Children) {
    bool bChildLive = bLive;
    const int index = pChild->m_DataTableProxyIndex;
    if (bLive && index != DATATABLE_PROXY_INDEX_NOPROXY) {
      const bool bNow = index < state.m_nNew && state.m_pNew[index].IsSet(state.m_iClient);
      bChildLive = bNow;
      if (state.m_pOld && index < state.m_nOld && state.m_pOld[index].IsSet(state.m_iClient) != bNow) {
        if (bNow) {
          for (int i = 0; i < pChild->m_nRecursiveProps; ++i) {
            if (state.m_NewProxyProps.Count() >= MAX_NEW_PROXY_PROPS)
              Error("CPropCullStack::CallPropProxy - overflowed m_nNewProxyProps");
            state.m_NewProxyProps.AddToTail(pChild->m_iFirstRecursiveProp + i);
          }
        }
        bChildLive = false;
      }
    }
    CullWalk_R(state, pChild, bChildLive);
  }
}

void AddCulledProp(int *pOut, int &nOut, int nMax, int iProp) {
  if (nOut >= nMax)
    Error("CPropCullStack::AddProp - m_pOutProps overflowed");
  pOut[nOut++] = iProp;
}

} // namespace

int CullPropsFromProxies(const SendTable *pTable, const int *pStartProps, int nStartProps, int iClient,
                         const ProxyRecipients *pOldStateProxies, int nOldStateProxies,
                         const ProxyRecipients *pNewStateProxies, int nNewStateProxies, int *pOutProps,
                         int nMaxOutProps) {
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  CullState state(iClient, pOldStateProxies, nOldStateProxies, pNewStateProxies, nNewStateProxies);
  CullWalk_R(state, pPrecalc->GetRootNode(), true);
  // Ranges of nested sub-tables may overlap or come out of order; the output
  // must ascend.
  state.m_NewProxyProps.Sort([](const int *a, const int *b) { return *a - *b; });

  int nOut = 0, next = 0;
  const int nNew = state.m_NewProxyProps.Count();
  auto emitSwitchedOnBelow = [&](int limit) {
    for (; next < nNew && state.m_NewProxyProps[next] < limit; ++next) {
      if (nOut == 0 || pOutProps[nOut - 1] < state.m_NewProxyProps[next])
        AddCulledProp(pOutProps, nOut, nMaxOutProps, state.m_NewProxyProps[next]);
    }
  };
  for (int k = 0; k < nStartProps; ++k) {
    const int p = pStartProps[k];
    emitSwitchedOnBelow(p);
    if (!state.m_bLive[pPrecalc->GetPropNode(p)])
      continue;
    if (nOut == 0 || pOutProps[nOut - 1] < p)
      AddCulledProp(pOutProps, nOut, nMaxOutProps, p);
    while (next < nNew && state.m_NewProxyProps[next] == p)
      ++next;
  }
  emitSwitchedOnBelow(INT_MAX);
  if (nOut > nMaxOutProps)
    Error("CullPropsFromProxies: overflow in '%s'.", pTable->GetName());
  return nOut;
}

// --- Client side

bool RecvTable_Decode(RecvTable *pTable, void *pStruct, bf_read *pIn, int objectID) {
  const CRecvTableDecoder *pDecoder = pTable->m_pDecoder;
  if (!pDecoder)
    Error("RecvTable_Decode: table '%s' missing a decoder.", pTable->GetName());
  CClientDatatableStack stack(pDecoder, objectID);
  stack.Walk(pDecoder->m_Precalc.GetRootNode(), static_cast<unsigned char *>(pStruct));

  const int nProps = pDecoder->GetNumProps();
  const bool bStats = pDecoder->m_pStats != nullptr;
  PropDecodeState state;
  state.m_pIn = pIn;
  state.m_RecvProxyData.m_ObjectID = objectID;
  int indexStart = pIn->GetNumBitsRead();
  CPropIndexReader indices(pIn);
  for (int i = indices.ReadNextIndex(); i >= 0; i = indices.ReadNextIndex()) {
    if (i >= nProps) {
      pIn->SetOverflowFlag();
      break;
    }
    SetupDecodeState(state, pDecoder, stack.Base(i), i);
    const int valueStart = pIn->GetNumBitsRead();
    g_PropTypeCodecs[state.m_pProp->m_Type].Decode(&state);
    if (pIn->IsOverflowed())
      break;
    if (bStats)
      DTI_RecordDecode(pDecoder, i, pIn->GetNumBitsRead() - valueStart, valueStart - indexStart);
    indexStart = pIn->GetNumBitsRead();
  }
  return !pIn->IsOverflowed();
}

void RecvTable_DecodeZeros(RecvTable *pTable, void *pStruct, int objectID) {
  const CRecvTableDecoder *pDecoder = pTable->m_pDecoder;
  if (!pDecoder)
    Error("RecvTable_DecodeZeros: table '%s' missing a decoder.", pTable->GetName());
  CClientDatatableStack stack(pDecoder, objectID);
  stack.Walk(pDecoder->m_Precalc.GetRootNode(), static_cast<unsigned char *>(pStruct));
  PropDecodeState state;
  state.m_RecvProxyData.m_ObjectID = objectID;
  for (int i = 0; i < pDecoder->GetNumProps(); ++i) {
    SetupDecodeState(state, pDecoder, stack.Base(i), i);
    g_PropTypeCodecs[state.m_pProp->m_Type].DecodeZero(&state);
  }
}

int RecvTable_MergeDeltas(RecvTable *pTable, bf_read *pOldState, bf_read *pNewState, bf_write *pOut,
                          int objectID, int *pChangedProps) {
  (void)objectID;
  if (!pTable || !pNewState || !pOut)
    Error("RecvTable_MergeDeltas: invalid parameters passed.");
  const CRecvTableDecoder *pDecoder = pTable->m_pDecoder;
  if (!pDecoder)
    Error("RecvTable_MergeDeltas: table '%s' is missing its decoder.", pTable->GetName());
  const int nProps = pDecoder->GetNumProps();

  CPropIndexReader oldIndices(pOldState);
  CPropIndexReader newIndices(pNewState);
  CPropIndexWriter writer(pOut);
  int o = NextOrNone(oldIndices);
  int n = NextOrNone(newIndices);
  int count = 0;
  bool bBad = false;
  for (;;) {
    while (o < n && !bBad) {
      bBad = o >= nProps;
      if (!bBad) {
        writer.WriteIndex(o);
        CopyPropBits(pDecoder->GetSendProp(o), pOldState, pOut);
        o = NextOrNone(oldIndices);
      }
    }
    if (n == NO_INDEX || bBad)
      break;
    if (n >= nProps) {
      bBad = true;
      break;
    }
    if (o == n) {
      g_PropTypeCodecs[pDecoder->GetSendProp(o)->m_Type].Skip(pDecoder->GetSendProp(o), pOldState);
      o = NextOrNone(oldIndices);
    }
    writer.WriteIndex(n);
    CopyPropBits(pDecoder->GetSendProp(n), pNewState, pOut);
    if (pChangedProps)
      pChangedProps[count] = n;
    ++count;
    n = NextOrNone(newIndices);
    if ((pOldState && pOldState->IsOverflowed()) || pNewState->IsOverflowed() || pOut->IsOverflowed())
      break;
  }
  // States come from a server: a broken one ends the connection, not the process.
  if (bBad || (pOldState && pOldState->IsOverflowed()) || pNewState->IsOverflowed() || pOut->IsOverflowed()) {
    Host_Error("RecvTable_MergeDeltas: overflowed in RecvTable '%s'.\n", pTable->GetName());
    return -1;
  }
  writer.Finish();
  return count;
}
