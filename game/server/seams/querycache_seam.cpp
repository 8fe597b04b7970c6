// Stand-ins for the query cache's overlay line and model-cache locks
// (see querycache_seam.h).
#include "seams/querycache_seam.h"

void QueryCache_DebugDrawLineRaised(const Vector &, const Vector &, int, int, int, bool, float) {}
void QueryCache_LockModelCache() {}
void QueryCache_UnlockModelCache() {}
