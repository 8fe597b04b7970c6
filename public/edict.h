// The engine's entity slots (edicts) as the server library sees them: one
// array owned by the engine, an edict's index being its position in it.
// The server library attaches a networked entity to one and raises its
// state flags when the entity's sent state or visibility changes. Main
// (server) thread only.
#pragma once

class IServerNetworkable;
class IServerUnknown;

// Which sent fields of an entity changed this tick, as byte offsets into the
// entity: the server library fills records of one engine-wide block and
// points the edict's accessor at one; the engine's packer reads them. The
// block's serial advances after every tick's packing, which invalidates
// every accessor at once.
constexpr int MAX_CHANGE_OFFSETS = 19;
constexpr int MAX_EDICT_CHANGE_INFOS = 100;

class CEdictChangeInfo {
public:
  unsigned short m_ChangeOffsets[MAX_CHANGE_OFFSETS];
  unsigned short m_nChangeOffsets;
};

struct CSharedEdictChangeInfo {
  unsigned short m_iSerialNumber = 1;
  CEdictChangeInfo m_ChangeInfos[MAX_EDICT_CHANGE_INFOS] = {};
  unsigned short m_nChangeInfos = 0; // records in use
};

// One edict's link into the shared block: valid only while its serial
// equals the block's.
class IChangeInfoAccessor {
public:
  void SetChangeInfo(unsigned short info) { m_iChangeInfo = info; }
  void SetChangeInfoSerialNumber(unsigned short sn) { m_iChangeInfoSerialNumber = sn; }
  unsigned short GetChangeInfo() const { return m_iChangeInfo; }
  unsigned short GetChangeInfoSerialNumber() const { return m_iChangeInfoSerialNumber; }

private:
  unsigned short m_iChangeInfo = 0;
  unsigned short m_iChangeInfoSerialNumber = 0;
};

// State flags.
constexpr int FL_EDICT_CHANGED = 0x1;   // some sent field changed
constexpr int FL_EDICT_FREE = 0x2;      // the slot holds no entity
constexpr int FL_EDICT_FULL = 0x4;      // an entity with a networkable
constexpr int FL_EDICT_FULLCHECK = 0x0; // decided per client by the entity
constexpr int FL_EDICT_ALWAYS = 0x8;    // always sent
constexpr int FL_EDICT_DONTSEND = 0x10; // never sent
constexpr int FL_EDICT_PVSCHECK = 0x20; // sent when in the client's PVS
constexpr int FL_EDICT_DIRTY_PVS_INFORMATION = 0x80;
constexpr int FL_FULL_EDICT_CHANGED = 0x100; // every sent field counts as changed

struct edict_t {
  int m_fStateFlags = FL_EDICT_FREE;
  // The low bits of the serial number of the entity handle of the entity in
  // the slot, which is how clients tell a reused slot from the old one. The
  // engine sets -1 when it clears the slot and adds 1 when it frees it.
  int m_NetworkSerialNumber = 0;
  IServerNetworkable *m_pNetworkable = nullptr;
  IServerUnknown *m_pUnk = nullptr;

  bool IsFree() const { return (m_fStateFlags & FL_EDICT_FREE) != 0; }
  // A sent field at this byte offset of the entity changed: the offset joins
  // the edict's record in the shared block; when no record is free, or the
  // edict's is full, the whole edict counts as changed. Defined by the
  // module that changes entities (the server library), which reaches the
  // block and the accessor through the engine.
  void StateChanged(unsigned short offset);
  // Every sent field changed; the edict's record is let go.
  void StateChanged();
  IChangeInfoAccessor *GetChangeAccessor() const;
};

// The engine's shared change block as the server library holds it; null
// until the library is started by an engine.
extern CSharedEdictChangeInfo *g_pSharedChangeInfo;
