// Stand-ins for what the server benchmark asks of systems not built yet.
#pragma once

class CBaseEntity;
class Vector;

// Physics integration: a force at the centre of the entity's physics object.
void Props_ApplyForceCenter(CBaseEntity *pEntity, const Vector &force);
// Client messages: whether the running command came from the server console
// or the listen-server host (the server console, until players land).
bool ClientMessages_IsCommandIssuedByServerAdmin();
