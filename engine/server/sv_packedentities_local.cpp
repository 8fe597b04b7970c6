// Single player without networking: the snapshot's entities go straight into
// the local client's entities through the backdoor, stamped with the server
// tick as if the client simulated it.
#include "server/sv_packedentities.h"

#include "client/client.h"
#include "host/host_frame.h"
#include "networktables/localnetworkbackdoor.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/baseclient.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_edict.h"

#include "edict.h"
#include "iserverunknown.h"
#include "server_class.h"

namespace {

void SetClientGlobals(const CClientState &cl) {
  g_ClientGlobalVariables.tickcount = cl.m_nClientTick;
  g_ClientGlobalVariables.curtime = cl.GetTime();
}

} // namespace

void SV_SendEntitiesToLocalBackdoor(CBaseClient *pClient, const CEntityTransmitBits &transmit,
                                    CFrameSnapshot *pSnapshot) {
  CLocalNetworkBackdoor *pBackdoor = g_pLocalNetworkBackdoor;
  if (!pBackdoor)
    return;
  if (sv.m_pStringTables && pClient)
    sv.m_pStringTables->DirectUpdate(pClient->GetMaxAckTickCount());

  pBackdoor->BeginUpdate();

  CClientState &cl = GetBaseLocalClient();
  const int nSavedServerTick = cl.m_nServerTick;
  const int nSavedClientTick = cl.m_nClientTick;
  const bool bSavedSimulating = cl.m_bSimulating;
  const float flSavedTickFraction = cl.m_flTickFraction;
  cl.m_nServerTick = sv.m_nTickCount;
  cl.m_nClientTick = sv.m_nTickCount;
  cl.m_bSimulating = true;
  cl.m_flTickFraction = float(sv.m_nTickCount) * sv.GetTickInterval();
  SetClientGlobals(cl);

  for (int i = 0; i < pSnapshot->m_nOccupied; ++i) {
    const int index = pSnapshot->m_pOccupied[i];
    edict_t *edict = EDICT_NUM(index);
    const SnapshotSlot &slot = pSnapshot->m_pSlots[index];
    const void *pEntity = edict->m_pUnk ? static_cast<const void *>(edict->m_pUnk->GetBaseEntity()) : nullptr;
    pBackdoor->EntState(index, slot.m_iSerial, slot.m_pSlotClass->m_ClassID, slot.m_pSlotClass->m_pTable,
                        pEntity, (edict->m_fStateFlags & FL_EDICT_CHANGED) != 0, transmit.IsBitSet(index));
    edict->m_fStateFlags &= ~(FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
    ChangeInfoOf(edict)->SetChangeInfoSerialNumber(0);
  }
  pBackdoor->RunDormantChecks();
  SV_InvalidateSharedEdictChangeInfos();
  pBackdoor->EndUpdate();

  cl.m_nServerTick = nSavedServerTick;
  cl.m_nClientTick = nSavedClientTick;
  cl.m_bSimulating = bSavedSimulating;
  cl.m_flTickFraction = flSavedTickFraction;
  SetClientGlobals(cl);
  LocalNetworkBackdoor_DisplayStats();
}
