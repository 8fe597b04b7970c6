// A named think context of an entity (thinkfunc_t): its own function and
// next tick beside the entity's main think. This is the record and its
// description; scheduling and running contexts come with the think code.
#pragma once

#include "datadesc/datadesc.h"
#include "string_t.h"

class CBaseEntity;
class ISaveRestoreOps;

using BASEPTR = void (CBaseEntity::*)();

struct thinkfunc_t {
  DECLARE_SIMPLE_DATADESC();

  BASEPTR m_pfnThink = nullptr; // saved by name through the contexts' save operations
  string_t m_iszContext;
  int m_nNextThinkTick = 0;
  int m_nLastThinkTick = 0;
};

// Server time in ticks: a time becomes the nearest tick, -1.0 stays -1
// (never); a tick reads back as tick x interval, -1 as -1.0.
int TimeToThinkTick(float time);
float ThinkTickToTime(int tick);

// The save operations of an entity's array of contexts.
ISaveRestoreOps *GetThinkContextsSaveRestoreOps();
