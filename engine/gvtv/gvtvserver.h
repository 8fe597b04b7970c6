// The broadcast relay server as far as its frame cache goes. A stand-in: the
// relay server declares the full CGVTVServer and keeps GetFrameForTick and
// the cache from gvtv_framecache.cpp.
#pragma once

#include "basis1/utlvector.h"
#include "client/clientframe.h"

class CGVTVServer : public CClientFrameManager {
public:
  // The stored frame of exactly that tick, or null (also for a negative
  // tick). While "tv_deltacache" is not 0, answers come from a small cache
  // of {frame, tick} pairs that the relay client's lookups fill.
  CClientFrame *GetFrameForTick(int nTick);
  // Empties the cache, keeping its storage: the relay calls this whenever it
  // takes a new current frame in its per-tick update.
  void ClearFrameCache() { m_FrameCache.RemoveAll(); }
  int GetFrameCacheCount() const { return m_FrameCache.Count(); }

private:
  struct CFrameCacheEntry_s {
    CClientFrame *pFrame;
    int nTick;
  };
  CUtlVector<CFrameCacheEntry_s> m_FrameCache;
};
