// Projection matrices for the renderer: orthographic, perspective from a
// horizontal field of view, off-centre sub-views and texture-space
// projection. All map depth to 0..1.
#include "mathlib/mathlib.h"
#include "mathlib/vmatrix.h"

void MatrixBuildOrtho(VMatrix &out, float left, float top, float right, float bottom, float zNear,
                      float zFar) {
  out = VMatrix(2.0f / (right - left), 0.0f, 0.0f, (left + right) / (left - right), //
                0.0f, 2.0f / (bottom - top), 0.0f, (top + bottom) / (top - bottom), //
                0.0f, 0.0f, 1.0f / (zNear - zFar), zNear / (zNear - zFar),          //
                0.0f, 0.0f, 0.0f, 1.0f);
}

namespace {

// Width of the view at the near plane.
float NearPlaneWidth(float fovX, float zNear) { return std::tan(fovX * M_PI_F / 360.0f) * 2.0f * zNear; }

// The depth and w rows shared by the perspective builders.
void SetPerspectiveDepth(VMatrix &out, float zNear, float zFar) {
  out.m[2][0] = out.m[2][1] = 0.0f;
  out.m[2][2] = zFar / (zNear - zFar);
  out.m[2][3] = zNear * zFar / (zNear - zFar);
  out.m[3][0] = out.m[3][1] = 0.0f;
  out.m[3][2] = -1.0f;
  out.m[3][3] = 0.0f;
}

} // namespace

void MatrixBuildPerspectiveX(VMatrix &out, float fovX, float aspect, float zNear, float zFar) {
  const float width = NearPlaneWidth(fovX, zNear);
  const float height = width / aspect;
  out.m[0][0] = 2.0f * zNear / width;
  out.m[0][1] = out.m[0][2] = out.m[0][3] = 0.0f;
  out.m[1][1] = 2.0f * zNear / height;
  out.m[1][0] = out.m[1][2] = out.m[1][3] = 0.0f;
  SetPerspectiveDepth(out, zNear, zFar);
}

void MatrixBuildPerspectiveOffCenterX(VMatrix &out, float fovX, float aspect, float zNear, float zFar,
                                      float bottom, float top, float left, float right) {
  const float width = NearPlaneWidth(fovX, zNear);
  const float halfWidth = width * 0.5f;
  const float halfHeight = width / aspect * 0.5f;
  // A 0..1 fraction of the view to a position on the near plane.
  const float l = halfWidth * (2.0f * left - 1.0f);
  const float r = halfWidth * (2.0f * right - 1.0f);
  const float b = halfHeight * (2.0f * bottom - 1.0f);
  const float t = halfHeight * (2.0f * top - 1.0f);

  out.m[0][0] = 2.0f * zNear / (r - l);
  out.m[0][1] = 0.0f;
  out.m[0][2] = (r + l) / (r - l);
  out.m[0][3] = 0.0f;
  out.m[1][0] = 0.0f;
  out.m[1][1] = 2.0f * zNear / (t - b);
  out.m[1][2] = (t + b) / (t - b);
  out.m[1][3] = 0.0f;
  SetPerspectiveDepth(out, zNear, zFar);
}

void MatrixBuildPerspective(VMatrix &out, float fovX, float fovY, float zNear, float zFar) {
  VMatrix p(1.0f / std::tan(DegToRad(fovX) * 0.5f), 0, 0, 0,            //
            0, 1.0f / std::tan(DegToRad(fovY) * 0.5f), 0, 0,            //
            0, 0, zFar / (zFar - zNear), zNear * zFar / (zNear - zFar), //
            0, 0, 1, 0);
  // Flip x and y, shift them by w, then halve: clip space -1..1 lands in
  // texture space 0..1.
  const VMatrix flip(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  const VMatrix addW(1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1);
  const VMatrix halve(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  MatrixMultiply(flip, p, p);
  MatrixMultiply(addW, p, p);
  MatrixMultiply(halve, p, out);
}
