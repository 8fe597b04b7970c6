// Stand-ins for what the server benchmark asks of systems not built yet.
#pragma once

class CBaseEntity;
class Vector;

// Props: places a physics prop of the class and model by sweeping its box
// from the start towards the end; null when the model is unknown or no
// place is found (always, until props land).
CBaseEntity *Props_CreatePhysicsPropInPlace(const char *pModelName, const Vector &vStart, const Vector &vEnd,
                                            CBaseEntity *pIgnore, bool bRandomize, const char *pClassName);
// Physics integration: a force at the centre of the entity's physics object.
void Props_ApplyForceCenter(CBaseEntity *pEntity, const Vector &force);
// Client messages: whether the running command came from the server console
// or the listen-server host (the server console, until players land).
bool ClientMessages_IsCommandIssuedByServerAdmin();
