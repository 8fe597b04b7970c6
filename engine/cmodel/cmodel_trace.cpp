// The nesting of trace checks.
#include "cmodel.h"

#include "basis0/dbg.h"

void CM_BeginTraceCheck(TraceInfo_t *pTraceInfo) {
  Assert(pTraceInfo->m_nCheckDepth + 1 < MAX_CHECK_COUNT_DEPTH);
  ++pTraceInfo->m_nCheckDepth;
  ++pTraceInfo->m_Count[pTraceInfo->m_nCheckDepth];
}

// No check of its own: the level's owner balanced it.
void CM_EndTraceCheck(TraceInfo_t *pTraceInfo) { --pTraceInfo->m_nCheckDepth; }
