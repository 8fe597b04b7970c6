// The packet-entities message of one client's snapshot (the layout is in
// sv_ents_write.h).
#include "server/sv_ents_write.h"

#include "client/clientframe.h"
#include "gvtv/gvtvserver.h"
#include "host/host.h"
#include "net/netmessage.h"
#include "networktables/dt.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_encode.h"
#include "networktables/localnetworkbackdoor.h"
#include "networktables/packed_entity.h"
#include "server/baseserver.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_packedcompress.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "server_class.h"

namespace {

constexpr int PACKET_ENTITIES_LENGTH_BITS = 20;

int SnapshotSerial(const CFrameSnapshot *pSnapshot, int i) {
  return (pSnapshot && i >= 0 && i < pSnapshot->m_nSlots) ? pSnapshot->m_pSlots[i].m_iSerial : -1;
}

ServerClass *SnapshotClass(const CFrameSnapshot *pSnapshot, int i) {
  return (pSnapshot && i >= 0 && i < pSnapshot->m_nSlots) ? pSnapshot->m_pSlots[i].m_pSlotClass : nullptr;
}

const char *PackedClassName(const PackedEntity *pPacked) {
  return (pPacked && pPacked->m_pServerClass) ? pPacked->m_pServerClass->GetName() : "";
}

// A packed entity's data and bit count as encoded, expanded first when the
// relay stores it compressed.
struct PackedState {
  explicit PackedState(const PackedEntity *pPacked) : m_pData(PackedEntityData(pPacked, m_nBits)) {
    if (!m_pData)
      Host_Error("SV_CreatePacketEntities: cannot expand the state of entity %d.\n", pPacked->m_nEntityIndex);
  }
  int m_nBits = 0;
  const unsigned char *m_pData;
};

bool SV_MustRecreate(const CEntityWriteInfo &u, int iEdict) {
  if (!u.m_bDelta)
    return false;
  const int iOldSerial = SnapshotSerial(u.m_pOldSnapshot, iEdict);
  return SnapshotClass(u.m_pOldSnapshot, iEdict) == nullptr ||
         iOldSerial != SnapshotSerial(u.m_pNewSnapshot, iEdict);
}

// The relay's shared encodings for the frame being written, when its
// clients get one encoding each (no per-client culling) and the cache holds
// that frame.
CDeltaEntityCache *RelayDeltaCache(const CEntityWriteInfo &u) {
  if (u.m_bCull || !g_pRelayServer || !u.m_pOldFrame)
    return nullptr;
  CDeltaEntityCache &cache = g_pRelayServer->DeltaCache();
  return cache.GetTick() == u.m_pNewFrame->m_nTickCount ? &cache : nullptr;
}

void SV_WriteChangedProps(CEntityWriteInfo &u, const int *pCheckProps, int nCheckProps) {
  const SendTable *pTable = u.m_pNewPacked->m_pServerClass->m_pTable;
  int culled[MAX_DATATABLE_PROPS];
  if (u.m_bCull) {
    const PackedEntity *pOld = u.m_pOldPacked;
    const PackedEntity *pNew = u.m_pNewPacked;
    nCheckProps = CullPropsFromProxies(pTable, pCheckProps, nCheckProps, u.m_iClientEntity - 1,
                                       pOld ? pOld->GetRecipients().Base() : nullptr,
                                       pOld ? pOld->GetRecipients().Count() : 0, pNew->GetRecipients().Base(),
                                       pNew->GetRecipients().Count(), culled, MAX_DATATABLE_PROPS);
    pCheckProps = culled;
  }
  const int nStartBit = u.m_pWriter->GetNumBitsWritten();
  const PackedState state(u.m_pNewPacked);
  SendTable_WritePropList(pTable, state.m_pData, state.m_nBits, u.m_pWriter,
                          u.m_pNewPacked->m_nEntityIndex, pCheckProps, nCheckProps);
  CDeltaEntityCache *pCache = RelayDeltaCache(u);
  if (pCache && !u.m_pWriter->IsOverflowed()) {
    // Further clients at the same old tick copy these bits.
    const int nBits = u.m_pWriter->GetNumBitsWritten() - nStartBit;
    bf_read written(u.m_pWriter->GetBasePointer(), u.m_pWriter->GetNumBytesWritten());
    written.Seek(nStartBit);
    pCache->AddDeltaBits(u.m_iNewIndex, u.m_pOldFrame->m_nTickCount, nBits, &written);
  }
}

void SV_ChooseEntityOperation(CEntityWriteInfo &u) {
  if (u.m_iNewIndex < u.m_iOldIndex) {
    u.m_Operation = CEntityInfo::EnterPVS;
    return;
  }
  if (u.m_iNewIndex > u.m_iOldIndex) {
    u.m_Operation = CEntityInfo::LeavePVS;
    return;
  }
  // Without a state to compare with, the client gets the entity whole.
  if (SV_MustRecreate(u, u.m_iNewIndex) || !u.m_pOldPacked) {
    u.m_Operation = CEntityInfo::EnterPVS;
    return;
  }
  if (u.m_pOldPacked == u.m_pNewPacked) {
    u.m_Operation = CEntityInfo::PreserveEnt;
    return;
  }
  CDeltaEntityCache *pCache = RelayDeltaCache(u);
  if (pCache) {
    const uint8_t *pBits = nullptr;
    const int nBits = pCache->FindDeltaBits(u.m_iNewIndex, u.m_pOldFrame->m_nTickCount, pBits);
    if (nBits > 0) {
      SV_WriteEntityHeader(u, u.m_iNewIndex, FHDR_ZERO);
      u.m_pWriter->WriteBits(pBits, nBits);
      u.m_Operation = CEntityInfo::DeltaEnt;
      return;
    }
    if (nBits == 0) {
      u.m_Operation = CEntityInfo::PreserveEnt;
      return;
    }
  }
  int changed[MAX_DATATABLE_PROPS];
  int nChanged =
      u.m_pNewPacked->GetPropsChangedAfterTick(u.m_pOldFrame->m_nTickCount, changed, MAX_DATATABLE_PROPS);
  if (nChanged < 0) {
    const PackedState oldState(u.m_pOldPacked);
    const PackedState newState(u.m_pNewPacked);
    nChanged = SendTable_CalcDelta(u.m_pNewPacked->m_pServerClass->m_pTable, oldState.m_pData, oldState.m_nBits,
                                   newState.m_pData, newState.m_nBits, changed, MAX_DATATABLE_PROPS, u.m_iNewIndex);
  }
  if (nChanged > 0) {
    SV_WriteEntityHeader(u, u.m_iNewIndex, FHDR_ZERO);
    SV_WriteChangedProps(u, changed, nChanged);
    u.m_Operation = CEntityInfo::DeltaEnt;
  } else {
    if (pCache)
      pCache->AddDeltaBits(u.m_iNewIndex, u.m_pOldFrame->m_nTickCount, 0, nullptr);
    u.m_Operation = CEntityInfo::PreserveEnt;
  }
}

void SV_WriteEnterPVS(CEntityWriteInfo &u) {
  SV_WriteEntityHeader(u, u.m_iNewIndex, FHDR_ENTERPVS);

  ServerClass *pClass = SnapshotClass(u.m_pNewSnapshot, u.m_iNewIndex);
  if (!pClass)
    Host_Error("SV_CreatePacketEntities: GetEntServerClass failed for ent %d.\n", u.m_iNewIndex);
  const int nClasses = u.m_pWritingServer->GetNumClasses();
  if (pClass->m_ClassID >= nClasses)
    ConMsg("pClass->m_ClassID(%i) >= %i\n", pClass->m_ClassID, nClasses);
  u.m_pWriter->WriteUBitLong(unsigned(pClass->m_ClassID), u.m_pWritingServer->GetClassBits());
  u.m_pWriter->WriteUBitLong(unsigned(SnapshotSerial(u.m_pNewSnapshot, u.m_iNewIndex)),
                             NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS);

  const void *pFromData = nullptr;
  int nFromBits = 0;
  PackedEntity *pBaseline = (u.m_bDelta && u.m_pBaselineSnapshot)
                                ? framesnapshotmanager.PackedEntityOf(u.m_pBaselineSnapshot, u.m_iNewIndex)
                                : nullptr;
  if (pBaseline && pBaseline->m_pServerClass == pClass)
    pFromData = PackedEntityData(pBaseline, nFromBits);
  if (!pFromData) {
    int nFromBytes = 0;
    if (!SV_GetInstanceBaseline(pClass, &pFromData, &nFromBytes))
      Error("SV_WriteEnterPVS: missing instance baseline for '%s'.", pClass->GetName());
    if (!pFromData)
      Error("SV_WriteEnterPVS: missing pFromData for '%s'.", pClass->GetName());
    nFromBits = nFromBytes * 8;
  }
  if (u.m_pNewFrame->m_pFromBaselineSent)
    u.m_pNewFrame->m_pFromBaselineSent->set(size_t(u.m_iNewIndex));

  const PackedState state(u.m_pNewPacked);
  u.m_nEnterProps += SendTable_WriteDelta(pClass->m_pTable, pFromData, nFromBits, state.m_pData, state.m_nBits,
                                          u.m_pNewPacked->m_nEntityIndex, u.m_pWriter);

  if (u.m_iOldIndex == u.m_iNewIndex)
    u.AdvanceOld();
  u.AdvanceNew();
}

void SV_WriteLeaveView(CEntityWriteInfo &u) {
  int nFlags = FHDR_LEAVEPVS;
  if (u.m_bDelta && SnapshotClass(u.m_pNewSnapshot, u.m_iOldIndex) == nullptr &&
      SnapshotClass(u.m_pOldSnapshot, u.m_iOldIndex) != nullptr) {
    nFlags |= FHDR_DELETE;
    u.m_DeletedBits.Set(u.m_iOldIndex);
  }
  SV_WriteEntityHeader(u, u.m_iOldIndex, nFlags);
  u.AdvanceOld();
}

void Trace(CBaseClient *pClient, bf_write &buf, const char *pText, const char *pName = nullptr) {
  if (pClient && pClient->IsNetspikeTracing())
    pClient->TraceNetspikeBits(buf, pName ? "%s [%s]" : "%s", pText, pName);
}

} // namespace

void CEntityWriteInfo::AdvanceOld() {
  const int i = m_pOldFrame ? m_pOldFrame->m_TransmitBits.FindNextSetBit(m_iOldIndex + 1) : -1;
  m_iOldIndex = i < 0 ? ENTITY_SENTINEL : i;
}

void CEntityWriteInfo::AdvanceNew() {
  const int i = m_pNewFrame->m_TransmitBits.FindNextSetBit(m_iNewIndex + 1);
  m_iNewIndex = i < 0 ? ENTITY_SENTINEL : i;
}

void SV_WriteEntityHeader(CEntityWriteInfo &u, int iEdict, int nFlags) {
  bf_write &buf = *u.m_pWriter;
  buf.WriteUBitVar(unsigned(iEdict - u.m_iLastWritten - 1));
  if (nFlags & FHDR_LEAVEPVS) {
    buf.WriteOneBit(1);
    buf.WriteOneBit(nFlags & FHDR_DELETE);
  } else {
    buf.WriteOneBit(0);
    buf.WriteOneBit(nFlags & FHDR_ENTERPVS);
  }
  u.m_iLastWritten = iEdict;
  ++u.m_nHeaders;
}

int SV_WriteExplicitDeletions(CEntityWriteInfo &u) {
  if (!u.m_bDelta)
    return 0;
  int nDeletions = 0;
  bf_write &buf = *u.m_pWriter;
  const CFrameSnapshot *pNew = u.m_pNewSnapshot;
  const CFrameSnapshot *pOld = u.m_pOldSnapshot;
  for (int i = 0; i < pNew->m_nSlots; ++i) {
    if (u.m_DeletedBits.IsBitSet(i))
      continue;
    const bool bNewHas = pNew->m_pSlots[i].m_pSlotClass != nullptr;
    const bool bOldHas = SnapshotClass(pOld, i) != nullptr;
    bool bDelete = false;
    if (!bNewHas && bOldHas) {
      bDelete = true;
    } else if (pNew->m_DeleteSlots.Find(i) != -1) {
      if (bOldHas && SnapshotSerial(pOld, i) == pNew->m_pSlots[i].m_iSerial)
        bDelete = true;
      else
        bDelete = !u.m_pNewFrame->m_TransmitBits.IsBitSet(i);
    }
    if (bDelete) {
      buf.WriteOneBit(1);
      buf.WriteUBitLong(unsigned(i), MAX_EDICT_BITS);
      ++nDeletions;
    }
  }
  buf.WriteOneBit(0);
  return nDeletions;
}

void CBaseServer::WriteDeltaEntities(CBaseClient *client, CClientFrame *to, CClientFrame *from,
                                     bf_write &buf) {
  CEntityWriteInfo u;
  u.m_pWriter = &buf;
  u.m_pClient = client;
  u.m_pOldFrame = from;
  u.m_pNewFrame = to;
  u.m_bDelta = from != nullptr;
  u.m_iClientEntity = client->m_nEntityIndex;
  u.m_pWritingServer = this;
  u.m_pNewSnapshot = to->m_pFrameSnapshot;
  u.m_pOldSnapshot = from ? from->m_pFrameSnapshot : nullptr;
  u.m_pBaselineSnapshot = client->m_pBaseline;
  // A relay applies the send proxies' per-client restrictions only while
  // the game server in this process runs; any other server always.
  u.m_bCull = !IsGVTV() || sv.IsActive();

  if (client->m_nBaselineUpdateTick == -1) {
    client->m_BaselinesSent.reset();
    to->m_pFromBaselineSent = &client->m_BaselinesSent;
  }

  buf.WriteUBitLong(svc_PacketEntities, NETMSG_TYPE_BITS);
  buf.WriteUBitLong(unsigned(u.m_pNewSnapshot->m_nSlots), MAX_EDICT_BITS);
  buf.WriteOneBit(u.m_bDelta ? 1 : 0);
  if (u.m_bDelta)
    buf.WriteLong(from->m_nTickCount);
  buf.WriteUBitLong(unsigned(client->m_nBaselineUsed), 1);
  // Entries, length and the update-baseline bit are known only at the end.
  bf_write placeholder = buf;
  buf.WriteUBitLong(0, MAX_EDICT_BITS + PACKET_ENTITIES_LENGTH_BITS + 1);
  Trace(client, buf, "Delta Entities Overhead");
  const int nStartBit = buf.GetNumBitsWritten();

  if (!g_pLocalNetworkBackdoor) {
    u.m_iOldIndex = -1;
    if (u.m_bDelta)
      u.AdvanceOld();
    else
      u.m_iOldIndex = ENTITY_SENTINEL;
    u.AdvanceNew();
    while (u.m_iOldIndex < ENTITY_SENTINEL || u.m_iNewIndex < ENTITY_SENTINEL) {
      u.m_pNewPacked = u.m_iNewIndex < ENTITY_SENTINEL
                           ? framesnapshotmanager.PackedEntityOf(u.m_pNewSnapshot, u.m_iNewIndex)
                           : nullptr;
      u.m_pOldPacked = u.m_iOldIndex < ENTITY_SENTINEL
                           ? framesnapshotmanager.PackedEntityOf(u.m_pOldSnapshot, u.m_iOldIndex)
                           : nullptr;
      if (u.m_iNewIndex < ENTITY_SENTINEL && !u.m_pNewPacked) {
        // Marked for the client but not packed (no entity in the slot):
        // it is not part of this frame.
        u.m_pNewFrame->m_TransmitBits.Clear(u.m_iNewIndex);
        u.AdvanceNew();
        continue;
      }
      SV_ChooseEntityOperation(u);
      switch (u.m_Operation) {
      case CEntityInfo::EnterPVS:
        Trace(client, buf, "enter", PackedClassName(u.m_pNewPacked));
        SV_WriteEnterPVS(u);
        break;
      case CEntityInfo::LeavePVS:
        Trace(client, buf, "leave", PackedClassName(u.m_pOldPacked));
        SV_WriteLeaveView(u);
        break;
      default: // delta and preserve
        if (u.m_Operation == CEntityInfo::DeltaEnt)
          Trace(client, buf, "delta", PackedClassName(u.m_pNewPacked));
        u.AdvanceOld();
        u.AdvanceNew();
        break;
      }
    }
    const int nDeletions = SV_WriteExplicitDeletions(u);
    if (client->IsNetspikeTracing())
      client->TraceNetspikeBits(buf, "Delta: [%d] deletions", nDeletions);
  }

  const int nLength = buf.GetNumBitsWritten() - nStartBit;
  placeholder.WriteUBitLong(unsigned(u.m_nHeaders), MAX_EDICT_BITS);
  placeholder.WriteUBitLong(unsigned(nLength), PACKET_ENTITIES_LENGTH_BITS);
  const bool bUpdateBaseline =
      client->m_nBaselineUpdateTick == -1 && client->m_pBaseline && (u.m_nEnterProps > 0 || !u.m_bDelta);
  placeholder.WriteOneBit(bUpdateBaseline ? 1 : 0);
  if (bUpdateBaseline)
    client->m_nBaselineUpdateTick = to->m_nTickCount;
  Trace(client, buf, "Delta Finish");
}
