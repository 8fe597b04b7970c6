// The local backdoor's entity bookkeeping: which client entities exist,
// sleep or go, and the client library's notifications around an update.
#include "networktables/localnetworkbackdoor.h"

#include "client/cl_dll.h"
#include "client/client.h"
#include "server/sv_edict.h"

#include "basis0/dbg.h"
#include "client_class.h"
#include "edict.h"
#include "ibaseclientdll.h"
#include "icliententitylist.h"
#include "iclientnetworkable.h"

namespace {

// Edict flag: a dormancy check is queued for the entity.
constexpr int FL_EDICT_PENDING_DORMANT_CHECK = 0x40;

CLocalNetworkBackdoor g_LocalNetworkBackdoor;

} // namespace

CLocalNetworkBackdoor *g_pLocalNetworkBackdoor = nullptr;

CLocalNetworkBackdoor &LocalNetworkBackdoorObject() { return g_LocalNetworkBackdoor; }

CLocalNetworkBackdoor::CLocalNetworkBackdoor() { ResetAll(); }

void CLocalNetworkBackdoor::ForgetEntity(int iEnt) { m_CachedEntState[iEnt] = CachedEntityState(); }

void CLocalNetworkBackdoor::BeginUpdate() {
  m_EntsAlive.ClearAll();
  m_nEntsCreated = 0;
  m_nEntsChanged = 0;
  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_START);
}

void CLocalNetworkBackdoor::EntState(int iEnt, int iSerialNum, int iClass, const SendTable *pSendTable,
                                     const void *pSourceEnt, bool bChanged, bool bShouldTransmit) {
  Assert(iEnt >= 0 && iEnt < MAX_EDICTS);
  m_EntsAlive.Set(iEnt);
  ClientClass *pClientClass = GetBaseLocalClient().ClientClassOfServerClass(iClass);
  if (!pClientClass)
    Error("CLocalNetworkBackdoor::EntState - missing client class %d", iClass);

  CachedEntityState &state = m_CachedEntState[iEnt];
  if (!bShouldTransmit) {
    if (!state.m_pNetworkable) {
      m_EntsAlive.Clear(iEnt);
    } else if (state.m_iSerialNum == iSerialNum) {
      // Out of view: it sleeps on the client but stays alive.
      if (!state.m_bDormant) {
        state.m_pNetworkable->NotifyShouldTransmit(SHOULDTRANSMIT_END);
        state.m_bDormant = true;
      }
    } else {
      state.m_pNetworkable->Release();
      ForgetEntity(iEnt);
      m_EntsAlive.Clear(iEnt);
      m_PrevEntsAlive.Clear(iEnt);
    }
    return;
  }

  bool bWasDormant = false;
  if (state.m_pNetworkable) {
    if (state.m_iSerialNum == iSerialNum) {
      bWasDormant = state.m_bDormant;
    } else {
      state.m_pNetworkable->Release();
      m_PrevEntsAlive.Clear(iEnt);
      ForgetEntity(iEnt);
    }
  }
  bool bCreated = false;
  if (!state.m_pNetworkable) {
    IClientNetworkable *pNetworkable = pClientClass->m_pCreateFn(iEnt, iSerialNum);
    if (!pNetworkable) {
      // The client library refused the entity; the next update tries again.
      Warning("CLocalNetworkBackdoor::EntState - could not create entity %d (%s)\n", iEnt,
              pClientClass->m_pNetworkName);
      m_EntsAlive.Clear(iEnt);
      return;
    }
    m_EntsCreatedIndices[m_nEntsCreated++] = (unsigned short)iEnt;
    state.m_iSerialNum = iSerialNum;
    state.m_pNetworkable = pNetworkable;
    state.m_pDataPointer = pNetworkable->GetDataTableBasePtr();
    state.m_bDormant = pNetworkable->IsDormant();
    bCreated = true;
  }
  if (!bChanged && !bCreated && !bWasDormant)
    return;

  state.m_pNetworkable->PreDataUpdate(bCreated ? DATA_UPDATE_CREATED : DATA_UPDATE_DATATABLE_CHANGED);
  LocalTransfer_TransferEntity(EDICT_NUM(iEnt), pSendTable, pSourceEnt, pClientClass->m_pRecvTable,
                               state.m_pDataPointer, bCreated, bWasDormant, iEnt);
  if (bWasDormant)
    m_EntsCreatedIndices[m_nEntsCreated++] = (unsigned short)iEnt;
  else if (!bCreated)
    m_EntsChangedIndices[m_nEntsChanged++] = (unsigned short)iEnt;
}

void CLocalNetworkBackdoor::MakeDormant(int iEnt, int iSerialNum) {
  CachedEntityState &state = m_CachedEntState[iEnt];
  if (!state.m_pNetworkable)
    return;
  if (state.m_iSerialNum == iSerialNum) {
    m_EntsAlive.Set(iEnt);
    if (!state.m_bDormant) {
      state.m_pNetworkable->NotifyShouldTransmit(SHOULDTRANSMIT_END);
      state.m_bDormant = true;
    }
  } else {
    state.m_pNetworkable->Release();
    ForgetEntity(iEnt);
    m_PrevEntsAlive.Clear(iEnt);
  }
}

void CLocalNetworkBackdoor::RunDormantChecks() {
  for (unsigned short iEnt : m_PendingDormantChecks) {
    edict_t *pEdict = EDICT_NUM(iEnt);
    if (!(pEdict->m_fStateFlags & FL_EDICT_FREE) && (pEdict->m_fStateFlags & FL_EDICT_DONTSEND))
      MakeDormant(iEnt, pEdict->m_NetworkSerialNumber);
    pEdict->m_fStateFlags &= ~FL_EDICT_PENDING_DORMANT_CHECK;
  }
  m_PendingDormantChecks.RemoveAll();
}

void CLocalNetworkBackdoor::QueueDormantCheck(int iEnt) {
  edict_t *pEdict = EDICT_NUM(iEnt);
  if (pEdict->m_fStateFlags & FL_EDICT_PENDING_DORMANT_CHECK)
    return;
  pEdict->m_fStateFlags |= FL_EDICT_PENDING_DORMANT_CHECK;
  m_PendingDormantChecks.AddToTail((unsigned short)iEnt);
}

void CLocalNetworkBackdoor::EndUpdate() {
  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_POSTDATAUPDATE_START);
  for (int i = 0; i < m_nEntsCreated; ++i) {
    CachedEntityState &state = m_CachedEntState[m_EntsCreatedIndices[i]];
    state.m_pNetworkable->PostDataUpdate(DATA_UPDATE_CREATED);
    state.m_pNetworkable->NotifyShouldTransmit(SHOULDTRANSMIT_START);
    state.m_bDormant = false;
  }
  for (int i = 0; i < m_nEntsChanged; ++i)
    m_CachedEntState[m_EntsChangedIndices[i]].m_pNetworkable->PostDataUpdate(DATA_UPDATE_DATATABLE_CHANGED);
  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_POSTDATAUPDATE_END);

  // Entities the server no longer has.
  for (int iEnt = m_PrevEntsAlive.FindNextSetBit(0); iEnt >= 0;
       iEnt = m_PrevEntsAlive.FindNextSetBit(iEnt + 1)) {
    if (m_EntsAlive.IsBitSet(iEnt))
      continue;
    if (m_CachedEntState[iEnt].m_pNetworkable)
      m_CachedEntState[iEnt].m_pNetworkable->Release();
    ForgetEntity(iEnt);
  }
  m_PrevEntsAlive.CopyFrom(m_EntsAlive);
  ClientDLL_FrameStageNotify(FRAME_NET_UPDATE_END);
}

void CLocalNetworkBackdoor::DropEntity(int iEnt) {
  if (iEnt < 0 || iEnt >= MAX_EDICTS)
    return;
  if (m_CachedEntState[iEnt].m_pNetworkable)
    m_CachedEntState[iEnt].m_pNetworkable->Release();
  ForgetEntity(iEnt);
}

void CLocalNetworkBackdoor::ResetAll() {
  for (CachedEntityState &state : m_CachedEntState)
    state = CachedEntityState();
  m_PrevEntsAlive.ClearAll();
}

void CLocalNetworkBackdoor::Attach() {
  ResetAll();
  if (!entitylist)
    return;
  for (int iEnt = 0; iEnt < MAX_EDICTS; ++iEnt) {
    IClientNetworkable *pNetworkable = entitylist->GetClientNetworkable(iEnt);
    if (!pNetworkable)
      continue;
    CachedEntityState &state = m_CachedEntState[iEnt];
    state.m_pNetworkable = pNetworkable;
    IClientUnknown *pUnknown = pNetworkable->GetIClientUnknown();
    state.m_iSerialNum = pUnknown ? pUnknown->GetRefEHandle().GetSerialNumber() : -1;
    state.m_bDormant = pNetworkable->IsDormant();
    state.m_pDataPointer = pNetworkable->GetDataTableBasePtr();
    m_PrevEntsAlive.Set(iEnt);
  }
}
