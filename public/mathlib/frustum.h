// View frustums: six inward-facing planes, held in SIMD form for a fast box
// test, and their construction from a camera or from a projection matrix.
// The renderer, the shadow and flashlight code and the debug views share
// them. Pure value types and functions, safe from any thread.
#pragma once

#include "basis0/platform.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "mathlib/vmatrix.h"
#include "mathlib/vplane.h"

// Plane order of a frustum; every plane faces inwards.
enum FrustumPlane_t {
  FRUSTUM_RIGHT = 0,
  FRUSTUM_LEFT = 1,
  FRUSTUM_TOP = 2,
  FRUSTUM_BOTTOM = 3,
  FRUSTUM_NEARZ = 4,
  FRUSTUM_FARZ = 5,
  FRUSTUM_NUMPLANES = 6,
};

// Four planes in structure-of-arrays form, one SIMD lane each: the normals'
// x, y and z components, the distances, masks that are all ones in a lane
// whose normal component is negative, and the components' absolute values.
struct alignas(16) FrustumPlaneBlock_t {
  float normalX[4], normalY[4], normalZ[4], dist[4];
  uint32 negativeX[4], negativeY[4], negativeZ[4];
  float absX[4], absY[4], absZ[4];
};
static_assert(sizeof(FrustumPlaneBlock_t) == 160);

class alignas(16) Frustum_t {
public:
  // All planes zero: a zero plane never culls.
  Frustum_t();

  // Planes 0-3 live in block 0 and 4-7 in block 1; a frustum uses 0-5 and
  // leaves 6 and 7 zero. Setting a plane refreshes its masks and absolute
  // values.
  void SetPlane(int index, const Vector &normal, float dist);
  void GetPlane(int index, Vector &normal, float &dist) const;
  void SetPlanes(const VPlane planes[FRUSTUM_NUMPLANES]);
  void GetPlanes(VPlane planes[FRUSTUM_NUMPLANES]) const;

  // True when the box lies wholly outside at least one plane: the corner
  // farthest along that plane's normal is still behind it.
  bool CullBox(const Vector &mins, const Vector &maxs) const;

  const FrustumPlaneBlock_t &Block(int block) const { return m_Blocks[block]; }

private:
  FrustumPlaneBlock_t m_Blocks[2];
};
static_assert(sizeof(Frustum_t) == 320);

// The six planes of a perspective view from its origin, axes, near and far
// distances and fields of view in degrees.
void GeneratePerspectiveFrustum(const Vector &origin, const Vector &forward, const Vector &right,
                                const Vector &up, float zNear, float zFar, float fovX, float fovY,
                                VPlane planes[FRUSTUM_NUMPLANES]);
// The same from view angles and an aspect ratio (width / height); the
// vertical field of view follows from the horizontal one, taking 90 degrees
// in its place when it lies outside 1..179.
void GeneratePerspectiveFrustum(const Vector &origin, const QAngle &angles, float zNear, float zFar,
                                float fovX, float aspect, Frustum_t &frustum);

// The frustum of the volume a matrix maps the unit cube [0,1]^3 onto (for
// example an inverse view-projection): each plane runs through three
// transformed corners of one cube face.
void FrustumPlanesFromMatrix(const VMatrix &cubeToWorld, Frustum_t &frustum);
// The box around the eight corners of [0,1]^3 carried through the matrix
// with its projective divide.
void CalculateAABBFromProjectionMatrix(const VMatrix &cubeToWorld, Vector &mins, Vector &maxs);
// The same box from a forward (world-to-cube) matrix; false, with the box
// untouched, when the matrix cannot be inverted.
bool CalculateAABBFromForwardProjection(const VMatrix &worldToCube, Vector &mins, Vector &maxs);
// A sphere around the volume, centred on the axis between the near and far
// face centres where it is equally far from a near and a far corner.
void CalculateSphereFromProjectionMatrix(const VMatrix &cubeToWorld, Vector &centre, float &radius);
