// Stand-ins for the physics integration and the command-issuer
// test (see benchmark_seam.h).
#include "seams/benchmark_seam.h"

void Props_ApplyForceCenter(CBaseEntity *, const Vector &) {}
bool ClientMessages_IsCommandIssuedByServerAdmin() { return true; }
