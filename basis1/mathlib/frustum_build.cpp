// Frustums from a camera or a projection matrix, and the bounds of a
// projected volume.
#include "mathlib/frustum.h"

#include "mathlib/bounds.h"
#include "mathlib/mathlib.h"
#include "mathlib/vplane.h"

#include <cmath>

namespace {

float TanHalfAngle(float degrees) { return float(std::tan(double(DegToRad(degrees)) * 0.5)); }

Vector CubePoint(const VMatrix &m, const Vector &p) {
  Vector out;
  Vector3DMultiplyPositionProjective(m, p, out);
  return out;
}

} // namespace

void GeneratePerspectiveFrustum(const Vector &origin, const Vector &forward, const Vector &right,
                                const Vector &up, float zNear, float zFar, float fovX, float fovY,
                                VPlane planes[FRUSTUM_NUMPLANES]) {
  const float tx = TanHalfAngle(fovX);
  const float ty = TanHalfAngle(fovY);

  // Each side plane contains the origin and leans in from its edge.
  const Vector sideNormals[4] = {forward * tx - right, forward * tx + right, forward * ty - up,
                                 forward * ty + up};
  for (int i = 0; i < 4; ++i) {
    Vector n = sideNormals[i];
    VectorNormalize(n);
    planes[i].Init(n, DotProduct(n, origin));
  }
  const float forwardDist = DotProduct(forward, origin);
  planes[FRUSTUM_NEARZ].Init(forward, forwardDist + zNear);
  planes[FRUSTUM_FARZ].Init(-forward, -forwardDist - zFar);
}

void GeneratePerspectiveFrustum(const Vector &origin, const QAngle &angles, float zNear, float zFar,
                                float fovX, float aspect, Frustum_t &frustum) {
  Vector forward, right, up;
  AnglesToVectors(angles, &forward, &right, &up);

  // Only the vertical angle's derivation guards against a degenerate
  // horizontal angle; the side planes keep the one given.
  const float baseFovX = (fovX < 1.0f || fovX > 179.0f) ? 90.0f : fovX;
  const float fovY = RadToDeg(float(2.0 * std::atan(TanHalfAngle(baseFovX) / double(aspect))));

  VPlane planes[FRUSTUM_NUMPLANES];
  GeneratePerspectiveFrustum(origin, forward, right, up, zNear, zFar, fovX, fovY, planes);
  frustum.SetPlanes(planes);
}

void FrustumPlanesFromMatrix(const VMatrix &cubeToWorld, Frustum_t &frustum) {
  // Three corners of each face of the unit cube, ordered so that the
  // normal faces into the cube.
  static const Vector kFaces[FRUSTUM_NUMPLANES][3] = {
      {{1, 0, 0}, {1, 1, 1}, {1, 1, 0}}, // x = 1
      {{0, 0, 0}, {0, 1, 1}, {0, 0, 1}}, // x = 0
      {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, // y = 1
      {{1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, // y = 0
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, // z = 0
      {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, // z = 1
  };
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i) {
    Vector normal;
    float dist;
    ComputeTrianglePlane(CubePoint(cubeToWorld, kFaces[i][0]), CubePoint(cubeToWorld, kFaces[i][1]),
                         CubePoint(cubeToWorld, kFaces[i][2]), normal, dist);
    frustum.SetPlane(i, normal, dist);
  }
}

void CalculateAABBFromProjectionMatrix(const VMatrix &cubeToWorld, Vector &mins, Vector &maxs) {
  ClearBounds(mins, maxs);
  for (int corner = 0; corner < 8; ++corner) {
    const Vector p(float(corner & 1), float(corner >> 1 & 1), float(corner >> 2 & 1));
    AddPointToBounds(CubePoint(cubeToWorld, p), mins, maxs);
  }
}

void CalculateSphereFromProjectionMatrix(const VMatrix &cubeToWorld, Vector &centre, float &radius) {
  const Vector nearCentre = CubePoint(cubeToWorld, Vector(0.5f, 0.5f, 0.0f));
  const Vector farCentre = CubePoint(cubeToWorld, Vector(0.5f, 0.5f, 1.0f));
  const Vector nearCorner = CubePoint(cubeToWorld, Vector(0.0f, 0.0f, 0.0f));
  const Vector farCorner = CubePoint(cubeToWorld, Vector(0.0f, 0.0f, 1.0f));

  const float nearRadiusSqr = (nearCentre - nearCorner).LengthSqr();
  const float axisLength = (farCentre - nearCentre).Length();
  if (axisLength == 0.0f) {
    // Near and far faces coincide: the sphere around the one face.
    centre = nearCentre;
    radius = std::sqrt(nearRadiusSqr);
    return;
  }
  // s: how far along the axis the centre lies, equally far from the near
  // and the far corner.
  const float s =
      ((farCentre - farCorner).LengthSqr() + axisLength * axisLength - nearRadiusSqr) / (2.0f * axisLength);
  centre = nearCentre + (farCentre - nearCentre) * (s / axisLength);
  radius = std::sqrt(s * s + nearRadiusSqr);
}

bool CalculateAABBFromForwardProjection(const VMatrix &worldToCube, Vector &mins, Vector &maxs) {
  VMatrix cubeToWorld;
  if (!MatrixInverseGeneral(worldToCube, cubeToWorld))
    return false;
  CalculateAABBFromProjectionMatrix(cubeToWorld, mins, maxs);
  return true;
}
