// Stand-in for the trace helpers (UTIL_TraceLine and the simple trace
// filter, server utilities): a line through the engine's trace service that
// skips the entity to ignore and asks the extra hit test. The collision
// group is not applied until the real filter lands.
#pragma once

class CBaseEntity;
class IHandleEntity;
class Vector;
struct trace_t;

using TraceExtraShouldHitFunc_t = bool (*)(IHandleEntity *pHandleEntity, int contentsMask);

void Traces_TraceLine(const Vector &vStart, const Vector &vEnd, unsigned int mask, CBaseEntity *pIgnore,
                      int collisionGroup, TraceExtraShouldHitFunc_t pExtraShouldHitFunc, trace_t *pTrace);
