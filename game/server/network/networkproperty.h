// An entity's network property (CServerNetworkProperty): its engine slot
// (edict), its server class and network parent, and the change notices of
// its sent fields. Embedded in every entity (m_Network) and bound to it at
// construction; it is the networkable the engine and the entity list reach,
// whose Release deletes the entity. Main (server) thread only.
#pragma once

#include "datadesc/datadesc.h"
#include "edict.h"
#include "handles/ehandle.h"
#include "iservernetworkable.h"

class CBaseEntity;
class ServerClass;

class CServerNetworkProperty : public IServerNetworkable {
  DECLARE_SIMPLE_DATADESC();

public:
  CServerNetworkProperty() = default;
  ~CServerNetworkProperty() override;
  CServerNetworkProperty(const CServerNetworkProperty &) = delete;
  CServerNetworkProperty &operator=(const CServerNetworkProperty &) = delete;

  void Init(CBaseEntity *pEntity);

  // IServerNetworkable.
  IHandleEntity *GetEntityHandle() override;
  ServerClass *GetServerClass() override { return m_pServerClass; }
  edict_t *GetEdict() const override { return m_pPev; }
  const char *GetClassName() const override;
  void Release() override;
  int AreaNum() const override { return m_PVSInfo.m_nAreaNum; }
  CBaseNetworkable *GetBaseNetworkable() override { return nullptr; }
  CBaseEntity *GetBaseEntity() override { return m_pOuter; }
  PVSInfo_t *GetPVSInfo() override { return &m_PVSInfo; }

  // Gives the entity its slot (the engine's; the creation of slots comes
  // with the engine's game server) or takes it away.
  void AttachEdict(edict_t *pEdict);
  void DetachEdict();
  edict_t *edict() const { return m_pPev; }
  // The slot's index; -1 without one.
  int entindex() const;

  void SetServerClass(ServerClass *pServerClass) { m_pServerClass = pServerClass; }
  CBaseHandle GetNetworkParentHandle() const { return m_hParent; }
  void SetNetworkParent(const CBaseHandle &hParent) { m_hParent = hParent; }

  // Marks the entity for deletion (EFL_KILLME).
  void MarkForDeletion();
  bool IsMarkedForDeletion() const;

  // The sent field at this offset of the entity changed: the slot is told,
  // or, while changes are deferred, the pending bit is set.
  void NetworkStateChanged(unsigned short offset);
  void NetworkStateChanged();
  void SetDeferStateChanges(bool bDefer) { m_bDeferStateChanges = bDefer; }
  bool HasPendingStateChange() const { return m_bPendingStateChange; }
  void MarkPVSInformationDirty();

private:
  CBaseEntity *m_pOuter = nullptr;
  edict_t *m_pPev = nullptr;
  ServerClass *m_pServerClass = nullptr;
  CBaseHandle m_hParent;
  PVSInfo_t m_PVSInfo;
  bool m_bDeferStateChanges = false;
  bool m_bPendingStateChange = false;
};
