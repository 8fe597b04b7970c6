// A game server with its edicts allocated, a server library entity interface
// that records which slots it was told to free, and server time set in
// half-second ticks so that times are exact.
#pragma once

#include "engine/server/game_server_reset.h"
#include "host/sys.h"
#include "server/framesnapshot.h"
#include "server/server.h"
#include "server/sv_edict.h"

#include "iservergamedll.h"

#include <gtest/gtest.h>

#include <vector>

class RecordingGameEnts final : public IServerGameEnts {
public:
  void MarkEntitiesAsTouching(edict_t *, edict_t *) override {}
  void FreeContainingEntity(edict_t *e) override { m_Freed.push_back(NUM_FOR_EDICT(e)); }
  edict_t *BaseEntityToEdict(CBaseEntity *) override { return nullptr; }
  CBaseEntity *EdictToBaseEntity(edict_t *) override { return nullptr; }
  void CheckTransmit(CCheckTransmitInfo *, const unsigned short *, int) override {}
  void PrepareForFullUpdate(edict_t *) override {}

  std::vector<int> m_Freed;
};

class EdictTest : public testing::Test {
protected:
  static constexpr float TICK = 0.5f;

  void SetUp() override {
    ResetGameServer();
    sv.m_flTickInterval = TICK;
    AllocateFor(2);
    m_pOldEnts = serverGameEnts;
    serverGameEnts = &m_Ents;
  }
  void TearDown() override {
    serverGameEnts = m_pOldEnts;
    // Empties the explicit-delete queue a test may have filled.
    if (sv.edicts)
      framesnapshotmanager.CaptureTickSnapshot(sv.m_nTickCount)->ReleaseReference();
    framesnapshotmanager.LevelChanged();
    SV_FreeEdicts();
    ResetGameServer();
  }

  void AllocateFor(int maxClients, int maxEdicts = MAX_EDICTS) {
    sv.m_nMaxClients = maxClients;
    SV_AllocateEdicts(maxEdicts, maxClients);
  }
  void SetTime(float seconds) { sv.m_nTickCount = int(seconds / TICK); }

  RecordingGameEnts m_Ents;
  IServerGameEnts *m_pOldEnts = nullptr;
};
