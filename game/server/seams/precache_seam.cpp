// Stand-ins for the precache lists' services (see precache_seam.h).
#include "seams/precache_seam.h"

void PrecacheSystem_RunList(IPrecacheHandler *, int, const char *, bool, ResourceList_t) {}
void PrecacheSystem_UncacheAll(IPrecacheHandler *) {}
bool ResourceAccessControl_Exists() { return false; }
void ResourceAccessControl_Add(ResourceList_t, int, const char *) {}
void ResourceAccessControl_LevelEnd() {}
int Precache_Material(const char *) { return 0; }
int16_t Precache_ScriptSound(const char *) { return 0; }
int Precache_ParticleSystem(const char *) { return 0; }
int PhysicsSurfaceProps_Count() { return 0; }
uint16_t PhysicsSurfaceProps_Field(int, int) { return 0; }
const char *PhysicsSurfaceProps_SoundName(uint16_t) { return ""; }
