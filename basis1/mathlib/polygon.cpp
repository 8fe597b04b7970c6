// Polygon clipping, squares on planes and triangle areas.
#include "mathlib/polygon.h"

#include "basis0/dbg.h"
#include "mathlib/mathlib.h"

#include <cmath>

namespace {

enum Side { SIDE_FRONT, SIDE_BACK, SIDE_ON };

Side Classify(float s, float epsilon) {
  if (s > epsilon)
    return SIDE_FRONT;
  if (s < -epsilon)
    return SIDE_BACK;
  return SIDE_ON;
}

} // namespace

int ClipPolyToPlane(const Vector *in, int count, Vector *out, const Vector &normal, float dist,
                    float onPlaneEpsilon) {
  if (count <= 0)
    return 0;

  int fronts = 0, backs = 0;
  for (int i = 0; i < count; ++i) {
    const Side side = Classify(DotProduct(in[i], normal) - dist, onPlaneEpsilon);
    fronts += side == SIDE_FRONT;
    backs += side == SIDE_BACK;
  }
  if (fronts == 0)
    return 0;
  if (backs == 0) {
    for (int i = 0; i < count; ++i)
      out[i] = in[i];
    return count;
  }

  // Distances are recomputed per edge rather than stored, so any count
  // works without a scratch buffer; the same arithmetic gives the same
  // classification as the count above.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Vector &p1 = in[i];
    const float s1 = DotProduct(p1, normal) - dist;
    const Side side1 = Classify(s1, onPlaneEpsilon);
    if (side1 == SIDE_ON) {
      out[n++] = p1;
      continue;
    }
    if (side1 == SIDE_FRONT)
      out[n++] = p1;

    const Vector &p2 = in[i + 1 < count ? i + 1 : 0];
    const float s2 = DotProduct(p2, normal) - dist;
    const Side side2 = Classify(s2, onPlaneEpsilon);
    if (side2 == SIDE_ON || side2 == side1)
      continue;

    // The edge crosses the plane; on an axial plane the crossing's axis
    // component is the distance itself, free of rounding.
    const float t = s1 / (s1 - s2);
    Vector &mid = out[n++];
    for (int j = 0; j < 3; ++j) {
      if (normal[j] == 1.0f)
        mid[j] = dist;
      else if (normal[j] == -1.0f)
        mid[j] = -dist;
      else
        mid[j] = p1[j] + t * (p2[j] - p1[j]);
    }
  }
  Assert(n <= count + 1);
  return n;
}

int PolyFromPlane(Vector out[4], const Vector &normal, float dist, float halfSize) {
  // The major axis: the largest component, earlier axes winning ties.
  int axis = -1;
  float largest = -1.0f;
  for (int i = 0; i < 3; ++i) {
    const float v = std::fabs(normal[i]);
    if (v > largest) {
      axis = i;
      largest = v;
    }
  }
  if (axis == -1)
    return 0;

  Vector up = axis == 2 ? Vector(1, 0, 0) : Vector(0, 0, 1);
  up -= normal * DotProduct(up, normal);
  VectorNormalize(up);
  Vector right = CrossProduct(up, normal);
  up *= halfSize;
  right *= halfSize;

  const Vector centre = normal * dist;
  out[0] = centre - right + up;
  out[1] = centre + right + up;
  out[2] = centre + right - up;
  out[3] = centre - right - up;
  return 4;
}

float TriangleArea(const Vector &a, const Vector &b, const Vector &c) {
  return 0.5f * CrossProduct(b - a, c - a).Length();
}
