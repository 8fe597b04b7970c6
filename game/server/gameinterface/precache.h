// Names the clients must know by index, added to the network string tables
// the library creates: materials, particle systems, effects and movies.
// Adding returns the name's index in its table; looking up a name that is
// missing returns 0, the table's placeholder, after a developer message.
// Before the tables exist nothing is added and every index is 0. Main
// thread only.
#pragma once

int PrecacheMaterial(const char *pMaterialName);
int GetMaterialIndex(const char *pMaterialName);
// Null for an index the table does not hold.
const char *GetMaterialNameFromIndex(int nMaterialIndex);
int PrecacheParticleSystem(const char *pParticleSystemName);
int GetParticleSystemIndex(const char *pParticleSystemName);
int PrecacheEffect(const char *pEffectName);
int GetEffectIndex(const char *pEffectName);
int PrecacheMovie(const char *pMovieName);
