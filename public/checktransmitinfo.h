// The record of one client's transmit check: what the engine hands the
// server library's CheckTransmit for each client it sends a snapshot to,
// and which entities the library marks for it. The game client keeps one
// for the current tick and a copy of the previous tick's. Main thread.
#pragma once

#include "basehandle.h"
#include "basis1/bitvec.h"

struct edict_t;

constexpr int PAS_PVS_SIZE = 8192;      // bytes of a client's visibility set
constexpr int MAX_WORLD_AREAS = 8;      // areas a client sees at most
constexpr int MAX_TRANSMIT_AREAS = 256; // map areas (one connectivity byte each)

class CCheckTransmitInfo {
public:
  edict_t *m_pClientEnt = nullptr;
  unsigned char m_PVS[PAS_PVS_SIZE] = {};
  int m_nPVSSize = 0; // bytes of m_PVS in use
  // The entities to send: the client frame's transmit bits.
  CBitVec<MAX_EDICTS> *m_pTransmitEdict = nullptr;
  // Entities a relay client always receives; null for a player.
  CBitVec<MAX_EDICTS> *m_pTransmitAlways = nullptr;
  int m_AreasNetworked = 0; // areas in m_Areas
  int m_Areas[MAX_WORLD_AREAS] = {};
  unsigned char m_AreaFloodNums[MAX_TRANSMIT_AREAS] = {}; // connectivity number of each map area
  int m_nMapAreas = 0;
};
