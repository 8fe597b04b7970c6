// Box and ray traces through the collision tree: the pooled trace contexts,
// the sweep that splits the segment at node planes, and the stationary test.
#include "cmodel_local.h"

#include "basis0/dbg.h"
#include "mathlib/mathlib.h"

#include <algorithm>
#include <cmath>

// --- Trace contexts -------------------------------------------------------------

void CM_BeginTraceCheck(TraceInfo_t *pTraceInfo) {
  Assert(pTraceInfo->m_nCheckDepth + 1 < MAX_CHECK_COUNT_DEPTH);
  const int depth = ++pTraceInfo->m_nCheckDepth;
  if (++pTraceInfo->m_Count[depth] == 0) {
    // The stamps could now match a visit number of long ago.
    pTraceInfo->m_Count[depth] = 1;
    std::fill(pTraceInfo->m_BrushCounters[depth].begin(), pTraceInfo->m_BrushCounters[depth].end(), 0);
    std::fill(pTraceInfo->m_DispCounters[depth].begin(), pTraceInfo->m_DispCounters[depth].end(), 0);
  }
}

// No check of its own: the level's owner balanced it.
void CM_EndTraceCheck(TraceInfo_t *pTraceInfo) { --pTraceInfo->m_nCheckDepth; }

namespace {
CTSListBase &TracePool() {
  static CTSListBase s_Pool;
  return s_Pool;
}
} // namespace

TraceInfo_t *BeginTrace() {
  TraceInfo_t *pTraceInfo = static_cast<TraceInfo_t *>(TracePool().Pop());
  if (!pTraceInfo)
    pTraceInfo = new TraceInfo_t;
  const CollisionBSPData &bsp = GetCollisionBSPData();
  const size_t nBrushes = size_t(bsp.NumBrushes()) + 1;
  if (pTraceInfo->m_BrushCounters[0].size() != nBrushes) {
    // Another map: fresh stamps for its brushes and displacements.
    for (int depth = 0; depth < MAX_CHECK_COUNT_DEPTH; ++depth) {
      pTraceInfo->m_BrushCounters[depth].assign(nBrushes, 0);
      pTraceInfo->m_DispCounters[depth].assign(size_t(bsp.numDisplacements), 0);
      pTraceInfo->m_Count[depth] = 0;
    }
  }
  CM_BeginTraceCheck(pTraceInfo);
  pTraceInfo->m_pBSPData = &bsp;
  return pTraceInfo;
}

void EndTrace(TraceInfo_t *&pTraceInfo) {
  CM_EndTraceCheck(pTraceInfo);
  TracePool().Push(pTraceInfo);
  pTraceInfo = nullptr;
}

void CM_FreeTraceContexts() {
  for (TSLNodeBase_t *pNode = TracePool().Detach(); pNode;) {
    TSLNodeBase_t *pNext = pNode->Next;
    delete static_cast<TraceInfo_t *>(pNode);
    pNode = pNext;
  }
}

void CM_SetupTrace(TraceInfo_t *pTraceInfo, const Ray_t &ray, int mask) {
  pTraceInfo->m_start = ray.m_Start;
  pTraceInfo->m_end = ray.m_Start + ray.m_Delta;
  pTraceInfo->m_extents = ray.m_Extents;
  pTraceInfo->m_mins = -ray.m_Extents;
  pTraceInfo->m_maxs = ray.m_Extents;
  pTraceInfo->m_delta = ray.m_Delta;
  ray.ReciprocalDelta(pTraceInfo->m_invDelta);
  pTraceInfo->m_contents = mask;
  pTraceInfo->m_ispoint = ray.m_IsRay;
  pTraceInfo->m_isswept = ray.m_IsSwept;
  pTraceInfo->m_DispStabDir.Zero();
  pTraceInfo->m_bDispHit = false;
}

// --- The sweep ------------------------------------------------------------------

namespace {

// Stationary: every brush of the leaf the box lies inside.
void TestInLeaf(TraceInfo_t *pTraceInfo, int leafIndex) {
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  const cleaf_t &leaf = bsp.leafs[leafIndex];
  for (int i = 0; i < leaf.numLeafBrushes; ++i) {
    const int brushIndex = bsp.leafBrushes[leaf.firstLeafBrush + i];
    if (!pTraceInfo->VisitBrush(brushIndex))
      continue;
    const cbrush_t &brush = bsp.brushes[brushIndex];
    if (!(brush.contents & pTraceInfo->m_contents))
      continue;
    CM_TestBoxInBrush(pTraceInfo, brush);
    if (pTraceInfo->m_trace.fraction == 0.0f)
      return;
  }
  // Displacements join this test when their collision is built.
}

void StationaryTest(TraceInfo_t *pTraceInfo, int headNode) {
  const Vector one(1, 1, 1);
  const Vector centre = pTraceInfo->m_start;
  const Vector halfSize = pTraceInfo->m_extents + one;
  int leafs[1024];
  const int count = CM_BoxLeafnumsFromNode(centre, halfSize, headNode, leafs, 1024, nullptr);
  bool bAnyOpen = false;
  for (int i = 0; i < count; ++i) {
    if (!(pTraceInfo->m_pBSPData->leafs[leafs[i]].contents & CONTENTS_SOLID))
      bAnyOpen = true;
    if (!pTraceInfo->m_trace.allSolid)
      TestInLeaf(pTraceInfo, leafs[i]);
  }
  if (!bAnyOpen) {
    trace_t &trace = pTraceInfo->m_trace;
    trace.allSolid = trace.startSolid = true;
    trace.fraction = 0.0f;
    trace.fractionLeftSolid = 1.0f;
  }
}

template <bool IS_POINT> void TraceToLeaf(TraceInfo_t *pTraceInfo, int leafIndex) {
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  const cleaf_t &leaf = bsp.leafs[leafIndex];
  const int mask = pTraceInfo->m_contents;
  for (int i = 0; i < leaf.numLeafBrushes; ++i) {
    const int brushIndex = bsp.leafBrushes[leaf.firstLeafBrush + i];
    if (!pTraceInfo->VisitBrush(brushIndex))
      continue;
    const cbrush_t &brush = bsp.brushes[brushIndex];
    if (!(brush.contents & mask) || CM_SkipNodrawBrush(bsp, brush, mask))
      continue;
    CM_ClipBoxToBrush<IS_POINT>(pTraceInfo, brush);
    if (pTraceInfo->m_trace.fraction == 0.0f)
      break;
  }
  if (pTraceInfo->m_trace.startSolid)
    return;
  // Displacements join here when their collision is built; a displacement
  // hit facing along the sweep would then make it solid.
  if (pTraceInfo->m_bDispHit && pTraceInfo->m_trace.plane.normal.Dot(pTraceInfo->m_delta) > 0.0f)
    pTraceInfo->m_trace.allSolid = pTraceInfo->m_trace.startSolid = true;
}

template <bool IS_POINT>
void RecursiveHullCheck(TraceInfo_t *pTraceInfo, int num, float p1f, float p2f, const Vector &p1,
                        const Vector &p2) {
  if (pTraceInfo->m_trace.fraction <= p1f)
    return; // already hit something nearer
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  while (num >= 0) {
    const cnode_t &node = bsp.nodes[num];
    const cplane_t &plane = *node.plane;
    float t1, t2, offset;
    if (plane.type < 3) {
      t1 = p1[plane.type] - plane.dist;
      t2 = p2[plane.type] - plane.dist;
      offset = pTraceInfo->m_extents[plane.type];
    } else {
      t1 = plane.normal.Dot(p1) - plane.dist;
      t2 = plane.normal.Dot(p2) - plane.dist;
      if (IS_POINT) {
        offset = 0.0f;
      } else {
        const Vector &e = pTraceInfo->m_extents;
        offset = std::fabs(e.x * plane.normal.x) + std::fabs(e.y * plane.normal.y) +
                 std::fabs(e.z * plane.normal.z);
      }
    }
    if (t1 > offset && t2 > offset) {
      num = node.children[0];
      continue;
    }
    if (t1 < -offset && t2 < -offset) {
      num = node.children[1];
      continue;
    }

    // The segment crosses the plane (or lies within the box's reach of it):
    // the near side first, then the far side, overlapping by the epsilon.
    int side;
    float frac, frac2;
    if (t1 < t2) {
      const float inv = 1.0f / (t1 - t2);
      side = 1;
      frac = (t1 - offset - DIST_EPSILON) * inv;
      frac2 = (t1 + offset + DIST_EPSILON) * inv;
    } else if (t1 > t2) {
      const float inv = 1.0f / (t1 - t2);
      side = 0;
      frac = (t1 + offset + DIST_EPSILON) * inv;
      frac2 = (t1 - offset - DIST_EPSILON) * inv;
    } else {
      side = 0;
      frac = 1.0f;
      frac2 = 0.0f;
    }
    frac = std::clamp(frac, 0.0f, 1.0f);
    frac2 = std::clamp(frac2, 0.0f, 1.0f);

    const Vector mid = p1 + (p2 - p1) * frac;
    RecursiveHullCheck<IS_POINT>(pTraceInfo, node.children[side], p1f, p1f + (p2f - p1f) * frac, p1, mid);
    const Vector mid2 = p1 + (p2 - p1) * frac2;
    RecursiveHullCheck<IS_POINT>(pTraceInfo, node.children[side ^ 1], p1f + (p2f - p1f) * frac2, p2f, mid2,
                                 p2);
    return;
  }
  TraceToLeaf<IS_POINT>(pTraceInfo, -1 - num);
}

// Start and end in the caller's frame; a sweep that never left solid is all
// solid, one that left it starts where it did.
void ComputeEndpoints(const Ray_t &ray, trace_t &trace) {
  const Vector start = ray.m_Start + ray.m_StartOffset;
  trace.endPos = trace.fraction == 1.0f ? start + ray.m_Delta : start + ray.m_Delta * trace.fraction;
  if (trace.fractionLeftSolid != 0.0f) {
    if (trace.fractionLeftSolid == 1.0f) {
      trace.allSolid = trace.startSolid = true;
      trace.fraction = 0.0f;
      trace.endPos = start;
    }
    trace.startPos = start + ray.m_Delta * trace.fractionLeftSolid;
  } else {
    trace.startPos = start;
  }
}

} // namespace

void CM_BoxTrace(const Ray_t &ray, int headNode, int brushMask, bool bComputeEndpt, trace_t &trace) {
  TraceInfo_t *pTraceInfo = BeginTrace();
  trace_t &result = pTraceInfo->m_trace;
  result.Clear();

  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  // A head node outside the tree traces nothing.
  if (bsp.NumNodes() > 0 && headNode >= 0 && headNode < bsp.NumNodes()) {
    CM_SetupTrace(pTraceInfo, ray, brushMask);
    if (!ray.m_IsSwept)
      StationaryTest(pTraceInfo, headNode);
    else if (ray.m_IsRay)
      RecursiveHullCheck<true>(pTraceInfo, headNode, 0.0f, 1.0f, pTraceInfo->m_start, pTraceInfo->m_end);
    else
      RecursiveHullCheck<false>(pTraceInfo, headNode, 0.0f, 1.0f, pTraceInfo->m_start, pTraceInfo->m_end);
  }

  if (bComputeEndpt)
    ComputeEndpoints(ray, result);
  trace = result;
  EndTrace(pTraceInfo);
}

void CM_TransformedBoxTrace(const Ray_t &ray, int headNode, int brushMask, const Vector &origin,
                            const QAngle &angles, trace_t &trace) {
  const bool bRotated = angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f;
  matrix3x4_t localToWorld;
  Ray_t localRay = ray;
  localRay.m_pWorldAxisTransform = nullptr;
  if (bRotated) {
    AnglesAndOriginToMatrix(angles, origin, localToWorld);
    VectorInverseRotate(ray.m_Delta, localToWorld, localRay.m_Delta);
    Vector localStart;
    VectorInverseTransform(ray.m_Start + ray.m_StartOffset, localToWorld, localStart);
    localRay.m_Start = localStart - ray.m_StartOffset;
  } else {
    localRay.m_Start = ray.m_Start - origin;
  }

  CM_BoxTrace(localRay, headNode, brushMask, false, trace);

  if (bRotated && trace.fraction != 1.0f) {
    Vector worldNormal;
    VectorRotate(trace.plane.normal, localToWorld, worldNormal);
    trace.plane.normal = worldNormal;
  }

  ComputeEndpoints(ray, trace);
}
