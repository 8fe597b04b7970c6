// Axis-aligned box helpers.
#include "mathlib/bounds.h"

#include "mathlib/mathlib.h"

#include <cfloat>
#include <cmath>

void ClearBounds(Vector &mins, Vector &maxs) {
  mins.Init(FLT_MAX, FLT_MAX, FLT_MAX);
  maxs.Init(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void AddPointToBounds(const Vector &point, Vector &mins, Vector &maxs) {
  for (int i = 0; i < 3; ++i) {
    if (point[i] < mins[i])
      mins[i] = point[i];
    if (point[i] > maxs[i])
      maxs[i] = point[i];
  }
}

void TransformAABB(const matrix3x4_t &transform, const Vector &mins, const Vector &maxs, Vector &outMins,
                   Vector &outMaxs) {
  const Vector localCentre = (mins + maxs) * 0.5f;
  const Vector localExtent = maxs - localCentre;
  Vector centre;
  VectorTransform(localCentre, transform, centre);
  Vector extent;
  for (int i = 0; i < 3; ++i) {
    extent[i] = std::fabs(transform[i][0]) * localExtent.x + std::fabs(transform[i][1]) * localExtent.y +
                std::fabs(transform[i][2]) * localExtent.z;
  }
  outMins = centre - extent;
  outMaxs = centre + extent;
}

float BoxPointDistanceSqr(const Vector &mins, const Vector &maxs, const Vector &point) {
  float distSqr = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float d = 0.0f;
    if (point[i] < mins[i])
      d = mins[i] - point[i];
    else if (point[i] > maxs[i])
      d = point[i] - maxs[i];
    distSqr += d * d;
  }
  return distSqr;
}
