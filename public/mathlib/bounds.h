// Axis-aligned boxes given as mins and maxs. Pure functions, safe from any
// thread.
#pragma once

#include "mathlib/matrix3x4.h"
#include "mathlib/vector.h"

// An empty box: mins at FLT_MAX and maxs at -FLT_MAX on every axis, so
// that the first point added becomes the box.
void ClearBounds(Vector &mins, Vector &maxs);
// Grows the box to contain the point.
void AddPointToBounds(const Vector &point, Vector &mins, Vector &maxs);
// The box enclosing the box carried through the transform (from its centre
// and extent). The outputs may be the inputs.
void TransformAABB(const matrix3x4_t &transform, const Vector &mins, const Vector &maxs, Vector &outMins,
                   Vector &outMaxs);
// Squared distance from the point to the box; 0 inside it.
float BoxPointDistanceSqr(const Vector &mins, const Vector &maxs, const Vector &point);
