// Stand-ins for what the entity query cache asks of systems not built yet.
#pragma once

#include "querycache/querycache.h"

// The model cache's two locks, worker lock first (see mdlcache_lock.h).
void QueryCache_LockModelCache();
void QueryCache_UnlockModelCache();
