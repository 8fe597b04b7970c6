// Closest-point and distance queries against lines, segments and boxes.
// A line or segment runs from A to B; t is the position along A->B (0 at
// A, 1 at B). A degenerate line (|B - A|^2 below 1e-5) counts as the point
// A and gives t = 0. Outputs named t are optional. Pure functions.
#pragma once

#include "mathlib/fourvectors.h"
#include "mathlib/vector.h"
#include "mathlib/vector2d.h"

// The closest point on the unlimited line.
void ClosestPointOnLine(const Vector &p, const Vector &a, const Vector &b, Vector &out, float *t = nullptr);
// The closest point on the segment (t limited to [0, 1]).
void ClosestPointOnSegment(const Vector &p, const Vector &a, const Vector &b, Vector &out,
                           float *t = nullptr);
// Distance to the unlimited line.
float DistanceToLine(const Vector &p, const Vector &a, const Vector &b, float *t = nullptr);
float DistanceToLine(const Vector2D &p, const Vector2D &a, const Vector2D &b, float *t = nullptr);
// Distance (or its square) to the segment.
float DistanceToSegment(const Vector &p, const Vector &a, const Vector &b, float *t = nullptr);
float DistanceSqrToSegment(const Vector &p, const Vector &a, const Vector &b, float *t = nullptr);
// p limited to the box on each axis.
void ClosestPointInBox(const Vector &mins, const Vector &maxs, const Vector &p, Vector &out);

// The same for four query points at once, one per lane.
void ClosestPointOnLine(const FourVectors &p, const Vector &a, const Vector &b, FourVectors &out,
                        __m128 *t = nullptr);
void ClosestPointOnSegment(const FourVectors &p, const Vector &a, const Vector &b, FourVectors &out,
                           __m128 *t = nullptr);
