// One brush against a trace: the stationary inside test and the clip of a
// line or swept box against a general brush or a box brush.
#include "cmodel_local.h"

#include "mathlib/collisionutils.h"

#include <algorithm>
#include <cmath>

namespace {

// The box's reach along a normal: how far its corner lies from its centre.
float BoxReach(const Vector &extents, const Vector &normal) {
  return std::fabs(extents.x * normal.x) + std::fabs(extents.y * normal.y) + std::fabs(extents.z * normal.z);
}

// Stores the surface of a map surface index (-1: the empty surface).
void SetSurface(const CollisionBSPData &bsp, trace_t &trace, int surfaceIndex) {
  if (surfaceIndex >= 0 && surfaceIndex < int(bsp.surfaces.size())) {
    trace.surface = bsp.surfaces[surfaceIndex];
  } else {
    trace.surface = csurface_t{TRACE_EMPTY_SURFACE_NAME, 0, 0};
  }
  trace.worldSurfaceIndex = uint16(surfaceIndex);
}

} // namespace

bool CM_SkipNodrawBrush(const CollisionBSPData &bsp, const cbrush_t &brush, int mask) {
  if ((brush.contents & mask) != CONTENTS_NODRAW_PASSABLE || !(mask & MASK_SKIP_NODRAW_BRUSHES))
    return false;
  auto isNodraw = [&](int surfaceIndex) {
    return surfaceIndex >= 0 && surfaceIndex < int(bsp.surfaces.size()) &&
           (bsp.surfaces[surfaceIndex].flags & SURF_NODRAW);
  };
  if (brush.IsBox()) {
    const cboxbrush_t &box = bsp.boxBrushes[brush.firstSide];
    return std::any_of(std::begin(box.surfaceIndex), std::end(box.surfaceIndex), isNodraw);
  }
  for (int i = 0; i < brush.numSides; ++i)
    if (isNodraw(bsp.brushSides[brush.firstSide + i].surfaceIndex))
      return true;
  return false;
}

void CM_TestBoxInBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush) {
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  const Vector &start = pTraceInfo->m_start;
  if (brush.IsBox()) {
    const cboxbrush_t &box = bsp.boxBrushes[brush.firstSide];
    if (!IsBoxIntersectingBox(start + pTraceInfo->m_mins, start + pTraceInfo->m_maxs, box.mins, box.maxs))
      return;
  } else {
    if (brush.numSides == 0)
      return; // a brush without sides bounds nothing
    for (int i = 0; i < brush.numSides; ++i) {
      const cplane_t &plane = *bsp.brushSides[brush.firstSide + i].plane;
      // The corner lying furthest behind the plane.
      Vector corner;
      for (int axis = 0; axis < 3; ++axis)
        corner[axis] = plane.normal[axis] < 0.0f ? pTraceInfo->m_maxs[axis] : pTraceInfo->m_mins[axis];
      if (start.Dot(plane.normal) - (plane.dist - plane.normal.Dot(corner)) > 0.0f)
        return;
    }
  }
  trace_t &trace = pTraceInfo->m_trace;
  trace.startSolid = trace.allSolid = true;
  trace.fraction = 0.0f;
  trace.fractionLeftSolid = 1.0f;
  trace.contents = brush.contents;
}

namespace {

constexpr float NEVER_UPDATED = -99999.0f;

template <bool IS_POINT> void ClipToGeneralBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush) {
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  const Vector &start = pTraceInfo->m_start, &end = pTraceInfo->m_end;
  float enterFrac = NEVER_UPDATED, leaveFrac = 1.0f;
  bool bStartOut = false, bEndOut = false;
  const cbrushside_t *pClipSide = nullptr;

  for (int i = 0; i < brush.numSides; ++i) {
    const cbrushside_t &side = bsp.brushSides[brush.firstSide + i];
    if (IS_POINT && side.bevel)
      continue; // bevels keep boxes off sharp edges; lines pass them
    const cplane_t &plane = *side.plane;
    const float dist = IS_POINT ? plane.dist : plane.dist + BoxReach(pTraceInfo->m_extents, plane.normal);
    const float d1 = start.Dot(plane.normal) - dist;
    const float d2 = end.Dot(plane.normal) - dist;
    if (d1 > 0.0f && d2 > 0.0f)
      return; // wholly in front of this side: the brush is not touched
    if (d1 > 0.0f)
      bStartOut = true;
    else if (d2 <= 0.0f)
      continue; // wholly behind: this side does not limit the sweep
    else
      bEndOut = true;

    if (d1 > d2) { // entering
      const float f = std::max(d1 - DIST_EPSILON, 0.0f) / (d1 - d2);
      if (f > enterFrac) {
        enterFrac = f;
        pClipSide = &side;
      }
    } else { // leaving
      const float f = (d1 + DIST_EPSILON) / (d1 - d2);
      leaveFrac = std::min(leaveFrac, f);
    }
  }

  trace_t &trace = pTraceInfo->m_trace;
  if (bStartOut && (!IS_POINT || enterFrac >= trace.fractionLeftSolid)) {
    if (enterFrac < leaveFrac && enterFrac > NEVER_UPDATED && enterFrac < trace.fraction) {
      trace.fraction = std::max(enterFrac, 0.0f);
      trace.plane = *pClipSide->plane;
      SetSurface(bsp, trace, pClipSide->surfaceIndex);
      trace.contents = brush.contents;
      pTraceInfo->m_bDispHit = false;
    }
    return;
  }
  // The sweep starts inside (or a line entered before leaving an earlier
  // solid).
  trace.startSolid = true;
  trace.contents = brush.contents;
  if (!bEndOut) {
    trace.allSolid = true;
    trace.fraction = 0.0f;
    trace.fractionLeftSolid = 1.0f;
  } else if (leaveFrac != 1.0f && leaveFrac > trace.fractionLeftSolid) {
    trace.fractionLeftSolid = leaveFrac;
    if (trace.fraction <= leaveFrac) {
      trace.fraction = 1.0f;
      trace.surface = csurface_t{TRACE_EMPTY_SURFACE_NAME, 0, 0};
    }
  }
}

template <bool IS_POINT> void ClipToBoxBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush) {
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  const cboxbrush_t &box = bsp.boxBrushes[brush.firstSide];
  const Vector mins = IS_POINT ? box.mins : box.mins - pTraceInfo->m_extents;
  const Vector maxs = IS_POINT ? box.maxs : box.maxs + pTraceInfo->m_extents;
  BoxTraceInfo_t clip;
  if (!ClipRayToBoxSlabs(pTraceInfo->m_start, pTraceInfo->m_delta, mins, maxs, DIST_EPSILON, clip))
    return;

  trace_t &trace = pTraceInfo->m_trace;
  if (!clip.startsInside && (!IS_POINT || clip.enterFraction >= trace.fractionLeftSolid)) {
    if (clip.enterFraction < trace.fraction) {
      const int axis = clip.hitSide % 3;
      const bool bMinsSide = clip.hitSide < 3;
      trace.fraction = clip.enterFraction;
      pTraceInfo->m_bDispHit = false;
      trace.plane.normal.Zero();
      trace.plane.normal[axis] = bMinsSide ? -1.0f : 1.0f;
      trace.plane.dist = bMinsSide ? -box.mins[axis] : box.maxs[axis];
      trace.plane.type = uint8(axis);
      trace.plane.signbits = uint8(bMinsSide ? 1 << axis : 0);
      // The faces run -x, -y, -z, +x, +y, +z, as the slab sides do.
      SetSurface(bsp, trace, box.surfaceIndex[clip.hitSide]);
      trace.contents = brush.contents;
    }
    return;
  }
  trace.startSolid = true;
  trace.contents = brush.contents;
  if (clip.exitFraction >= 1.0f) {
    // As for a general brush: it never left, so no later exit can count.
    trace.allSolid = true;
    trace.fraction = 0.0f;
    trace.fractionLeftSolid = 1.0f;
  } else if (clip.exitFraction > trace.fractionLeftSolid) {
    trace.fractionLeftSolid = clip.exitFraction;
    if (trace.fraction <= clip.exitFraction) {
      trace.fraction = 1.0f;
      trace.surface = csurface_t{TRACE_EMPTY_SURFACE_NAME, 0, 0};
    }
  }
}

} // namespace

template <bool IS_POINT> void CM_ClipBoxToBrush(TraceInfo_t *pTraceInfo, const cbrush_t &brush) {
  if (brush.IsBox())
    ClipToBoxBrush<IS_POINT>(pTraceInfo, brush);
  else if (brush.numSides > 0)
    ClipToGeneralBrush<IS_POINT>(pTraceInfo, brush);
}

template void CM_ClipBoxToBrush<true>(TraceInfo_t *, const cbrush_t &);
template void CM_ClipBoxToBrush<false>(TraceInfo_t *, const cbrush_t &);
