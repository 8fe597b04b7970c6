// The entity's network property.
#include "network/networkproperty.h"

#include "entity/baseentity.h"

BEGIN_SIMPLE_DATADESC(CServerNetworkProperty)
// The network parent is kept across saves; the slot and class come back
// with the entity's creation.
DEFINE_FIELD(m_hParent, FIELD_EHANDLE),
END_DATADESC()

CServerNetworkProperty::~CServerNetworkProperty() { DetachEdict(); }

void CServerNetworkProperty::Init(CBaseEntity *pEntity) {
  m_pOuter = pEntity;
  m_pPev = nullptr;
  m_pServerClass = nullptr;
  m_hParent.Term();
}

IHandleEntity *CServerNetworkProperty::GetEntityHandle() { return m_pOuter; }

const char *CServerNetworkProperty::GetClassName() const { return STRING(m_pOuter->m_iClassname); }

void CServerNetworkProperty::Release() { delete m_pOuter; }

void CServerNetworkProperty::AttachEdict(edict_t *pEdict) {
  DetachEdict();
  m_pPev = pEdict;
  if (!m_pPev)
    return;
  m_pPev->m_fStateFlags = FL_EDICT_FULL | FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED;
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
