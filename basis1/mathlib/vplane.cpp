// Box-against-plane classification and triangle planes.
#include "mathlib/vplane.h"

#include "mathlib/mathlib.h"

int BoxOnPlaneSide(const Vector &mins, const Vector &maxs, const CollisionPlane &plane) {
  if (plane.type < 3) {
    const float d = plane.dist;
    if (d <= mins[plane.type])
      return 1;
    if (d >= maxs[plane.type])
      return 2;
    return 3;
  }

  // The corner farthest along the normal and the one opposite it.
  float dist1 = 0.0f, dist2 = 0.0f;
  if (plane.signbits < 8) {
    Vector nearCorner, farCorner;
    for (int i = 0; i < 3; ++i) {
      const bool negative = plane.signbits & (1 << i);
      farCorner[i] = negative ? mins[i] : maxs[i];
      nearCorner[i] = negative ? maxs[i] : mins[i];
    }
    dist1 = DotProduct(plane.normal, farCorner);
    dist2 = DotProduct(plane.normal, nearCorner);
  }
  int sides = 0;
  if (dist1 >= plane.dist)
    sides |= 1;
  if (dist2 < plane.dist)
    sides |= 2;
  return sides;
}

void ComputeTrianglePlane(const Vector &a, const Vector &b, const Vector &c, Vector &normal, float &dist) {
  normal = CrossProduct(b - a, c - a);
  VectorNormalize(normal);
  dist = DotProduct(normal, a);
}
