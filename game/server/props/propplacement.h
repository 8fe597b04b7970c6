// Placing a physics prop where its model fits: the server benchmark drops
// props around its players this way. Main thread only.
#pragma once

class CBaseEntity;
class Vector;

// A new entity of the class with the model, placed where a sweep of the
// model's box from start towards end (ignoring pIgnore, which also becomes
// its owner) first stops, then spawned and activated. Null when the model
// is not precached, when the sweep starts in solid, or when there is no
// trace service or no such class.
CBaseEntity *CreatePhysicsPropInPlace(const char *pModelName, const Vector &vStart, const Vector &vEnd,
                                      CBaseEntity *pIgnore, bool bRandomize, const char *pClassName);
