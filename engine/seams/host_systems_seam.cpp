// The seam for the systems the engine frame needs before they exist.
#include "host/host_systems.h"

namespace {
CHostSystems s_Seam;
CHostSystems *s_pSystems = &s_Seam;
} // namespace

CHostSystems &HostSystems() { return *s_pSystems; }
void SetHostSystems(CHostSystems *pSystems) { s_pSystems = pSystems ? pSystems : &s_Seam; }
