// Stand-ins for the props, the physics integration and the command-issuer
// test (see benchmark_seam.h).
#include "seams/benchmark_seam.h"

CBaseEntity *Props_CreatePhysicsPropInPlace(const char *, const Vector &, const Vector &, CBaseEntity *, bool,
                                            const char *) {
  return nullptr;
}
void Props_ApplyForceCenter(CBaseEntity *, const Vector &) {}
bool ClientMessages_IsCommandIssuedByServerAdmin() { return true; }
