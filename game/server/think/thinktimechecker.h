// The think-time checker: with "sv_thinktimecheck" on, it collects the
// thinks of each frame by think time and prints, when the next frame's
// first think comes, which entities thought at the same time. Main
// (server) thread only.
#pragma once

#include "basehandle.h"

#include "basis1/utlvector.h"

class CBaseEntity;

class CThinkTimeChecker {
public:
  // One think run in frame nFrame (the tick count) at thinkTime.
  void Record(int nFrame, CBaseEntity *pEntity, float thinkTime, int nNextThinkTick);

private:
  struct Item {
    float thinkTime = 0.0f;
    int tick = 0;
    CUtlVector<CBaseHandle> entities;
  };
  void Report();

  int m_nFrame = 0;
  bool m_bActive = false;
  CUtlVector<Item *> m_Items; // ascending think time
};

extern CThinkTimeChecker g_ThinkTimeChecker;
