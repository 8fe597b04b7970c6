// Ray_t: a trace request, a line or a swept box, passed by value between the
// engine's trace service and the game libraries.
#pragma once

#include "mathlib/matrix3x4.h"
#include "mathlib/vector.h"

#include <cfloat>

// Each vector sits in its own 16-byte slot so that box tests can load it as
// one four-float register; the fourth float carries nothing.
struct Ray_t {
  alignas(16) Vector m_Start;       // the start of the box's centre
  alignas(16) Vector m_Delta;       // the direction and length of the sweep
  alignas(16) Vector m_StartOffset; // from the box's centre back to the caller's start
  alignas(16) Vector m_Extents;     // half the box's size; zero for a line
  // When set the box is oriented by it (honoured by the physics-model, custom
  // and box clips; traces through the map's brushes ignore it).
  const matrix3x4_t *m_pWorldAxisTransform = nullptr;
  bool m_IsRay;   // no extents
  bool m_IsSwept; // a non-zero delta

  void Init(const Vector &start, const Vector &end) {
    m_Delta = end - start;
    m_IsSwept = m_Delta.LengthSqr() != 0.0f;
    m_Extents.Zero();
    m_IsRay = true;
    m_pWorldAxisTransform = nullptr;
    m_StartOffset.Zero();
    m_Start = start;
  }

  void Init(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs) {
    m_Delta = end - start;
    m_IsSwept = m_Delta.LengthSqr() != 0.0f;
    m_pWorldAxisTransform = nullptr;
    m_Extents = (maxs - mins) * 0.5f;
    m_IsRay = m_Extents.LengthSqr() < 1e-6f;
    // The box's centre is what moves; the offset brings traces back to start.
    m_StartOffset = (mins + maxs) * 0.5f;
    m_Start = start + m_StartOffset;
    m_StartOffset *= -1.0f;
  }

  // 1/x, 1/y, 1/z of the delta; an exact zero of either sign gives FLT_MAX
  // instead of an infinity, so clipping code can multiply without checks.
  Vector &ReciprocalDelta(Vector &out) const {
    out.x = m_Delta.x != 0.0f ? 1.0f / m_Delta.x : FLT_MAX;
    out.y = m_Delta.y != 0.0f ? 1.0f / m_Delta.y : FLT_MAX;
    out.z = m_Delta.z != 0.0f ? 1.0f / m_Delta.z : FLT_MAX;
    return out;
  }
};
