// The engine's entity slots (edicts) as the server library sees them: one
// array owned by the engine, an edict's index being its position in it.
// The server library attaches a networked entity to one and raises its
// state flags when the entity's sent state or visibility changes. Main
// (server) thread only.
#pragma once

class IServerNetworkable;
class IServerUnknown;

// State flags.
constexpr int FL_EDICT_CHANGED = 0x1;   // some sent field changed
constexpr int FL_EDICT_FREE = 0x2;      // the slot holds no entity
constexpr int FL_EDICT_FULL = 0x4;      // an entity with a networkable
constexpr int FL_EDICT_ALWAYS = 0x8;    // always sent
constexpr int FL_EDICT_DONTSEND = 0x10; // never sent
constexpr int FL_EDICT_PVSCHECK = 0x20; // sent when in the client's PVS
constexpr int FL_EDICT_DIRTY_PVS_INFORMATION = 0x80;
constexpr int FL_FULL_EDICT_CHANGED = 0x100; // every sent field counts as changed

struct edict_t {
  int m_fStateFlags = FL_EDICT_FREE;
  // The low bits of the serial number of the entity handle of the entity in
  // the slot, which is how clients tell a reused slot from the old one.
  int m_NetworkSerialNumber = 0;
  IServerNetworkable *m_pNetworkable = nullptr;
  IServerUnknown *m_pUnk = nullptr;

  bool IsFree() const { return (m_fStateFlags & FL_EDICT_FREE) != 0; }
  // A sent field at this offset of the entity changed. Every field is taken
  // as changed until the change records of single fields are kept.
  void StateChanged(unsigned short offset) {
    (void)offset;
    m_fStateFlags |= FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED;
  }
  void StateChanged() { m_fStateFlags |= FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED; }
};
