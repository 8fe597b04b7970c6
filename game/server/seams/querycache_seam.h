// Stand-ins for what the entity query cache asks of systems not built yet.
#pragma once

#include "querycache/querycache.h"

// Debug overlay: a line with both ends raised by 0.1 units. Not drawn yet.
void QueryCache_DebugDrawLineRaised(const Vector &vStart, const Vector &vEnd, int r, int g, int b,
                                    bool bNoDepthTest, float flDuration);
// The model cache's two locks, worker lock first (see mdlcache_lock.h).
void QueryCache_LockModelCache();
void QueryCache_UnlockModelCache();
