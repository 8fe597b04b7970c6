// Convex polygons as arrays of points: clipping by a plane, a large square
// on a plane (the start of a polygon that clipping carves down), and the
// area of a triangle. Pure functions, safe from any thread.
#pragma once

#include "mathlib/vector.h"

// Clips the convex polygon in[0..count) by the plane n·p = dist, keeping the
// part on the inner side (n·p ≥ dist). Points within onPlaneEpsilon of the
// plane count as on it. out must hold count + 1 points and must not overlap
// in. Returns the new count: 0 when no point lies in front (everything
// clipped, or all on the plane), count with the points copied when none
// lies behind. A crossing on an axial plane (a normal component exactly ±1)
// gets that component exactly ±dist.
int ClipPolyToPlane(const Vector *in, int count, Vector *out, const Vector &normal, float dist,
                    float onPlaneEpsilon);

// Writes a square of the given half size, centred on normal × dist, lying in
// the plane; its corners run -right+up, +right+up, +right-up, -right-up.
// Returns 4, or 0 (nothing written) when no normal component is a number.
int PolyFromPlane(Vector out[4], const Vector &normal, float dist, float halfSize);

// ½ |(b - a) × (c - a)|.
float TriangleArea(const Vector &a, const Vector &b, const Vector &c);
