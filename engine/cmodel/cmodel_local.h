// The collision model's private parts: the trace context that one running
// trace owns, and the leaf and brush tests the sweeps, point queries and
// brush lists share.
#pragma once

#include "cmodel.h"
#include "cmodel_bsp.h"

#include "basis1/tslist.h"
#include "ray.h"
#include "trace.h"

#include <vector>

// Collision distances keep this far from planes.
constexpr float DIST_EPSILON = 0.03125f;

// One running trace: its sweep, its result so far, and the visit stamps
// that test each brush once per trace. Contexts are pooled and reused; a
// trace nested in another uses the next check depth of the same context.
constexpr int MAX_CHECK_COUNT_DEPTH = 2;
struct TraceInfo_t : TSLNodeBase_t {
  Vector m_start, m_end, m_mins, m_maxs, m_extents, m_delta, m_invDelta;
  trace_t m_trace;
  int m_contents = 0; // the mask
  bool m_ispoint = false;
  bool m_isswept = false;
  const CollisionBSPData *m_pBSPData = nullptr;
  Vector m_DispStabDir;
  bool m_bDispHit = false;

  int m_nCheckDepth = -1;
  int m_Count[MAX_CHECK_COUNT_DEPTH] = {};
  std::vector<int> m_BrushCounters[MAX_CHECK_COUNT_DEPTH]; // brush count + 1
  std::vector<int> m_DispCounters[MAX_CHECK_COUNT_DEPTH];
  std::vector<int> m_BrushList; // the indices of a brush list that borrows the context

  // True the first time a brush is met at the current depth.
  bool VisitBrush(int brush) {
    int &stamp = m_BrushCounters[m_nCheckDepth][brush];
    if (stamp == m_Count[m_nCheckDepth])
      return false;
    stamp = m_Count[m_nCheckDepth];
    return true;
  }
};

// Opens a check level: raises the depth and advances its visit number; a
// wrapped number restarts at 1 with that depth's stamps cleared.
void CM_BeginTraceCheck(TraceInfo_t *pTraceInfo);
// Closes the level the matching begin opened.
void CM_EndTraceCheck(TraceInfo_t *pTraceInfo);

// A context from the pool (or a new one) sized for the loaded map, with a
// check level opened; EndTrace closes the level and pools it again.
TraceInfo_t *BeginTrace();
void EndTrace(TraceInfo_t *&pTraceInfo);
// Frees every pooled context (engine shutdown).
void CM_FreeTraceContexts();

// Sets the sweep of a context from a ray and a mask.
void CM_SetupTrace(TraceInfo_t *pTraceInfo, const Ray_t &ray, int mask);

// Stationary: the box at the context's start inside one brush sets
// startSolid and allSolid.
void CM_TestBoxInBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush);
// Swept: clips the context's sweep against one brush.
template <bool IS_POINT> void CM_ClipBoxToBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush);
// The brush is passed through by this mask (the no-draw skip).
bool CM_SkipNodrawBrush(const CollisionBSPData &bsp, const cbrush_t &brush, int mask);

// The box leaf walk from a head node: up to capacity leaves, breadth-first;
// pTopNode (may be null) gets the first node the box straddles.
int CM_BoxLeafnumsFromNode(const Vector &centre, const Vector &halfSize, int headNode, int *pList,
                           int capacity, int *pTopNode);
