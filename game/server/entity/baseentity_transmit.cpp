// Transmit state: which entities the engine sends at all (the edict's
// always / never / visibility-check flags, or a full check per client), how
// a sent child brings its parents, and the networked cell and shadow cast
// distance.
#include "entity/baseentity.h"

#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"

#include "checktransmitinfo.h"
#include "eiface.h"
#include "globalvars.h"

namespace {

// Raised around every evaluation of UpdateTransmitState.
int g_nTransmitStateDispatchDepth = 0;

constexpr int kTransmitStateFlags = FL_EDICT_ALWAYS | FL_EDICT_DONTSEND | FL_EDICT_PVSCHECK;

} // namespace

int CBaseEntity::SetTransmitState(int nFlag) {
  edict_t *ed = edict();
  if (!ed)
    return 0;
  ed->m_fStateFlags = nFlag | (ed->m_fStateFlags & ~kTransmitStateFlags);
  // The engine drops what it holds of an entity that is never sent.
  if ((nFlag & FL_EDICT_DONTSEND) && engine)
    engine->NotifyEdictFlagsChange(entindex());
  return ed->m_fStateFlags;
}

int CBaseEntity::UpdateTransmitState() {
  if (IsEffectActive(EF_NODRAW) && !FirstMoveChild())
    return SetTransmitState(FL_EDICT_DONTSEND);
  if (!IsEFlagSet(EFL_FORCE_CHECK_TRANSMIT) && (m_nModelIndex == 0 || !m_ModelName.ToCStr()))
    return SetTransmitState(FL_EDICT_DONTSEND);
  if (m_nModelIndex == 1 || IsEFlagSet(EFL_IN_SKYBOX))
    return SetTransmitState(FL_EDICT_ALWAYS);
  return SetTransmitState(FL_EDICT_PVSCHECK);
}

int CBaseEntity::DispatchUpdateTransmitState() {
  if (m_nTransmitStateOwnedCounter != 0)
    return edict() ? edict()->m_fStateFlags : 0;
  ++g_nTransmitStateDispatchDepth;
  const int result = UpdateTransmitState();
  --g_nTransmitStateDispatchDepth;
  return result;
}

int CBaseEntity::ShouldTransmit(const CCheckTransmitInfo *pInfo) {
  const int fFlags = DispatchUpdateTransmitState();
  if (fFlags & FL_EDICT_PVSCHECK)
    return FL_EDICT_PVSCHECK;
  if (fFlags & FL_EDICT_ALWAYS)
    return FL_EDICT_ALWAYS;
  if (fFlags & FL_EDICT_DONTSEND)
    return FL_EDICT_DONTSEND;
  // A full check asks the recipient's team; teams come with the game rules,
  // and without a team entity the answer is the visibility check.
  return FL_EDICT_PVSCHECK;
}

void CBaseEntity::SetTransmit(CCheckTransmitInfo *pInfo, bool bAlways) {
  const int index = edict() ? entindex() : 0;
  if (index < 0 || pInfo->m_pTransmitEdict->IsBitSet(index))
    return;
  CServerNetworkProperty *pParent = m_Network.GetNetworkParent();
  pInfo->m_pTransmitEdict->Set(index);
  if (pInfo->m_pTransmitAlways) {
    if (bAlways || pParent) {
      pInfo->m_pTransmitAlways->Set(index);
    } else {
      m_Network.RecomputePVSInformation();
      return;
    }
  }
  // The whole parent chain goes with the child.
  if (pParent)
    pParent->GetBaseEntity()->SetTransmit(pInfo, bAlways);
}

void CBaseEntity::SetCellBits(int bits) {
  if (m_cellbits != bits) {
    NetworkStateChanged(&m_cellbits);
    m_cellbits = bits;
  }
  m_cellwidth = 1 << (bits & 31);
  UpdateCell();
}

void CBaseEntity::NetworkSetShadowCastDistance(float flDistance) {
  SetNetworked(m_flShadowCastDistance, flDistance);
}

void CBaseEntity::SetShadowCastDistance(float flDistance, float flDelay) {
  m_flDesiredShadowCastDistance = flDistance;
  if (flDistance != m_flShadowCastDistance) {
    ThinkSet(static_cast<BASEPTR>(&CBaseEntity::ShadowCastDistThink), gpGlobals->curtime + flDelay,
             "ShadowCastDistThink");
  }
}

void CBaseEntity::ShadowCastDistThink() {
  NetworkSetShadowCastDistance(m_flDesiredShadowCastDistance);
  SetNextThink(-1.0f, "ShadowCastDistThink");
  ThinkSet(nullptr, 0, "ShadowCastDistThink");
}
