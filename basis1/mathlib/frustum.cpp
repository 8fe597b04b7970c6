// The SIMD frustum and its box test.
#include "mathlib/frustum.h"

#include "basis0/dbg.h"

#include <cmath>
#include <cstring>
#include <xmmintrin.h>

Frustum_t::Frustum_t() { memset(m_Blocks, 0, sizeof(m_Blocks)); }

void Frustum_t::SetPlane(int index, const Vector &normal, float dist) {
  Assert(index >= 0 && index < 8);
  FrustumPlaneBlock_t &b = m_Blocks[index >> 2];
  const int lane = index & 3;
  b.normalX[lane] = normal.x;
  b.normalY[lane] = normal.y;
  b.normalZ[lane] = normal.z;
  b.dist[lane] = dist;
  b.negativeX[lane] = normal.x < 0.0f ? 0xFFFFFFFFu : 0u;
  b.negativeY[lane] = normal.y < 0.0f ? 0xFFFFFFFFu : 0u;
  b.negativeZ[lane] = normal.z < 0.0f ? 0xFFFFFFFFu : 0u;
  b.absX[lane] = std::fabs(normal.x);
  b.absY[lane] = std::fabs(normal.y);
  b.absZ[lane] = std::fabs(normal.z);
}

void Frustum_t::GetPlane(int index, Vector &normal, float &dist) const {
  Assert(index >= 0 && index < 8);
  const FrustumPlaneBlock_t &b = m_Blocks[index >> 2];
  const int lane = index & 3;
  normal.Init(b.normalX[lane], b.normalY[lane], b.normalZ[lane]);
  dist = b.dist[lane];
}

void Frustum_t::SetPlanes(const VPlane planes[FRUSTUM_NUMPLANES]) {
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i)
    SetPlane(i, planes[i].m_Normal, planes[i].m_Dist);
}

void Frustum_t::GetPlanes(VPlane planes[FRUSTUM_NUMPLANES]) const {
  for (int i = 0; i < FRUSTUM_NUMPLANES; ++i)
    GetPlane(i, planes[i].m_Normal, planes[i].m_Dist);
}

namespace {

// Per lane: mins where the mask is set (negative normal component), else
// maxs.
inline __m128 SelectCorner(const uint32 *negativeMask, float minsValue, float maxsValue) {
  const __m128 mask = _mm_load_ps(reinterpret_cast<const float *>(negativeMask));
  return _mm_or_ps(_mm_and_ps(mask, _mm_set1_ps(minsValue)), _mm_andnot_ps(mask, _mm_set1_ps(maxsValue)));
}

} // namespace

bool Frustum_t::CullBox(const Vector &mins, const Vector &maxs) const {
  for (const FrustumPlaneBlock_t &b : m_Blocks) {
    const __m128 cornerX = SelectCorner(b.negativeX, mins.x, maxs.x);
    const __m128 cornerY = SelectCorner(b.negativeY, mins.y, maxs.y);
    const __m128 cornerZ = SelectCorner(b.negativeZ, mins.z, maxs.z);
    __m128 dot = _mm_mul_ps(_mm_load_ps(b.normalX), cornerX);
    dot = _mm_add_ps(dot, _mm_mul_ps(_mm_load_ps(b.normalY), cornerY));
    dot = _mm_add_ps(dot, _mm_mul_ps(_mm_load_ps(b.normalZ), cornerZ));
    if (_mm_movemask_ps(_mm_cmplt_ps(dot, _mm_load_ps(b.dist))) != 0)
      return true;
  }
  return false;
}
