// Packing the entities of one snapshot: which entities some client receives,
// encoding each of those that changed, and the change ticks of its
// properties.
#include "server/sv_packedentities.h"

#include "client/clientframe.h"
#include "host/host.h"
#include "networktables/dt.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_encode.h"
#include "networktables/packed_entity.h"
#include "server/changeframelist.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_cvars.h"
#include "server/sv_edict.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "edict.h"
#include "iservernetworkable.h"
#include "iserverunknown.h"
#include "server_class.h"

namespace {

constexpr int PACK_ENTITY_BUFFER_BYTES = 16384;
// Property flag: the value is encoded against the tick count, so it may
// differ without the entity reporting a change.
constexpr int SPROP_ENCODED_AGAINST_TICKCOUNT_FLAG = 0x80000;

struct PackWork_t {
  int nIdx;
  edict_t *pEdict;
  CFrameSnapshot *pSnapshot;
};

// Packed or not, an entity that was considered starts afresh: its change
// flags and change offsets are spent.
void ClearPackedEdict(edict_t *edict) {
  edict->m_fStateFlags &= ~(FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
  ChangeInfoOf(edict)->SetChangeInfoSerialNumber(0);
}

const void *EntityBase(edict_t *edict) {
  return edict->m_pUnk ? static_cast<const void *>(edict->m_pUnk->GetBaseEntity()) : nullptr;
}

void ReportUnreportedChanges(int edictIdx, edict_t *edict, const SendTable *pTable, const int *pDeltaProps,
                             int nDeltaProps) {
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  const char *pClassName = edict->m_pNetworkable ? edict->m_pNetworkable->GetClassName() : "";
  for (int i = 0; i < nDeltaProps; ++i) {
    const SendProp *pProp = pPrecalc->GetProp(pDeltaProps[i]);
    if (pProp->m_Flags & SPROP_ENCODED_AGAINST_TICKCOUNT_FLAG)
      continue;
    Msg("Entity %d (class '%s') reported ENTITY_CHANGE_NONE but '%s' changed.\n", edictIdx,
        pClassName ? pClassName : "", pProp->m_pVarName);
  }
}

} // namespace

void SV_PackEntity(int edictIdx, edict_t *edict, ServerClass *pServerClass, CFrameSnapshot *pSnapshot) {
  Assert(edictIdx >= 0 && edictIdx < pSnapshot->m_nSlots);
  const int iSerialNum = pSnapshot->m_pSlots[edictIdx].m_iSerial;
  const bool bChanged = (edict->m_fStateFlags & FL_EDICT_CHANGED) != 0;
  const bool bManualMode = sv_debugmanualmode.GetInt() != 0;

  // In manual mode the entity is packed anyway, so that an unreported change
  // shows; the slot must then stay free for the new packed entity.
  if (!bChanged && !bManualMode &&
      framesnapshotmanager.ReusePreviousPacket(pSnapshot, edictIdx, iSerialNum)) {
    ClearPackedEdict(edict);
    return;
  }

  alignas(4) unsigned char packedData[PACK_ENTITY_BUFFER_BYTES];
  bf_write writeBuf("SV_PackEntity->writeBuf", packedData, sizeof(packedData));
  const SendTable *pSendTable = pServerClass->m_pTable;
  CUtlVector<ProxyRecipients> recipients;
  if (!SendTable_Encode(pSendTable, EntityBase(edict), &writeBuf, edictIdx, &recipients, false))
    Host_Error("SV_PackEntity: SendTable_Encode returned false (ent %d).\n", edictIdx);

  // The writer leaves whatever the buffer held in the last byte's unused
  // bits; clear them so that equal states are equal bytes, whichever thread
  // packed them.
  const int nBits = writeBuf.GetNumBitsWritten();
  if (nBits & 7)
    packedData[nBits >> 3] &= (unsigned char)((1u << (nBits & 7)) - 1);

  SV_EnsureInstanceBaseline(pServerClass, edictIdx, packedData, writeBuf.GetNumBytesWritten());

  const int nFlatProps = SendTable_GetNumFlatProps(pSendTable);
  IChangeFrameList *pChangeFrame = nullptr;

  PackedEntity *pPrevFrame = framesnapshotmanager.FindPreviousPacket(edictIdx, iSerialNum);
  if (pPrevFrame) {
    int deltaProps[MAX_DATATABLE_PROPS];
    const int nChanges =
        SendTable_CalcDelta(pSendTable, pPrevFrame->GetData(), pPrevFrame->GetNumBits(), packedData,
                            writeBuf.GetNumBitsWritten(), deltaProps, MAX_DATATABLE_PROPS, edictIdx);
    if (sv_validate_edict_change_infos.GetInt())
      SV_ValidateChangeInfos(pSendTable, edict, deltaProps, nChanges);

    if (nChanges == 0 && pPrevFrame->CompareRecipients(recipients) &&
        framesnapshotmanager.ReusePreviousPacket(pSnapshot, edictIdx, iSerialNum)) {
      ClearPackedEdict(edict);
      return;
    }
    if (nChanges > 0 && !bChanged)
      ReportUnreportedChanges(edictIdx, edict, pSendTable, deltaProps, nChanges);

    // The relay keeps sending from the previous state, so it keeps a list
    // of its own; otherwise the history moves on with the new state.
    if (framesnapshotmanager.IsRelayActive()) {
      IChangeFrameList *pPrevList = pPrevFrame->GetChangeFrameList();
      pChangeFrame = pPrevList ? pPrevList->CloneList() : nullptr;
    } else {
      pChangeFrame = pPrevFrame->SnagChangeFrameList();
    }
    if (!pChangeFrame)
      Error("SV_PackEntity: SnagChangeFrameList returned null");
    if (pChangeFrame->GetPropCount() != nFlatProps)
      Error("SV_PackEntity: SnagChangeFrameList mismatched number of props[%d vs %d]", nFlatProps,
            pChangeFrame->GetPropCount());
    pChangeFrame->StampChangeTick(deltaProps, nChanges, pSnapshot->m_iTick);
  } else {
    pChangeFrame = CreateChangeFrameList(nFlatProps, pSnapshot->m_iTick);
  }

  PackedEntity *pPackedEntity = framesnapshotmanager.NewPackedEntity(pSnapshot, edictIdx);
  pPackedEntity->SetChangeFrameList(pChangeFrame);
  pPackedEntity->SetServerAndClientClass(pServerClass, nullptr);
  pPackedEntity->AllocAndCopyPadded(packedData, writeBuf.GetNumBytesWritten());
  pPackedEntity->SetRecipients(recipients);

  ClearPackedEdict(edict);
}

void SV_PackTransmittedEntities(int nClients, const CEntityTransmitBits *const *ppTransmit,
                                CFrameSnapshot *pSnapshot) {
  CUtlVector<PackWork_t> work;
  work.EnsureCapacity(pSnapshot->m_nOccupied);
  for (int i = 0; i < pSnapshot->m_nOccupied; ++i) {
    const int index = pSnapshot->m_pOccupied[i];
    if (pSnapshot->m_pRelayEntityData) {
      edict_t *edict = EDICT_NUM(index);
      PVSInfo_t *pInfo = edict->m_pNetworkable ? edict->m_pNetworkable->GetPVSInfo() : nullptr;
      CRelayEntityData &data = pSnapshot->m_pRelayEntityData[i];
      if (pInfo) {
        data.origin[0] = pInfo->m_vCenter[0];
        data.origin[1] = pInfo->m_vCenter[1];
        data.origin[2] = pInfo->m_vCenter[2];
        data.m_nNodeCluster = pInfo->m_nClusterCount == 1 ? uint32(pInfo->m_pClusters[0])
                                                          : (uint32(pInfo->m_nHeadNode) | 0x80000000u);
      }
    }
    for (int c = 0; c < nClients; ++c) {
      if (ppTransmit[c]->IsBitSet(index)) {
        work.AddToTail(PackWork_t{index, EDICT_NUM(index), pSnapshot});
        break;
      }
    }
  }

  auto pack = [](PackWork_t &item) {
    SV_PackEntity(item.nIdx, item.pEdict, item.pSnapshot->m_pSlots[item.nIdx].m_pSlotClass, item.pSnapshot);
  };
  if (sv_parallel_packentities.GetBool()) {
    RunParallel(work.Base(), work.Count(), pack);
  } else {
    for (int i = 0; i < work.Count(); ++i)
      pack(work[i]);
  }

  // Only now: every job has read the change offsets it needed.
  SV_InvalidateSharedEdictChangeInfos();
}

void SV_ValidateChangeInfos(const SendTable *pTable, const edict_t *edict, const int *pChangedProps,
                            int nChangedProps) {
  if (edict->m_fStateFlags & FL_FULL_EDICT_CHANGED)
    return;
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  const CSharedEdictChangeInfo *pShared = SV_GetSharedEdictChangeInfo();
  const IChangeInfoAccessor *pAccessor = ChangeInfoOf(edict);
  const CEdictChangeInfo *pInfo = nullptr;
  if (pAccessor->GetChangeInfoSerialNumber() == pShared->m_iSerialNumber &&
      pAccessor->GetChangeInfo() < MAX_EDICT_CHANGE_INFOS)
    pInfo = &pShared->m_ChangeInfos[pAccessor->GetChangeInfo()];

  for (int i = 0; i < nChangedProps; ++i) {
    const int iProp = pChangedProps[i];
    bool bCovered = false;
    for (int o = 0; pInfo && !bCovered && o < pInfo->m_nChangeOffsets && o < MAX_CHANGE_OFFSETS; ++o) {
      const PropIndicesCollection_t *pIndices = pPrecalc->FindOffsetIndices(pInfo->m_ChangeOffsets[o]);
      bCovered = pIndices && (pIndices->m_Indices[0] == iProp || pIndices->m_Indices[1] == iProp);
    }
    if (!bCovered)
      Warning("edict %d (%s) missing prop '%s' in changeinfos\n", NUM_FOR_EDICT(edict), pTable->GetName(),
              pPrecalc->GetProp(iProp)->m_pVarName);
  }
}
