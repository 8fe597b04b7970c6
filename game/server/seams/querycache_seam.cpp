// Stand-ins for the query cache's model-cache locks
// (see querycache_seam.h).
#include "seams/querycache_seam.h"

void QueryCache_LockModelCache() {}
void QueryCache_UnlockModelCache() {}
