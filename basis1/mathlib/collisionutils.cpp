// Point, box, sphere, cone, plane and ray tests.
#include "mathlib/collisionutils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <xmmintrin.h>

bool IsPointInBox(const Vector &point, const Vector &mins, const Vector &maxs) {
  for (int i = 0; i < 3; ++i)
    if (point[i] < mins[i] || point[i] > maxs[i])
      return false;
  return true;
}

bool IsBoxIntersectingBox(const Vector &mins1, const Vector &maxs1, const Vector &mins2,
                          const Vector &maxs2) {
  for (int i = 0; i < 3; ++i)
    if (mins1[i] > maxs2[i] || mins2[i] > maxs1[i])
      return false;
  return true;
}

bool IsBoxIntersectingSphere(const Vector &boxMins, const Vector &boxMaxs, const Vector &centre,
                             float radius) {
  float distSqr = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (centre[i] < boxMins[i])
      distSqr += (boxMins[i] - centre[i]) * (boxMins[i] - centre[i]);
    else if (centre[i] > boxMaxs[i])
      distSqr += (centre[i] - boxMaxs[i]) * (centre[i] - boxMaxs[i]);
  }
  return distSqr < radius * radius;
}

bool IsBoxExtentsIntersectingSphere(const Vector &boxCentre, const Vector &boxHalfExtents,
                                    const Vector &centre, float radius) {
  float distSqr = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float gap = std::fabs(centre[i] - boxCentre[i]) - boxHalfExtents[i];
    if (gap > 0.0f)
      distSqr += gap * gap;
  }
  return radius * radius > distSqr;
}

bool IsRectIntersectingCircle(const Vector2D &mins, const Vector2D &maxs, const Vector2D &centre,
                              float radius) {
  float distSqr = 0.0f;
  for (int i = 0; i < 2; ++i) {
    if (centre[i] < mins[i])
      distSqr += (mins[i] - centre[i]) * (mins[i] - centre[i]);
    else if (centre[i] > maxs[i])
      distSqr += (centre[i] - maxs[i]) * (centre[i] - maxs[i]);
  }
  return distSqr < radius * radius;
}

bool SphereTouchesCone(const Vector &centre, float radius, const Vector &apex, const Vector &axis,
                       float sinHalf, float cosHalf) {
  // The cone's apex moved back by radius / sine: the sphere can touch the
  // cone only when its centre lies inside that wider cone.
  const Vector v = centre - (apex - axis * (radius / sinHalf));
  if (axis.Dot(v) < v.Length() * cosHalf)
    return false;
  const Vector d = centre - apex;
  const float len = d.Length();
  return -axis.Dot(d) < len * sinHalf || radius >= len;
}

namespace {

// The hardware reciprocal estimate refined by one Newton step.
float ReciprocalEstimate(float d) {
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d)));
  return 2.0f * r - r * r * d;
}

// The slab test shared by the segment forms: lo and hi are the grown box's
// bounds relative to the start.
bool SegmentOverlapsSlabs(const float lo[3], const float hi[3], const Vector &delta, const Vector &invDelta) {
  float tNear = -FLT_MAX, tFar = FLT_MAX;
  for (int i = 0; i < 3; ++i) {
    if ((0.0f < lo[i] && delta[i] < lo[i]) || (hi[i] < 0.0f && hi[i] < delta[i]))
      return false;
    const bool crossesLo = (0.0f < lo[i]) != (delta[i] < lo[i]);
    const bool crossesHi = (0.0f < hi[i]) != (delta[i] < hi[i]);
    if (!crossesLo && !crossesHi)
      continue;
    const float a = lo[i] * invDelta[i], b = hi[i] * invDelta[i];
    tNear = std::max(tNear, std::min(a, b));
    tFar = std::min(tFar, std::max(a, b));
  }
  return std::max(tNear, 0.0f) <= std::min(tFar, 1.0f);
}

Vector EstimatedInverse(const Vector &delta, bool bSubstituteZero) {
  Vector inv;
  for (int i = 0; i < 3; ++i) {
    const float d = (bSubstituteZero && delta[i] == 0.0f) ? 1.1920929e-7f : delta[i];
    inv[i] = ReciprocalEstimate(d);
  }
  return inv;
}

} // namespace

bool BoxSegmentOverlapExt4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                           const Vector &invDelta, const Vector &tolerance) {
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = mins[i] - start[i] - tolerance[i];
    hi[i] = maxs[i] - start[i] + tolerance[i];
  }
  return SegmentOverlapsSlabs(lo, hi, delta, invDelta);
}

bool BoxSegmentOverlapInv4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                           const Vector &invDelta, float tolerance) {
  return BoxSegmentOverlapExt4(mins, maxs, start, delta, invDelta, Vector(tolerance, tolerance, tolerance));
}

bool BoxSegmentOverlap4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                        float tolerance) {
  return BoxSegmentOverlapInv4(mins, maxs, start, delta, EstimatedInverse(delta, true), tolerance);
}

namespace {
bool StationaryBoxOverlap(const Vector &mins, const Vector &maxs, const Ray_t &ray, const Vector &tolerance) {
  for (int i = 0; i < 3; ++i)
    if (mins[i] > ray.m_Start[i] + ray.m_Extents[i] + tolerance[i] ||
        ray.m_Start[i] - ray.m_Extents[i] - tolerance[i] > maxs[i])
      return false;
  return true;
}
} // namespace

bool BoxRayOverlap(const Vector &mins, const Vector &maxs, const Ray_t &ray, float tolerance) {
  const Vector tol(tolerance, tolerance, tolerance);
  if (!ray.m_IsSwept)
    return StationaryBoxOverlap(mins, maxs, ray, tol);
  return BoxSegmentOverlap4(mins - ray.m_Extents, maxs + ray.m_Extents, ray.m_Start, ray.m_Delta, tolerance);
}

bool BoxRayOverlap4(const Vector &mins, const Vector &maxs, const Ray_t &ray, const Vector &tolerance) {
  if (!ray.m_IsSwept)
    return StationaryBoxOverlap(mins, maxs, ray, tolerance);
  return BoxSegmentOverlapExt4(mins - ray.m_Extents, maxs + ray.m_Extents, ray.m_Start, ray.m_Delta,
                               EstimatedInverse(ray.m_Delta, false), tolerance);
}

float IntersectRayWithPlane(const Vector &start, const Vector &direction, const Vector &normal, float dist) {
  const float denom = direction.Dot(normal);
  if (denom == 0.0f)
    return 0.0f;
  return (dist - start.Dot(normal)) / denom;
}

float RayAxialPlaneFraction(const Vector &start, const Vector &end, int axis, float sign, float value) {
  const float denom = (end[axis] - start[axis]) * sign;
  if (denom == 0.0f)
    return 0.0f;
  return (value - start[axis] * sign) / denom;
}

bool ClipRayToBoxSlabs(const Vector &start, const Vector &delta, const Vector &mins, const Vector &maxs,
                       float tolerance, BoxTraceInfo_t &out) {
  out.enterFraction = -1.0f;
  out.exitFraction = 1.0f;
  out.hitSide = -1;
  out.startsInside = true;
  for (int i = 0; i < 6; ++i) {
    float a, b;
    if (i < 3) {
      a = mins[i] - start[i];
      b = a - delta[i];
    } else {
      a = start[i - 3] - maxs[i - 3];
      b = a + delta[i - 3];
    }
    if (a > 0.0f && b > 0.0f) {
      out.startsInside = false;
      return false;
    }
    if (a <= 0.0f && b <= 0.0f)
      continue;
    if (a > 0.0f)
      out.startsInside = false;
    if (a > b) {
      const float f = std::max(a - tolerance, 0.0f) / (a - b);
      if (f > out.enterFraction) {
        out.enterFraction = f;
        out.hitSide = i;
      }
    } else {
      const float f = (a + tolerance) / (a - b);
      if (f < out.exitFraction)
        out.exitFraction = f;
    }
  }
  if (out.startsInside)
    return true;
  return out.enterFraction < out.exitFraction && out.enterFraction >= 0.0f;
}

bool TraceRayAgainstBox(const Vector &start, const Vector &delta, const Vector &mins, const Vector &maxs,
                        float tolerance, trace_t &trace, float *pFractionLeftSolid) {
  trace.startPos = start;
  trace.endPos = start + delta;
  trace.allSolid = trace.startSolid = false;
  trace.fraction = 1.0f;
  trace.contents = 0;

  BoxTraceInfo_t box;
  if (!ClipRayToBoxSlabs(start, delta, mins, maxs, tolerance, box))
    return false;
  trace.startSolid = box.startsInside;

  if (box.exitFraction > box.enterFraction && box.enterFraction >= 0.0f) {
    const int axis = box.hitSide % 3;
    const bool bMinsSide = box.hitSide < 3;
    trace.fraction = box.enterFraction;
    trace.endPos = start + delta * box.enterFraction;
    trace.contents = CONTENTS_SOLID;
    trace.plane.normal.Zero();
    trace.plane.normal[axis] = bMinsSide ? -1.0f : 1.0f;
    trace.plane.dist = bMinsSide ? -mins[axis] : maxs[axis];
    trace.plane.type = uint8(axis);
    return true;
  }
  if (box.startsInside) {
    trace.allSolid = box.exitFraction <= 0.0f || box.exitFraction >= 1.0f;
    trace.fraction = 0.0f;
    if (pFractionLeftSolid)
      *pFractionLeftSolid = box.exitFraction;
    trace.endPos = start;
    trace.contents = CONTENTS_SOLID;
    trace.plane.normal.Init(1.0f, 0.0f, 0.0f);
    trace.plane.dist = start.x;
    trace.plane.type = 0;
    trace.startPos = start + delta * box.exitFraction;
    return true;
  }
  return false;
}

bool TraceRayAgainstBox(const Ray_t &ray, const Vector &mins, const Vector &maxs, float tolerance,
                        trace_t &trace, float *pFractionLeftSolid) {
  if (ray.m_IsRay)
    return TraceRayAgainstBox(ray.m_Start, ray.m_Delta, mins, maxs, tolerance, trace, pFractionLeftSolid);
  const bool bHit = TraceRayAgainstBox(ray.m_Start, ray.m_Delta, mins - ray.m_Extents, maxs + ray.m_Extents,
                                       tolerance, trace, pFractionLeftSolid);
  trace.startPos += ray.m_StartOffset;
  trace.endPos += ray.m_StartOffset;
  return bHit;
}

void BoxProjectionRange(const Vector &n, const Vector &mins, const Vector &maxs, float range[2]) {
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (n[i] >= 0.0f) {
      lo += n[i] * mins[i];
      hi += n[i] * maxs[i];
    } else {
      lo += n[i] * maxs[i];
      hi += n[i] * mins[i];
    }
  }
  range[0] = lo;
  range[1] = hi;
}

float RayBoxTolerance(const Ray_t &ray) {
  if (ray.m_IsRay)
    return 0.001f;
  const Vector &e = ray.m_Extents, &d = ray.m_Delta;
  const double reach = std::fabs(e.x * d.x) + std::fabs(e.y * d.y) + std::fabs(e.z * d.z);
  return float(reach / std::max(double(d.LengthSqr()), 1.0) + 0.001);
}
