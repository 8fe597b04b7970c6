// Packet entities: what each step does to one client entity (create,
// update, keep, delete), the deferred post-data-update calls and the
// transmit notices after the update.
#include "cl_ents_parse.h"

#include "cl_dll.h"
#include "cl_entityreport.h"
#include "client.h"

#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client_class.h"
#include "console/console.h"
#include "dt_recv.h"
#include "host/host.h"
#include "icliententitylist.h"
#include "networktables/dt_delta.h"
#include "networktables/packed_entity.h"
#include "ui/enginemgui.h"

#include <algorithm>
#include <cstdarg>

namespace {

// The merged baseline and delta of one entering entity.
constexpr int ENTITY_MERGE_BUFFER_BYTES = 16384;

RecvTable *ReceiveTableOf(IClientNetworkable *pEnt) {
  ClientClass *pClass = pEnt->GetClientClass();
  RecvTable *pTable = pClass ? pClass->m_pRecvTable : nullptr;
  return pTable && pTable->m_pDecoder ? pTable : nullptr;
}

// Entry bookkeeping shared by entering and updated entities.
void FinishEntity(CEntityReadInfo &u, int nEntity, DataUpdateType_t updateType, int nStartBit) {
  CL_AddPostDataUpdateCall(u, nEntity, updateType);
  u.m_pNewFrame->m_nLastEntity = nEntity;
  u.m_pNewFrame->m_TransmitBits.Set(nEntity);

  const int nBits = u.m_pData->GetNumBitsRead() - nStartBit;
  if (cl_entityreport.GetBool())
    CL_RecordEntityBits(nEntity, nBits);
  const CClientState &cl = GetBaseLocalClient();
  if (nEntity >= 1 && nEntity <= cl.m_nMaxClients) {
    if (nEntity == cl.m_nPlayerSlot + 1)
      u.m_nLocalPlayerBitCount += nBits;
    else
      u.m_nOtherPlayersBitCount += nBits;
  }
}

} // namespace

void CEntityReadInfo::HostError(const char *pFormat, ...) {
  char message[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(message, sizeof(message), pFormat, args);
  va_end(args);
  m_nStep = Failed;
  m_bHostError = true;
  Host_Error("%s", message);
}

IClientNetworkable *CL_GetNetworkable(int nEntity) {
  if (!entitylist || nEntity < 0 || nEntity >= MAX_EDICTS)
    return nullptr;
  return entitylist->GetClientNetworkable(nEntity);
}

void CL_CopyNewEntity(CEntityReadInfo &u, int iClass, int iSerialNum) {
  CClientState &cl = GetBaseLocalClient();
  const int nEntity = u.m_nNewEntity;
  if (nEntity < 0 || nEntity >= MAX_EDICTS) {
    u.HostError("CL_CopyNewEntity: m_nNewEntity >= MAX_EDICTS");
    return;
  }
  if (iClass < 0 || iClass >= cl.m_ServerClassInfo.m_nServerClasses) {
    u.HostError("CL_CopyNewEntity: invalid class index (%d).\n", iClass);
    return;
  }
  const int nStartBit = u.m_pData->GetNumBitsRead();
  const C_ServerClassInfo &serverClass = cl.m_ServerClassInfo.m_pServerClasses[iClass];
  const char *pClassName = serverClass.m_ClassName ? serverClass.m_ClassName : "";

  // The entity at the index is kept when the server means the same one.
  IClientNetworkable *pEnt = CL_GetNetworkable(nEntity);
  bool bNew = true;
  if (pEnt) {
    if (pEnt->GetIClientUnknown()->GetRefEHandle().GetSerialNumber() == iSerialNum) {
      bNew = false;
    } else {
      CL_RecordDeleteEntity(nEntity, pEnt->GetClientClass());
      pEnt->Release();
      pEnt = nullptr;
    }
  }
  if (bNew) {
    CL_RecordAddEntity(nEntity);
    if (cl.m_nSignonState != SIGNONSTATE_FULL) {
      COM_TimestampedLog("cl:  create '%s'", pClassName);
      EngineMGui()->UpdateProgressBar(PROGRESS_CREATEENTITIES);
    }
    ClientClass *pClientClass = serverClass.m_pClientClass;
    pEnt =
        pClientClass && pClientClass->m_pCreateFn ? pClientClass->m_pCreateFn(nEntity, iSerialNum) : nullptr;
    if (!pEnt) {
      u.HostError("CL_ParsePacketEntities:  Error creating entity %s(%i)\n", pClassName, nEntity);
      return;
    }
  }
  const DataUpdateType_t updateType = bNew ? DATA_UPDATE_CREATED : DATA_UPDATE_DATATABLE_CHANGED;
  pEnt->PreDataUpdate(updateType);

  // The baseline the fields are a delta against: the entity's own from the
  // set the message names when its class matches, else the class's.
  const void *pFromData = nullptr;
  int nFromBytes = 0, nFromBits = 0;
  const PackedEntity *pBaseline = u.m_bIsDelta ? cl.BaselineAt(u.m_nBaselineIndex, nEntity) : nullptr;
  if (pBaseline && pBaseline->m_nClassID == iClass) {
    pFromData = pBaseline->GetData();
    nFromBytes = pBaseline->GetNumBytes();
    nFromBits = pBaseline->GetNumBits();
  } else if (cl.GetDynamicBaseline(iClass, pFromData, nFromBytes)) {
    nFromBits = nFromBytes * 8;
  } else {
    // The server names a class it sent no baseline for.
    u.HostError("CL_CopyNewEntity: GetClassBaseline(%d) failed.", iClass);
    return;
  }

  RecvTable *pRecvTable = ReceiveTableOf(pEnt);
  if (!pRecvTable) {
    u.HostError("CL_ParseDelta: invalid recv table for ent %d.\n", nEntity);
    return;
  }
  bf_read fromBuf("CL_CopyNewEntity->fromBuf", pFromData, nFromBytes, nFromBits);
  void *pBase = pEnt->GetDataTableBasePtr();
  if (u.m_bStoreBaselines) {
    alignas(4) unsigned char newData[ENTITY_MERGE_BUFFER_BYTES];
    bf_write newBuf("CL_CopyNewEntity->newBuf", newData, sizeof(newData));
    if (RecvTable_MergeDeltas(pRecvTable, &fromBuf, u.m_pData, &newBuf, nEntity, nullptr) < 0) {
      u.m_nStep = CEntityReadInfo::Failed; // the merge raised the host error
      u.m_bHostError = true;
      return;
    }
    if (newBuf.IsOverflowed() || u.m_pData->IsOverflowed()) {
      u.HostError("CL_CopyNewEntity: baseline of ent %d too big.\n", nEntity);
      return;
    }
    cl.StoreBaseline(1 - u.m_nBaselineIndex, iClass, nEntity, newData, newBuf.GetNumBitsWritten());
    bf_read merged(newData, newBuf.GetNumBytesWritten(), newBuf.GetNumBitsWritten());
    if (!RecvTable_Decode(pRecvTable, pBase, &merged, nEntity)) {
      u.HostError("CL_CopyNewEntity: bad baseline for ent %d.\n", nEntity);
      return;
    }
  } else {
    if (!RecvTable_Decode(pRecvTable, pBase, &fromBuf, nEntity)) {
      u.HostError("CL_CopyNewEntity: bad baseline for ent %d.\n", nEntity);
      return;
    }
    if (!RecvTable_Decode(pRecvTable, pBase, u.m_pData, nEntity)) {
      u.m_nStep = CEntityReadInfo::Failed; // the read overflowed; reported after the walk
      return;
    }
  }
  FinishEntity(u, nEntity, updateType, nStartBit);
}

void CL_CopyExistingEntity(CEntityReadInfo &u) {
  const int nEntity = u.m_nNewEntity;
  const int nStartBit = u.m_pData->GetNumBitsRead();
  IClientNetworkable *pEnt = CL_GetNetworkable(nEntity);
  if (!pEnt) {
    u.HostError("CL_CopyExistingEntity: missing client entity %d.\n", nEntity);
    return;
  }
  RecvTable *pRecvTable = ReceiveTableOf(pEnt);
  if (!pRecvTable) {
    u.HostError("CL_ParseDelta: invalid recv table for ent %d.\n", nEntity);
    return;
  }
  pEnt->PreDataUpdate(DATA_UPDATE_DATATABLE_CHANGED);
  if (!RecvTable_Decode(pRecvTable, pEnt->GetDataTableBasePtr(), u.m_pData, nEntity)) {
    u.m_nStep = CEntityReadInfo::Failed; // the read overflowed; reported after the walk
    return;
  }
  FinishEntity(u, nEntity, DATA_UPDATE_DATATABLE_CHANGED, nStartBit);
}

bool CL_PreserveExistingEntity(int nOldEntity) {
  IClientNetworkable *pEnt = CL_GetNetworkable(nOldEntity);
  if (!pEnt) {
    Host_Error("CL_PreserveExistingEntity: missing client entity %d.\n", nOldEntity);
    return false;
  }
  pEnt->OnDataUnchangedInPVS();
  return true;
}

void CL_DeleteClientEntity(int nEntity, const char *, bool bOnRecreatingAllEntities) {
  IClientNetworkable *pEnt = CL_GetNetworkable(nEntity);
  if (!pEnt)
    return;
  CL_RecordDeleteEntity(nEntity, pEnt->GetClientClass());
  if (bOnRecreatingAllEntities)
    pEnt->SetDestroyedOnRecreateEntities();
  pEnt->Release();
}

void CL_AddPostDataUpdateCall(CEntityReadInfo &u, int iEnt, DataUpdateType_t updateType) {
  if (u.m_nPostDataUpdateCallCount >= MAX_EDICTS)
    Error("CL_AddPostDataUpdateCall: overflowed u.m_PostDataUpdateCalls");
  u.m_PostDataUpdateCalls[u.m_nPostDataUpdateCallCount++] = {iEnt, updateType};
}

void CL_CallPostDataUpdates(CEntityReadInfo &u) {
  const int nPrevious = GetActiveSplitScreenSlot();
  SetActiveSplitScreenSlot(0);
  for (int i = 0; i < u.m_nPostDataUpdateCallCount; ++i) {
    const CEntityReadInfo::PostDataUpdateCall &call = u.m_PostDataUpdateCalls[i];
    IClientNetworkable *pEnt = CL_GetNetworkable(call.m_iEnt);
    if (!pEnt) {
      // Only a message that deletes an entity it also updates gets here.
      SetActiveSplitScreenSlot(nPrevious);
      u.HostError("CL_CallPostDataUpdates: missing ent %d", call.m_iEnt);
      return;
    }
    pEnt->PostDataUpdate(call.m_UpdateType);
  }
  SetActiveSplitScreenSlot(nPrevious);
}

void CL_UpdateTransmitStates(const CClientFrame &frame) {
  if (!entitylist)
    return;
  EntityCacheInfo_t *pInfo = entitylist->GetClientNetworkableArray();
  const int nHighest =
      std::min({entitylist->GetHighestEntityIndex(), entitylist->GetMaxEntities() - 1, MAX_EDICTS - 1});
  for (int i = 0; i <= nHighest; ++i) {
    IClientNetworkable *pEnt = pInfo[i].m_pNetworkable;
    if (!pEnt)
      continue;
    const bool bInFrame = frame.m_TransmitBits.IsBitSet(i);
    if (!pInfo[i].m_bDormant && !bInFrame) {
      pEnt->NotifyShouldTransmit(SHOULDTRANSMIT_END);
      if (cl_entityreport.GetBool())
        CL_RecordLeavePVS(i);
    } else if (pInfo[i].m_bDormant && bInFrame) {
      pEnt->NotifyShouldTransmit(SHOULDTRANSMIT_START);
    }
  }
}

void CL_FlushEntityPacket(CClientFrame *pFrame, const char *pFormat, ...) {
  char reason[2048];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(reason, sizeof(reason), pFormat, args);
  va_end(args);
  ConMsg("%s", reason);

  con_nprint_t notify{};
  notify.index = 0;
  notify.time_to_live = 1.0f;
  notify.color[0] = 1.0f;
  notify.color[1] = 0.2f;
  notify.color[2] = 0.0f;
  Con_NXPrintf(&notify, "WARNING:  CL_FlushEntityPacket, %s", reason);

  GetBaseLocalClient().FreeUnlistedFrame(pFrame);
}
