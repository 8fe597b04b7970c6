// A textured rectangle in screen space, drawn in clip space with the
// half-pixel convention so that texel centres land on pixel centres.
#include "basis1/debugrender.h"
#include "debugrender_local.h"

#include <algorithm>

namespace {

// Four vertices per quad, reached by 16-bit indices.
constexpr int kMaxQuads = 65535 / 4;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

void DrawScreenRect(IMaterial *pMaterial, int x, int y, int nWidth, int nHeight, float flTexelLeft,
                    float flTexelTop, float flTexelRight, float flTexelBottom, int nTextureWidth,
                    int nTextureHeight, void *pProxyData, int nXDice, int nYDice, float flDepth) {
  IDebugRenderTarget *pTarget = DebugRenderTarget();
  if (nWidth <= 0 || nHeight <= 0 || !pTarget)
    return;
  int nViewWidth = 0, nViewHeight = 0;
  pTarget->GetViewport(nViewWidth, nViewHeight);
  // Nothing maps into an empty viewport or onto an empty texture.
  if (nViewWidth <= 0 || nViewHeight <= 0 || nTextureWidth <= 0 || nTextureHeight <= 0)
    return;
  nXDice = std::max(nXDice, 1);
  nYDice = std::max(nYDice, 1);
  if (int64(nXDice) * nYDice > kMaxQuads)
    return;

  pTarget->PushIdentityMatrices();
  pTarget->Bind(pMaterial, pProxyData);

  const float flLeft = 2.0f * (float(x) - 0.5f) / float(nViewWidth) - 1.0f;
  const float flRight = 2.0f * (float(x + nWidth) - 0.5f) / float(nViewWidth) - 1.0f;
  const float flTop = 1.0f - 2.0f * (float(y) - 0.5f) / float(nViewHeight);
  const float flBottom = 1.0f - 2.0f * (float(y + nHeight) - 0.5f) / float(nViewHeight);

  const float flDu = nWidth >= 2 ? (flTexelRight - flTexelLeft) / float(nWidth - 1) : 0.0f;
  const float flDv = nHeight >= 2 ? (flTexelBottom - flTexelTop) / float(nHeight - 1) : 0.0f;
  const float flULeft = (flTexelLeft + 0.5f - flDu / 2.0f) / float(nTextureWidth);
  const float flURight = (flTexelRight + 0.5f + flDu / 2.0f) / float(nTextureWidth);
  const float flVTop = (flTexelTop + 0.5f - flDv / 2.0f) / float(nTextureHeight);
  const float flVBottom = (flTexelBottom + 0.5f + flDv / 2.0f) / float(nTextureHeight);

  CUtlVector<DebugVertex_t> vertices;
  CUtlVector<uint16> indices;
  vertices.EnsureCapacity(4 * nXDice * nYDice);
  indices.EnsureCapacity(6 * nXDice * nYDice);
  auto addVertex = [&](float s, float t) {
    DebugVertex_t &vertex = vertices[vertices.AddToTail()];
    vertex.m_Position = Vector(Lerp(flLeft, flRight, s), Lerp(flTop, flBottom, t), flDepth);
    vertex.m_Normal = Vector(0, 0, 0);
    vertex.m_TexCoord[0] = Lerp(flULeft, flURight, s);
    vertex.m_TexCoord[1] = Lerp(flVTop, flVBottom, t);
    vertex.m_Color = Color(255, 255, 255, 255);
  };
  for (int row = 0; row < nYDice; ++row)
    for (int col = 0; col < nXDice; ++col) {
      const float s0 = float(col) / float(nXDice), s1 = float(col + 1) / float(nXDice);
      const float t0 = float(row) / float(nYDice), t1 = float(row + 1) / float(nYDice);
      const int nFirst = vertices.Count();
      // Left-top, right-top, right-bottom, left-bottom.
      addVertex(s0, t0);
      addVertex(s1, t0);
      addVertex(s1, t1);
      addVertex(s0, t1);
      for (int k : {0, 1, 2, 0, 2, 3})
        indices.AddToTail(uint16(nFirst + k));
    }
  pTarget->Draw(DEBUG_PRIMITIVE_TRIANGLES, vertices.Base(), vertices.Count(), indices.Base(), indices.Count());
  pTarget->PopMatrices();
}
