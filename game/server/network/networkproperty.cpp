// The entity's network property.
#include "network/networkproperty.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"

#include "checktransmitinfo.h"

#include <algorithm>

namespace {

bool ClusterInPVS(const unsigned char *pPVS, int nPVSSize, int cluster) {
  // A cluster past the end of the client's PVS is not in it.
  return cluster >= 0 && (cluster >> 3) < nPVSSize && (pPVS[cluster >> 3] & (1 << (cluster & 7))) != 0;
}

bool AreasConnected(int area1, int area2) { return engine && engine->CheckAreasConnected(area1, area2); }

} // namespace

BEGIN_SIMPLE_DATADESC(CServerNetworkProperty)
// The network parent is kept across saves; the slot and class come back
// with the entity's creation.
DEFINE_FIELD(m_hParent, FIELD_EHANDLE),
END_DATADESC()

CServerNetworkProperty::~CServerNetworkProperty() {
  if (engine)
    engine->CleanUpEntityClusterList(&m_ClusterInfo);
  if (m_pPev) {
    edict_t *pEdict = m_pPev;
    pEdict->m_pNetworkable = nullptr;
    pEdict->m_pUnk = nullptr;
    pEdict->m_fStateFlags = 0;
    m_pPev = nullptr;
    if (engine)
      engine->RemoveEdict(pEdict);
    else
      pEdict->m_fStateFlags = FL_EDICT_FREE; // no engine to free it (a library without a server)
  }
}

void CServerNetworkProperty::Init(CBaseEntity *pEntity) {
  m_pOuter = pEntity;
  m_pPev = nullptr;
  m_pServerClass = nullptr;
  m_hParent.Term();
  m_PVSInfo.m_nClusterCount = 0;
  m_ClusterInfo.m_nClusterCount = 0;
  m_bPendingStateChange = false;
  m_TimerEvent.Bind(&NetworkPropertyEventQueue(), this);
}

IHandleEntity *CServerNetworkProperty::GetEntityHandle() { return m_pOuter; }

const char *CServerNetworkProperty::GetClassName() const { return m_pOuter ? STRING(m_pOuter->m_iClassname) : ""; }

int CServerNetworkProperty::AreaNum() const {
  const_cast<CServerNetworkProperty *>(this)->RecomputePVSInformation();
  return m_PVSInfo.m_nAreaNum;
}

void CServerNetworkProperty::Release() { delete m_pOuter; }

void CServerNetworkProperty::AttachEdict(edict_t *pRequiredEdict) {
  DetachEdict();
  m_pPev = pRequiredEdict ? pRequiredEdict : (engine ? engine->CreateEdict(-1) : nullptr);
  if (!m_pPev)
    return;
  m_pPev->m_fStateFlags = m_pOuter ? FL_EDICT_FULL : 0;
  m_pPev->m_pNetworkable = this;
  m_pPev->m_pUnk = m_pOuter;
}

void CServerNetworkProperty::DetachEdict() {
  if (!m_pPev)
    return;
  m_pPev->m_pNetworkable = nullptr;
  m_pPev->m_pUnk = nullptr;
  m_pPev->m_fStateFlags = FL_EDICT_FREE;
  m_pPev = nullptr;
}

int CServerNetworkProperty::entindex() const {
  return m_pOuter && m_pPev && m_pOuter->GetRefEHandle().IsValid() ? m_pOuter->GetRefEHandle().GetEntryIndex() : -1;
}

void CServerNetworkProperty::MarkForDeletion() { m_pOuter->AddEFlags(EFL_KILLME); }

bool CServerNetworkProperty::IsMarkedForDeletion() const { return (m_pOuter->GetEFlags() & EFL_KILLME) != 0; }

void CServerNetworkProperty::NetworkStateChanged(unsigned short offset) {
  if (m_bDeferStateChanges)
    m_bPendingStateChange = true;
  else if (m_pPev)
    m_pPev->StateChanged(offset);
}

void CServerNetworkProperty::NetworkStateChanged() {
  if (m_bDeferStateChanges)
    m_bPendingStateChange = true;
  else if (m_pPev)
    m_pPev->StateChanged();
}

void CServerNetworkProperty::MarkPVSInformationDirty() {
  if (m_pPev)
    m_pPev->m_fStateFlags |= FL_EDICT_DIRTY_PVS_INFORMATION;
}

CServerNetworkProperty *CServerNetworkProperty::GetNetworkParent() {
  CBaseEntity *pParent = static_cast<CBaseEntity *>(m_hParent.Get());
  return pParent ? pParent->NetworkProp() : nullptr;
}

void CServerNetworkProperty::RecomputePVSInformation() {
  if (!m_pPev || !(m_pPev->m_fStateFlags & FL_EDICT_DIRTY_PVS_INFORMATION))
    return;
  m_pPev->m_fStateFlags &= ~FL_EDICT_DIRTY_PVS_INFORMATION;
  if (!engine)
    return;
  engine->BuildEntityClusterList(m_pPev, &m_ClusterInfo);
  // The engine's record, mirrored for the readers of the networkable's.
  m_PVSInfo.m_nHeadNode = m_ClusterInfo.m_nHeadNode;
  m_PVSInfo.m_nClusterCount = m_ClusterInfo.m_nClusterCount;
  m_PVSInfo.m_nAreaNum = m_ClusterInfo.m_nAreaNum;
  m_PVSInfo.m_nAreaNum2 = m_ClusterInfo.m_nAreaNum2;
  for (int i = 0; i < 3; ++i)
    m_PVSInfo.m_vCenter[i] = m_ClusterInfo.m_vCenter[i];
  if (m_ClusterInfo.m_nClusterCount > MAX_FAST_ENT_CLUSTERS) {
    m_PVSInfo.m_pClusters = m_ClusterInfo.m_pClusters;
  } else {
    if (m_ClusterInfo.m_nClusterCount > 0)
      std::copy_n(m_ClusterInfo.m_pClusters, m_ClusterInfo.m_nClusterCount, m_PVSInfo.m_pClustersInline);
    m_PVSInfo.m_pClusters = m_PVSInfo.m_pClustersInline;
  }
}

bool CServerNetworkProperty::IsInPVS(const CCheckTransmitInfo *pInfo) {
  const int area1 = m_PVSInfo.m_nAreaNum, area2 = m_PVSInfo.m_nAreaNum2;
  bool bAreaOpen = false;
  for (int i = 0; i < pInfo->m_AreasNetworked && !bAreaOpen; ++i) {
    const int area = pInfo->m_Areas[i];
    bAreaOpen = area == area1 || AreasConnected(area, area1) ||
                (area2 != 0 && (area == area2 || AreasConnected(area, area2)));
  }
  if (!bAreaOpen)
    return false;
  if (m_PVSInfo.m_nClusterCount < 0)
    return engine && engine->CheckHeadnodeVisible(m_PVSInfo.m_nHeadNode, pInfo->m_PVS, pInfo->m_nPVSSize);
  for (int i = m_PVSInfo.m_nClusterCount - 1; i >= 0; --i)
    if (ClusterInPVS(pInfo->m_PVS, pInfo->m_nPVSSize, m_PVSInfo.m_pClusters[i]))
      return true;
  return false;
}

bool CServerNetworkProperty::IsInPVS(const edict_t *, const void *pvs, int pvssize) {
  RecomputePVSInformation();
  const unsigned char *pPVS = static_cast<const unsigned char *>(pvs);
  if (m_PVSInfo.m_nClusterCount < 0)
    return engine && engine->CheckHeadnodeVisible(m_PVSInfo.m_nHeadNode, pPVS, pvssize);
  for (int i = 0; i < m_PVSInfo.m_nClusterCount; ++i)
    if (ClusterInPVS(pPVS, pvssize, m_PVSInfo.m_pClusters[i]))
      return true;
  return false;
}

void CServerNetworkProperty::FireEvent() {
  if (!m_bPendingStateChange)
    return;
  if (m_pPev) {
    m_pPev->m_fStateFlags |= FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED;
    if (engine)
      if (IChangeInfoAccessor *pAccessor = engine->GetChangeAccessor(m_pPev))
        pAccessor->SetChangeInfoSerialNumber(0);
  }
  m_bPendingStateChange = false;
}
