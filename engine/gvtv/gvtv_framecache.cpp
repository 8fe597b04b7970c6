// The relay server's cache of frames looked up by tick.
#include "gvtvserver.h"

#include "basis1/convar.h"

ConVar tv_deltacache("tv_deltacache", "2", 0, "Enable delta entity bit stream cache");

CClientFrame *CGVTVServer::GetFrameForTick(int nTick) {
  if (tv_deltacache.GetInt() == 0)
    return GetClientFrame(nTick, true);

  for (const CFrameCacheEntry_s &entry : m_FrameCache) {
    if (entry.nTick == nTick)
      return entry.pFrame;
  }
  CFrameCacheEntry_s entry;
  entry.nTick = nTick;
  entry.pFrame = GetClientFrame(nTick, true);
  m_FrameCache.AddToTail(entry);
  return entry.pFrame;
}
