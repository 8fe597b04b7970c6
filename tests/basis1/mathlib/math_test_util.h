// Tolerant comparisons for the math library's tests.
#pragma once

#include "mathlib/mathlib.h"
#include "mathlib/quaternion.h"
#include "mathlib/vmatrix.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult VecNear(const Vector &a, const Vector &b, float tol) {
  if (VectorsAreEqual(a, b, tol))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult AngNear(const QAngle &a, const QAngle &b, float tol) {
  return VecNear(Vector(a.x, a.y, a.z), Vector(b.x, b.y, b.z), tol);
}

inline ::testing::AssertionResult QuatNear(const Quaternion &a, const Quaternion &b, float tol) {
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(a[i] - b[i]) <= tol))
      return ::testing::AssertionFailure()
             << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
             << ", " << b.z << ", " << b.w << ")";
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatNear(const VMatrix &a, const VMatrix &b, float tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(a.m[i][j] - b.m[i][j]) <= tol))
        return ::testing::AssertionFailure()
               << "entry [" << i << "][" << j << "]: " << a.m[i][j] << " vs " << b.m[i][j];
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatNear(const matrix3x4_t &a, const matrix3x4_t &b, float tol) {
  return MatNear(VMatrix(a), VMatrix(b), tol);
}
