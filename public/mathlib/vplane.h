// Planes: a unit normal n and a distance d, with a point p on the inner
// (kept) side when n·p ≥ d. VPlane is the working form; CollisionPlane adds
// the axis type and sign bits that the box test uses, in the 20-byte layout
// that collision data and the path-following records share.
#pragma once

#include "basis0/platform.h"
#include "bspflags.h"
#include "mathlib/vector.h"

class VPlane {
public:
  Vector m_Normal;
  float m_Dist;

  VPlane() = default;
  VPlane(const Vector &normal, float dist) : m_Normal(normal), m_Dist(dist) {}
  void Init(const Vector &normal, float dist) { m_Normal = normal, m_Dist = dist; }

  // Signed distance of p from the plane; positive on the inner side.
  float DistTo(const Vector &p) const { return DotProduct(m_Normal, p) - m_Dist; }
};

// Plane types: PLANE_X, PLANE_Y, PLANE_Z (bspflags.h) are perpendicular to
// that axis; anything larger tests through the sign bits.
constexpr int PLANE_ANY = 5;

struct CollisionPlane {
  Vector normal;
  float dist;
  uint8 type;     // PLANE_X, PLANE_Y, PLANE_Z, or larger for any other plane
  uint8 signbits; // bit i set when normal component i is negative
  uint8 pad[2];
};
static_assert(sizeof(CollisionPlane) == 20);

// Where a box lies against a plane: 1 wholly in front (on the inner side),
// 2 wholly behind, 3 on both sides. An axial plane compares its distance
// with the box's extent on that axis; any other uses the two corners the
// sign bits pick (sign bits above 7 count both corners as distance 0).
int BoxOnPlaneSide(const Vector &mins, const Vector &maxs, const CollisionPlane &plane);

// The plane through a triangle, its normal (b - a) × (c - a) normalised and
// facing the side from which a, b, c run anticlockwise.
void ComputeTrianglePlane(const Vector &a, const Vector &b, const Vector &c, Vector &normal, float &dist);
