// The local network backdoor: in a single-player game the server hands
// entity state to the client library in the same process instead of packing
// it into bits, sending it over loopback and decoding it again. The backdoor
// creates, updates, puts to sleep and releases client entities itself and
// copies each entity's sent fields from server memory into client memory:
// raw 1, 2, 4 or 12 bytes where both sides use standard proxies, the codec's
// direct copy elsewhere, and only the changed fields when the edict's change
// offsets are current. The client library sees the same notifications, in
// the same order, as for a decoded update.
//
// One object lives in the engine; g_pLocalNetworkBackdoor points at it while
// the client state has it switched on (Attach), else it is null. Main thread
// only, inside the server frame, while the client is not reading entities.
#pragma once

#include "basehandle.h"
#include "basis1/bitvec.h"
#include "basis1/utlvector.h"

class ClientClass;
class CSendTablePrecalc;
class IClientNetworkable;
class RecvTable;
class SendTable;
class ServerClass;
struct StandardRecvProxies;
struct StandardSendProxies;
struct edict_t;

using CEntityBitVec = CBitVec<MAX_EDICTS>;

class CLocalNetworkBackdoor {
public:
  CLocalNetworkBackdoor();

  // One update: BeginUpdate, EntState for each entity, RunDormantChecks,
  // EndUpdate.
  void BeginUpdate();
  void EntState(int iEnt, int iSerialNum, int iClass, const SendTable *pSendTable, const void *pSourceEnt,
                bool bChanged, bool bShouldTransmit);
  void RunDormantChecks();
  void EndUpdate();

  // The server library changed an entity's edict flags: check at the next
  // update whether it must sleep on the client.
  void QueueDormantCheck(int iEnt);
  // Releases the client entity; the next update creates it again.
  void DropEntity(int iEnt);

  // Forgets every client entity without releasing any.
  void ResetAll();
  // Takes over the client entities that exist now.
  void Attach();
  void Detach() { ResetAll(); }

  // Counters and the copied-entity list for the per-frame display.
  int m_nEntityChanges = 0;
  int m_nPropChanges = 0;
  CUtlVector<int> m_CopiedEntities; // index for a partial copy, its negation for a full one

private:
  struct CachedEntityState {
    bool m_bDormant = false;
    int m_iSerialNum = -1;
    void *m_pDataPointer = nullptr;
    IClientNetworkable *m_pNetworkable = nullptr;
  };

  void ForgetEntity(int iEnt);
  void MakeDormant(int iEnt, int iSerialNum);

  CEntityBitVec m_EntsAlive;
  CEntityBitVec m_PrevEntsAlive;
  unsigned short m_EntsCreatedIndices[MAX_EDICTS];
  int m_nEntsCreated = 0;
  unsigned short m_EntsChangedIndices[MAX_EDICTS];
  int m_nEntsChanged = 0;
  CUtlVector<unsigned short> m_PendingDormantChecks;
  CachedEntityState m_CachedEntState[MAX_EDICTS];
};

extern CLocalNetworkBackdoor *g_pLocalNetworkBackdoor;
// The engine's one backdoor object, which g_pLocalNetworkBackdoor points at
// while it is in use.
CLocalNetworkBackdoor &LocalNetworkBackdoorObject();

// Builds the copy lists of every class the client knows, matching each
// client class to the server class of the same network name; fatal for a
// class missing on either side. Nothing when the connection is not loopback.
void InitFastCopy();
// The same over the given server classes, with the two libraries' standard
// proxy tables (null: no property is copied raw).
void LocalTransfer_InitFastCopy(ServerClass *pServerClasses, const StandardSendProxies *pSendProxies,
                                const StandardRecvProxies *pRecvProxies);
// Builds the offset map and copy lists of one server table against its
// client table; adds the properties copied raw (fast) and by codec (slow).
void LocalTransfer_BuildCopyLists(SendTable *pSendTable, RecvTable *pRecvTable,
                                  const StandardSendProxies *pSendProxies,
                                  const StandardRecvProxies *pRecvProxies, int &nFast, int &nSlow);
// Copies one entity's sent fields from server to client memory.
void LocalTransfer_TransferEntity(const edict_t *pEdict, const SendTable *pSendTable, const void *pSrcEnt,
                                  RecvTable *pRecvTable, void *pDestEnt, bool bNewlyCreated,
                                  bool bJustEnteredPVS, int objectID);
// Maps changed byte offsets of an entity to flat property indices, each
// once, in the order found; answers how many.
int MapPropOffsetsToIndices(const edict_t *pEdict, const CSendTablePrecalc *pPrecalc,
                            const unsigned short *pOffsets, int nOffsets, unsigned short *pOut);
// "dt_ShowPartialChangeEnts": the copy statistics on the console overlay,
// once per server frame.
void LocalNetworkBackdoor_DisplayStats();
