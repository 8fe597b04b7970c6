// FourVectors: four 3-D points in structure-of-arrays form, one SSE lane
// per point (x holds the four x components, and so on), so that one
// operation serves four points at once.
#pragma once

#include "basis0/dbg.h"
#include "mathlib/vector.h"

#include <xmmintrin.h>

struct FourVectors {
  __m128 x, y, z;

  FourVectors() = default;
  // The same point in all four lanes.
  explicit FourVectors(const Vector &v) : x(_mm_set1_ps(v.x)), y(_mm_set1_ps(v.y)), z(_mm_set1_ps(v.z)) {}
  FourVectors(const Vector &a, const Vector &b, const Vector &c, const Vector &d)
      : x(_mm_setr_ps(a.x, b.x, c.x, d.x)), y(_mm_setr_ps(a.y, b.y, c.y, d.y)),
        z(_mm_setr_ps(a.z, b.z, c.z, d.z)) {}

  Vector Get(int lane) const {
    Assert(lane >= 0 && lane < 4);
    alignas(16) float fx[4], fy[4], fz[4];
    _mm_store_ps(fx, x);
    _mm_store_ps(fy, y);
    _mm_store_ps(fz, z);
    return Vector(fx[lane], fy[lane], fz[lane]);
  }
};
