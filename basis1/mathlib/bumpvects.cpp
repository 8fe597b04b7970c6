// The bump-mapped lightmap basis.
#include "mathlib/bumpvects.h"

#include "mathlib/mathlib.h"

const Vector g_localBumpBasis[3] = {
    Vector(0.8164966f, 0.0f, 0.5773503f),
    Vector(-0.4082482f, 0.7071068f, 0.5773503f),
    Vector(-0.4082482f, -0.7071068f, 0.5773503f),
};

void GetBumpNormals(const Vector &sVect, const Vector &tVect, const Vector &flatNormal,
                    const Vector &smoothedNormal, Vector bumpNormals[3]) {
  const bool leftHanded = DotProduct(flatNormal, CrossProduct(sVect, tVect)) < 0.0f;

  Vector t = CrossProduct(smoothedNormal, sVect);
  VectorNormalize(t);
  Vector s = CrossProduct(t, smoothedNormal);
  VectorNormalize(s);
  if (leftHanded)
    t.Negate();

  for (int i = 0; i < 3; ++i) {
    const Vector &b = g_localBumpBasis[i];
    bumpNormals[i] = s * b.x + t * b.y + smoothedNormal * b.z;
  }
}
