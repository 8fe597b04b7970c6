// Quadratic roots and the monotonic quadratic fit.
#include "mathlib/solve.h"

#include <cmath>
#include <utility>

bool SolveQuadratic(float a, float b, float c, float &root1, float &root2) {
  if (a != 0.0f) {
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
      return false;
    const float root = std::sqrt(discriminant);
    root1 = (root - b) / (2.0f * a);
    root2 = (-b - root) / (2.0f * a);
    return true;
  }
  if (b != 0.0f) {
    root1 = root2 = -c / b;
    return true;
  }
  root1 = root2 = 0.0f;
  return c == 0.0f;
}

namespace {

// The parabola through three points with distinct x; det is
// (x1 - x2)(x1 - x3)(x2 - x3).
void FitQuadratic(float x1, float y1, float x2, float y2, float x3, float y3, float det, float &a, float &b,
                  float &c) {
  a = (x3 * (y2 - y1) + x2 * (y1 - y3) + x1 * (y3 - y2)) / det;
  b = (x3 * x3 * (y1 - y2) + x2 * x2 * (y3 - y1) + x1 * x1 * (y2 - y3)) / det;
  c = (x2 * x3 * (x2 - x3) * y1 + x3 * x1 * (x3 - x1) * y2 + x1 * x2 * (x1 - x2) * y3) / det;
}

} // namespace

bool FitMonotonicQuadratic(float x1, float y1, float x2, float y2, float x3, float y3, float &a, float &b,
                           float &c) {
  // Sort the points by x.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (x2 > x3) {
    std::swap(x2, x3);
    std::swap(y2, y3);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }

  const float det = (x1 - x2) * (x1 - x3) * (x2 - x3);
  if (det == 0.0f)
    return false;

  const bool rising = y1 < y2 && y2 < y3;
  const bool falling = y1 > y2 && y2 > y3;
  const float onLine = y1 + (y3 - y1) * (x2 - x1) / (x3 - x1);
  for (int step = 0; step <= 20; ++step) {
    const float h = step * 0.05f;
    const float blended = (1.0f - h) * y2 + h * onLine;
    FitQuadratic(x1, y1, x2, blended, x3, y3, det, a, b, c);
    if (!rising && !falling)
      break;
    const float slope = 2.0f * a + b;
    if (rising ? slope >= 0.0f : slope <= 0.0f)
      break;
  }
  return true;
}
