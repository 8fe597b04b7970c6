// Entity handles: one 32-bit value naming an entity list slot and the
// slot's serial number at the time the handle was made. A handle resolves
// only while the slot's serial is unchanged, so a handle kept across the
// removal of its entity names nothing even after the slot is reused (until
// the serial has wrapped through all 32,768 values). Shared by both game
// libraries and the engine; plain values, no locking.
#pragma once

#include <cstdint>

// Engine edicts: networked entities take the slot of their edict index.
constexpr int MAX_EDICT_BITS = 11;
constexpr int MAX_EDICTS = 1 << MAX_EDICT_BITS;

// Entity list slots: 8,192, of which 0-2,047 are the edicts' and
// 2,049-8,191 are handed out to non-networked entities (2,048 never is).
constexpr int NUM_ENT_ENTRY_BITS = MAX_EDICT_BITS + 2;
constexpr int NUM_ENT_ENTRIES = 1 << NUM_ENT_ENTRY_BITS;
constexpr int ENT_ENTRY_MASK = NUM_ENT_ENTRIES - 1;
constexpr int FIRST_NONNETWORKED_ENT_ENTRY = MAX_EDICTS + 1;

// Serial numbers have 15 bits and sit in bits 16-31 of a handle.
constexpr int NUM_SERIAL_NUM_BITS = 15;
constexpr int NUM_SERIAL_NUM_SHIFT_BITS = 16;
constexpr int NUM_SERIAL_NUMBERS = 1 << NUM_SERIAL_NUM_BITS;

constexpr uint32_t INVALID_EHANDLE_INDEX = 0xFFFFFFFF;

class IHandleEntity;

class CBaseHandle {
public:
  constexpr CBaseHandle() = default;
  constexpr CBaseHandle(int iEntry, int iSerialNumber) { Init(iEntry, iSerialNumber); }
  constexpr explicit CBaseHandle(uint32_t value) : m_Index(value) {}

  constexpr void Init(int iEntry, int iSerialNumber) {
    m_Index = uint32_t(iEntry & 0xFFFF) | (uint32_t(iSerialNumber & (NUM_SERIAL_NUMBERS - 1))
                                          << NUM_SERIAL_NUM_SHIFT_BITS);
  }
  constexpr void Term() { m_Index = INVALID_EHANDLE_INDEX; }

  constexpr bool IsValid() const { return m_Index != INVALID_EHANDLE_INDEX; }
  // The slot it addresses; the invalid handle addresses the last slot, 8,191.
  constexpr int GetEntryIndex() const { return int(m_Index & ENT_ENTRY_MASK); }
  // The serial number; 0xFFFF (no slot's serial) for the invalid handle.
  constexpr int GetSerialNumber() const { return int(m_Index >> NUM_SERIAL_NUM_SHIFT_BITS); }
  constexpr uint32_t ToInt() const { return m_Index; }

  constexpr bool operator==(const CBaseHandle &other) const = default;
  constexpr bool operator<(const CBaseHandle &other) const { return m_Index < other.m_Index; }

  // Makes this handle name the entity (the invalid handle for null).
  const CBaseHandle &Set(const IHandleEntity *pEntity);
  // The entity named, through the library's entity list; null when stale.
  IHandleEntity *Get() const;

private:
  uint32_t m_Index = INVALID_EHANDLE_INDEX;
};
