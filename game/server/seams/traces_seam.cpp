// Stand-in for the trace helpers (see traces_seam.h).
#include "seams/traces_seam.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"

#include "ienginetrace.h"

namespace {
class CSkipOneFilter final : public CTraceFilter {
public:
  CSkipOneFilter(IHandleEntity *pSkip, TraceExtraShouldHitFunc_t pExtra) : m_pSkip(pSkip), m_pExtra(pExtra) {}
  bool ShouldHitEntity(IHandleEntity *pEntity, int contentsMask) override {
    if (pEntity == m_pSkip)
      return false;
    return !m_pExtra || m_pExtra(pEntity, contentsMask);
  }

private:
  IHandleEntity *m_pSkip;
  TraceExtraShouldHitFunc_t m_pExtra;
};
} // namespace

void Traces_TraceLine(const Vector &vStart, const Vector &vEnd, unsigned int mask, CBaseEntity *pIgnore, int,
                      TraceExtraShouldHitFunc_t pExtraShouldHitFunc, trace_t *pTrace) {
  pTrace->Clear();
  pTrace->startPos = vStart;
  pTrace->endPos = vEnd;
  if (!enginetrace)
    return;
  Ray_t ray;
  ray.Init(vStart, vEnd);
  CSkipOneFilter filter(pIgnore, pExtraShouldHitFunc);
  enginetrace->TraceRay(ray, mask, &filter, pTrace);
}
