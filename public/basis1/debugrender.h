// Debug shapes in the world (lines, triangles, boxes, swept boxes, spheres;
// wireframe or solid) and a textured rectangle in screen space, for debug
// overlays, tools and the start-up graphic. Every shape becomes one mesh of
// vertices and 16-bit indices handed to the installed render target with
// the material to draw it with; without a target nothing is drawn.
//
// Threads: any thread that may use the render target; the material creation
// is guarded by a mutex.
#pragma once

#include "basis0/platform.h"
#include "color.h"
#include "mathlib/qangle.h"
#include "mathlib/vector.h"

class IMaterial;
class KeyValues;

struct DebugVertex_t {
  Vector m_Position;
  Vector m_Normal;
  float m_TexCoord[2];
  Color m_Color;
};

enum DebugPrimitive_t { DEBUG_PRIMITIVE_LINES = 0, DEBUG_PRIMITIVE_TRIANGLES };

// What the shapes draw through: the material system's render context.
class IDebugRenderTarget {
public:
  // A material built from a shader and its parameters (the tree names the
  // shader); the target keeps it, with one reference, for the process.
  virtual IMaterial *CreateMaterial(const char *pName, KeyValues *pShaderParams) = 0;
  virtual void Bind(IMaterial *pMaterial, void *pProxyData) = 0;
  virtual void Draw(DebugPrimitive_t primitive, const DebugVertex_t *pVertices, int nVertices,
                    const uint16 *pIndices, int nIndices) = 0;
  virtual void GetViewport(int &nWidth, int &nHeight) = 0;
  // Pushes the view and projection matrices and loads the identity into
  // both (screen rectangles are given in clip space); Pop restores them.
  virtual void PushIdentityMatrices() = 0;
  virtual void PopMatrices() = 0;

protected:
  ~IDebugRenderTarget() = default;
};

void SetDebugRenderTarget(IDebugRenderTarget *pTarget);
// The installed target's viewport; 0 x 0 without a target.
void GetDebugRenderViewport(int &nWidth, int &nHeight);

// Creates "__utilWireframe", "__utilWireframeIgnoreZ", "__utilVertexColor"
// and "__utilVertexColorIgnoreZ" the first time; every drawing call does it.
void InitializeStandardMaterials();

// The eight corners: corner i takes maxs on the axes whose bit (x 1, y 2,
// z 4) is set, rotated by the angles and moved by the origin.
void GenerateBoxVertices(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs,
                         Vector pVerts[8]);

// bZBuffer false draws through everything in front ("IgnoreZ" materials).
void RenderLine(const Vector &start, const Vector &end, Color color, bool bZBuffer);
void RenderTriangle(const Vector &p1, const Vector &p2, const Vector &p3, Color color, IMaterial *pMaterial);
void RenderTriangle(const Vector &p1, const Vector &p2, const Vector &p3, Color color, bool bZBuffer);
void RenderWireframeBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs,
                        Color color, bool bZBuffer);
void RenderBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs, Color color,
               IMaterial *pMaterial, bool bInsideOut = false);
void RenderBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs, Color color,
               bool bZBuffer, bool bInsideOut = false);
void RenderWireframeSweptBox(const Vector &start, const Vector &end, const QAngle &angles, const Vector &mins,
                             const Vector &maxs, Color color, bool bZBuffer);
void RenderWireframeSphere(const Vector &center, float flRadius, int nTheta, int nPhi, Color color,
                           bool bZBuffer);
void RenderSphere(const Vector &center, float flRadius, int nTheta, int nPhi, Color color, IMaterial *pMaterial);

// A textured rectangle at pixel (x, y) of the viewport, showing the texel
// rectangle of a texture of the given size, split into a grid of quads.
void DrawScreenRect(IMaterial *pMaterial, int x, int y, int nWidth, int nHeight, float flTexelLeft,
                    float flTexelTop, float flTexelRight, float flTexelBottom, int nTextureWidth,
                    int nTextureHeight, void *pProxyData = nullptr, int nXDice = 1, int nYDice = 1,
                    float flDepth = 0.0f);
