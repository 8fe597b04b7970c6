// Small geometric tests shared by the engine's collision, visibility and
// rendering code and by both game libraries: points, boxes, spheres, cones,
// planes and swept rays. All bounds are inclusive unless a test says strict.
// The "4" forms are the segment tests the sweeps run per leaf; their fourth
// vector lane, where a caller keeps one, is ignored.
#pragma once

#include "mathlib/vector.h"
#include "mathlib/vector2d.h"
#include "ray.h"
#include "trace.h"

// mins <= point <= maxs on every axis.
bool IsPointInBox(const Vector &point, const Vector &mins, const Vector &maxs);
// Boxes that only touch intersect.
bool IsBoxIntersectingBox(const Vector &mins1, const Vector &maxs1, const Vector &mins2, const Vector &maxs2);
// Strict: a sphere exactly touching the box does not intersect it.
bool IsBoxIntersectingSphere(const Vector &boxMins, const Vector &boxMaxs, const Vector &centre,
                             float radius);
bool IsBoxExtentsIntersectingSphere(const Vector &boxCentre, const Vector &boxHalfExtents,
                                    const Vector &centre, float radius);
bool IsRectIntersectingCircle(const Vector2D &mins, const Vector2D &maxs, const Vector2D &centre,
                              float radius);
// The sphere touches the cone of unit axis and half angle (sine, cosine)
// from the apex.
bool SphereTouchesCone(const Vector &centre, float radius, const Vector &apex, const Vector &axis,
                       float sinHalf, float cosHalf);

// The ray's box (swept or not) touches the box grown by the tolerance.
bool BoxRayOverlap(const Vector &mins, const Vector &maxs, const Ray_t &ray, float tolerance);
bool BoxRayOverlap4(const Vector &mins, const Vector &maxs, const Ray_t &ray, const Vector &tolerance);
// The segment start .. start + delta passes through the box grown by the
// tolerance on every side. Zero delta components count as 2^-23.
bool BoxSegmentOverlap4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                        float tolerance);
// As above with the caller's inverse delta, used as given.
bool BoxSegmentOverlapInv4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                           const Vector &invDelta, float tolerance);
// As above, growing the box by a tolerance per axis.
bool BoxSegmentOverlapExt4(const Vector &mins, const Vector &maxs, const Vector &start, const Vector &delta,
                           const Vector &invDelta, const Vector &tolerance);

// t along the direction where start + t·direction meets the plane; 0 for a
// direction parallel to the plane.
float IntersectRayWithPlane(const Vector &start, const Vector &direction, const Vector &normal, float dist);
// The fraction from start to end where coordinate axis (times sign, ±1)
// reaches value; 0 when the segment does not move along that axis.
float RayAxialPlaneFraction(const Vector &start, const Vector &end, int axis, float sign, float value);

struct BoxTraceInfo_t {
  float enterFraction; // -1 when the ray enters no side
  float exitFraction;  // 1 when it leaves none
  int hitSide;         // 0-2 the mins planes of x, y, z; 3-5 the maxs planes; -1 none
  bool startsInside;
};
// Slab clip of start .. start + delta against the box; true when the ray
// starts inside or enters the box.
bool ClipRayToBoxSlabs(const Vector &start, const Vector &delta, const Vector &mins, const Vector &maxs,
                       float tolerance, BoxTraceInfo_t &out);
// Fills the trace's positions, solid flags, fraction, contents (1 on a hit)
// and plane; true on a hit or a start inside. pFractionLeftSolid gets the
// exit fraction of a ray that starts inside.
bool TraceRayAgainstBox(const Vector &start, const Vector &delta, const Vector &mins, const Vector &maxs,
                        float tolerance, trace_t &trace, float *pFractionLeftSolid = nullptr);
// A box ray clips against the box grown by its extents; the positions come
// back in the caller's frame (shifted by the ray's start offset).
bool TraceRayAgainstBox(const Ray_t &ray, const Vector &mins, const Vector &maxs, float tolerance,
                        trace_t &trace, float *pFractionLeftSolid = nullptr);

// The smallest and largest n·p over the box's corners.
void BoxProjectionRange(const Vector &n, const Vector &mins, const Vector &maxs, float range[2]);
// 0.001 for a line; for a box, its reach along the sweep over the sweep's
// squared length (at least 1), plus 0.001.
float RayBoxTolerance(const Ray_t &ray);
