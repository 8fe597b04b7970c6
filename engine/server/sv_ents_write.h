// Snapshot delta writing: the entity part of a snapshot, one packet-entities
// message. CBaseServer::WriteDeltaEntities compares the entities a client
// receives in its new frame with those of the frame it acknowledged and
// writes, per entity, whether it enters the client's view, leaves it (and
// perhaps is gone), changes (only its changed properties) or stays as it
// was; then the explicit deletions. Without an acknowledged frame the whole
// frame goes out against the class baselines.
//
// The message, LSB-first:
//   type (6 bits, svc_PacketEntities), max entries (11), is-delta (1),
//   [delta-from tick (32, signed) when delta], baseline index (1),
//   updated entries (11), data length in bits (20), update-baseline (1),
//   entity data.
// The three fields after the baseline index are written as 32 zero bits
// first and patched once the entity data is known.
// Entity data: per header, WriteUBitVar(index - last written - 1), then two
// bits: 00 delta, 01 enter, 10 leave, 11 leave and delete. Enter carries the
// class id (the server's class bits) and the serial number (10 bits), then
// the properties against the baseline; delta carries the changed properties.
// A delta ends with deletions: bit 1 and an 11-bit index each, then bit 0.
//
// One writer per client and snapshot; the snapshots are read-only here, so
// clients may be written on several threads at once.
#pragma once

#include "basehandle.h"
#include "basis1/bitvec.h"

class bf_write;
class CBaseClient;
class CBaseServer;
class CClientFrame;
class CFrameSnapshot;
class PackedEntity;

// Serial numbers of networked entities travel in 10 bits.
constexpr int NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS = 10;
// End of an entity walk.
constexpr int ENTITY_SENTINEL = 9999;

// Header flags.
enum { FHDR_ZERO = 0, FHDR_LEAVEPVS = 1, FHDR_DELETE = 2, FHDR_ENTERPVS = 4 };

class CEntityInfo {
public:
  enum UpdateType { EnterPVS = 0, LeavePVS = 1, DeltaEnt = 2, PreserveEnt = 3 };

  CEntityInfo() = default;
  virtual ~CEntityInfo() = default;
  CEntityInfo(const CEntityInfo &) = delete;
  CEntityInfo &operator=(const CEntityInfo &) = delete;

  bool m_bDelta = false;
  CClientFrame *m_pOldFrame = nullptr;
  CClientFrame *m_pNewFrame = nullptr;
  int m_Operation = PreserveEnt;
  int m_iOldIndex = -1;
  int m_iNewIndex = -1;
};

class CEntityWriteInfo : public CEntityInfo {
public:
  CEntityWriteInfo() = default;
  ~CEntityWriteInfo() override = default;

  // The next entity of the old or the new frame, or ENTITY_SENTINEL.
  void AdvanceOld();
  void AdvanceNew();

  int m_iLastWritten = -1;
  int m_nHeaders = 0;
  bf_write *m_pWriter = nullptr;
  int m_iClientEntity = 0;
  PackedEntity *m_pOldPacked = nullptr;
  PackedEntity *m_pNewPacked = nullptr;
  CBitVec<MAX_EDICTS> m_DeletedBits;
  CFrameSnapshot *m_pOldSnapshot = nullptr;
  CFrameSnapshot *m_pNewSnapshot = nullptr;
  CFrameSnapshot *m_pBaselineSnapshot = nullptr;
  CBaseServer *m_pWritingServer = nullptr;
  int m_nEnterProps = 0;
  bool m_bCull = true;
  CBaseClient *m_pClient = nullptr; // whose frame this is: tracing and baseline bits
};

void SV_WriteEntityHeader(CEntityWriteInfo &u, int iEdict, int nFlags);
// Answers the number of deletions written.
int SV_WriteExplicitDeletions(CEntityWriteInfo &u);
