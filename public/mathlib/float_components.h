// The accessors that every small float tuple of the math library shares
// (Vector, QAngle, Quaternion, ...): indexed access in memory order, the
// raw array and a finiteness check. A derived type lists its N float
// members first and contiguously, starting with x. An empty base, so the
// derived type keeps its plain layout.
#pragma once

#include "basis0/dbg.h"

#include <cmath>

template <class Derived, int N> class FloatComponents {
public:
  float &operator[](int i) {
    Assert(i >= 0 && i < N);
    return Base()[i];
  }
  float operator[](int i) const {
    Assert(i >= 0 && i < N);
    return Base()[i];
  }
  float *Base() { return &static_cast<Derived *>(this)->x; }
  const float *Base() const { return &static_cast<const Derived *>(this)->x; }

  bool IsValid() const {
    for (int i = 0; i < N; ++i)
      if (!std::isfinite(Base()[i]))
        return false;
    return true;
  }

  bool operator==(const FloatComponents &) const = default;
};
