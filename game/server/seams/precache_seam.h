// Stand-ins for what the precache lists ask of services not built yet;
// each line names its owner. Until they land no list is run, nothing is
// recorded, and the physics surface table is empty.
#pragma once

#include "assetcache/iassetcache.h"

#include <cstdint>

// Precache system ("VPrecacheSystem001"): run a list of a kind (named or
// not) through the handler; drop what was cached through the handler.
void PrecacheSystem_RunList(IPrecacheHandler *pHandler, int listKind, const char *pName, bool bPrecache,
                            ResourceList_t hResourceList);
void PrecacheSystem_UncacheAll(IPrecacheHandler *pHandler);
// Resource access control ("VResourceAccessControl001"): whether it
// exists; a name recorded under a list and kind; the end of a level.
bool ResourceAccessControl_Exists();
void ResourceAccessControl_Add(ResourceList_t hResourceList, int kind, const char *pName);
void ResourceAccessControl_LevelEnd();
// Shared game services: material, sound-script and particle-system precache.
int Precache_Material(const char *pName);
int16_t Precache_ScriptSound(const char *pName);
int Precache_ParticleSystem(const char *pName);
// Physics surface properties ("MPhysicsSurfaceProps001"): the number of
// entries, a 16-bit field of an entry by byte offset, and the name of a
// sound-name index.
int PhysicsSurfaceProps_Count();
uint16_t PhysicsSurfaceProps_Field(int surface, int byteOffset);
const char *PhysicsSurfaceProps_SoundName(uint16_t index);
