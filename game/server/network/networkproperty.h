// An entity's network property (CServerNetworkProperty): its engine slot
// (edict), its server class and network parent, the visibility clusters and
// areas it touches, and the change notices of its sent fields. Embedded in
// every entity (m_Network) and bound to it at construction; it is the
// networkable the engine and the entity list reach, whose Release deletes
// the entity. Main (server) thread only.
#pragma once

#include "datadesc/datadesc.h"
#include "edict.h"
#include "eiface.h"
#include "handles/ehandle.h"
#include "iservernetworkable.h"
#include "timedevents/timedeventmgr.h"

class CBaseEntity;
class CCheckTransmitInfo;
class ServerClass;

class CServerNetworkProperty : public IServerNetworkable, public IEventRegisterCallback {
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
  // "" when the entity has no class name.
  const char *GetClassName() const override;
  void Release() override;
  // After rebuilding the cluster list when the slot marks it dirty.
  int AreaNum() const override;
  CBaseNetworkable *GetBaseNetworkable() override { return nullptr; }
  CBaseEntity *GetBaseEntity() override { return m_pOuter; }
  PVSInfo_t *GetPVSInfo() override { return &m_PVSInfo; }

  // Gives the entity a slot: the one required, or a free one the engine
  // creates. The slot leaves with DetachEdict, or is freed by the engine
  // when the property is destroyed.
  void AttachEdict(edict_t *pRequiredEdict = nullptr);
  void DetachEdict();
  edict_t *edict() const { return m_pPev; }
  // The slot's index; -1 without one.
  int entindex() const;

  void SetServerClass(ServerClass *pServerClass) { m_pServerClass = pServerClass; }
  CBaseHandle GetNetworkParentHandle() const { return m_hParent; }
  void SetNetworkParent(const CBaseHandle &hParent) { m_hParent = hParent; }
  // The parent's network property; null when the handle does not resolve.
  CServerNetworkProperty *GetNetworkParent();

  // The engine rebuilds the clusters and areas when the slot marks them dirty.
  void RecomputePVSInformation();
  // Whether a client may see the entity: one of its areas is the client's
  // or connected to it, and one of its clusters is in the client's PVS.
  bool IsInPVS(const CCheckTransmitInfo *pInfo);
  // Whether the entity lies in the given PVS (clusters only).
  bool IsInPVS(const edict_t *pRecipient, const void *pvs, int pvssize);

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

  // The timed event: a pending change marks the slot changed as a whole.
  void FireEvent() override;
  TimedEventRecord &TimerEvent() { return m_TimerEvent; }

private:
  CBaseEntity *m_pOuter = nullptr;
  edict_t *m_pPev = nullptr;
  ServerClass *m_pServerClass = nullptr;
  CBaseHandle m_hParent;
  PVSInfo_t m_PVSInfo;
  // What the engine fills; m_PVSInfo mirrors it for the engine's readers.
  EntityClusterInfo m_ClusterInfo;
  TimedEventRecord m_TimerEvent;
  bool m_bDeferStateChanges = false;
  bool m_bPendingStateChange = false;
};
