// World-space debug shapes: each builds its vertices and indices and draws
// them as one mesh.
#include "basis1/debugrender.h"
#include "debugrender_local.h"

#include "mathlib/mathlib.h"
#include "mathlib/matrix3x4.h"

#include <cmath>

namespace {

// Corner indices of each face, wound outward: -x, +x, -y, +y, -z, +z.
constexpr int kBoxFaces[6][4] = {{0, 4, 6, 2}, {5, 1, 3, 7}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
// The same faces wound inward.
constexpr int kBoxFacesInsideOut[6][4] = {{0, 2, 6, 4}, {5, 7, 3, 1}, {0, 4, 5, 1},
                                          {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
const Vector kFaceNormals[6] = {Vector(-1, 0, 0), Vector(1, 0, 0),  Vector(0, -1, 0),
                                Vector(0, 1, 0),  Vector(0, 0, -1), Vector(0, 0, 1)};

// A 16-bit index reaches this many vertices.
constexpr int kMaxVertices = 65535;

class CMeshBuilder {
public:
  int AddVertex(const Vector &position, Color color, const Vector &normal = Vector(0, 0, 0), float u = 0.0f,
                float v = 0.0f) {
    DebugVertex_t &vertex = m_Vertices[m_Vertices.AddToTail()];
    vertex.m_Position = position;
    vertex.m_Normal = normal;
    vertex.m_TexCoord[0] = u;
    vertex.m_TexCoord[1] = v;
    vertex.m_Color = color;
    return m_Vertices.Count() - 1;
  }
  // A line or triangle list with no shared vertices: index i is vertex i.
  void IndexInOrder() {
    for (int i = m_Indices.Count(); i < m_Vertices.Count(); ++i)
      m_Indices.AddToTail(uint16(i));
  }
  void AddIndex(int nIndex) { m_Indices.AddToTail(uint16(nIndex)); }
  void Draw(IMaterial *pMaterial, DebugPrimitive_t primitive) {
    DrawDebugMesh(pMaterial, primitive, m_Vertices, m_Indices);
  }

private:
  CUtlVector<DebugVertex_t> m_Vertices;
  CUtlVector<uint16> m_Indices;
};

IMaterial *WireframeMaterial(bool bZBuffer) {
  return StandardMaterial(bZBuffer ? DEBUG_MATERIAL_WIREFRAME : DEBUG_MATERIAL_WIREFRAME_IGNOREZ);
}
IMaterial *VertexColorMaterial(bool bZBuffer) {
  return StandardMaterial(bZBuffer ? DEBUG_MATERIAL_VERTEXCOLOR : DEBUG_MATERIAL_VERTEXCOLOR_IGNOREZ);
}

void AddLine(CMeshBuilder &mesh, const Vector &a, const Vector &b, Color color) {
  mesh.AddVertex(a, color);
  mesh.AddVertex(b, color);
}

// Grid point (ring i of nPhi, step j of nTheta) of a sphere, from the pole
// at +z; pNormal gets the outward unit direction.
Vector SpherePoint(int i, int j, int nTheta, int nPhi, float flRadius, Vector *pNormal) {
  const float flPolar = float(i) / float(nPhi - 1) * M_PI_F;
  const float flAzimuth = float(j) / float(nTheta) * 2.0f * M_PI_F;
  const float flRing = sinf(flPolar);
  *pNormal = Vector(flRing * cosf(flAzimuth), flRing * sinf(flAzimuth), cosf(flPolar));
  return *pNormal * flRadius;
}

// False when the grid is empty or needs more vertices than 16-bit indices
// reach.
bool SphereGridFits(int nTheta, int nPhi) {
  return nTheta >= 1 && nPhi >= 2 && int64(nPhi) * (nTheta + 1) <= kMaxVertices;
}

// The sphere's vertex grid, then fnCell's indices for every cell (first
// vertex n, nRow vertices per ring).
template <typename Fn>
void DrawSphereGrid(const Vector &center, float flRadius, int nTheta, int nPhi, Color color, IMaterial *pMaterial,
                    DebugPrimitive_t primitive, Fn fnCell) {
  if (!SphereGridFits(nTheta, nPhi))
    return;
  CMeshBuilder mesh;
  for (int i = 0; i < nPhi; ++i)
    for (int j = 0; j <= nTheta; ++j) {
      Vector normal;
      const Vector offset = SpherePoint(i, j, nTheta, nPhi, flRadius, &normal);
      mesh.AddVertex(center + offset, color, normal, float(j) / float(nTheta), float(i) / float(nPhi - 1));
    }
  const int nRow = nTheta + 1;
  for (int i = 0; i < nPhi - 1; ++i)
    for (int j = 0; j < nTheta; ++j)
      fnCell(mesh, i * nRow + j, nRow);
  mesh.Draw(pMaterial, primitive);
}

} // namespace

void GenerateBoxVertices(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs,
                         Vector pVerts[8]) {
  matrix3x4_t rotation;
  AnglesToMatrix(angles, rotation);
  for (int i = 0; i < 8; ++i) {
    const Vector corner((i & 1) ? maxs.x : mins.x, (i & 2) ? maxs.y : mins.y, (i & 4) ? maxs.z : mins.z);
    VectorRotate(corner, rotation, pVerts[i]);
    pVerts[i] += origin;
  }
}

void RenderLine(const Vector &start, const Vector &end, Color color, bool bZBuffer) {
  InitializeStandardMaterials();
  CMeshBuilder mesh;
  AddLine(mesh, start, end, color);
  mesh.IndexInOrder();
  mesh.Draw(WireframeMaterial(bZBuffer), DEBUG_PRIMITIVE_LINES);
}

void RenderTriangle(const Vector &p1, const Vector &p2, const Vector &p3, Color color, IMaterial *pMaterial) {
  InitializeStandardMaterials();
  Vector normal = CrossProduct(p3 - p1, p2 - p1);
  VectorNormalize(normal);
  CMeshBuilder mesh;
  for (const Vector *p : {&p1, &p2, &p3})
    mesh.AddVertex(*p, color, normal);
  mesh.IndexInOrder();
  mesh.Draw(pMaterial, DEBUG_PRIMITIVE_TRIANGLES);
}

void RenderTriangle(const Vector &p1, const Vector &p2, const Vector &p3, Color color, bool bZBuffer) {
  InitializeStandardMaterials();
  RenderTriangle(p1, p2, p3, color, VertexColorMaterial(bZBuffer));
}

void RenderWireframeBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs,
                        Color color, bool bZBuffer) {
  InitializeStandardMaterials();
  Vector corners[8];
  GenerateBoxVertices(origin, angles, mins, maxs, corners);
  CMeshBuilder mesh;
  for (const auto &face : kBoxFaces)
    for (int k = 0; k < 4; ++k)
      AddLine(mesh, corners[face[k]], corners[face[(k + 1) & 3]], color);
  mesh.IndexInOrder();
  mesh.Draw(WireframeMaterial(bZBuffer), DEBUG_PRIMITIVE_LINES);
}

void RenderBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs, Color color,
               IMaterial *pMaterial, bool bInsideOut) {
  InitializeStandardMaterials();
  Vector corners[8];
  GenerateBoxVertices(origin, angles, mins, maxs, corners);
  const auto &faces = bInsideOut ? kBoxFacesInsideOut : kBoxFaces;
  CMeshBuilder mesh;
  for (int f = 0; f < 6; ++f) {
    const int *face = faces[f];
    const Vector &normal = kFaceNormals[f];
    mesh.AddVertex(corners[face[0]], color, normal, 0, 0);
    mesh.AddVertex(corners[face[2]], color, normal, 1, 1);
    mesh.AddVertex(corners[face[1]], color, normal, 0, 1);
    mesh.AddVertex(corners[face[0]], color, normal, 0, 0);
    mesh.AddVertex(corners[face[3]], color, normal, 1, 0);
    mesh.AddVertex(corners[face[2]], color, normal, 1, 1);
  }
  mesh.IndexInOrder();
  mesh.Draw(pMaterial, DEBUG_PRIMITIVE_TRIANGLES);
}

void RenderBox(const Vector &origin, const QAngle &angles, const Vector &mins, const Vector &maxs, Color color,
               bool bZBuffer, bool bInsideOut) {
  InitializeStandardMaterials();
  RenderBox(origin, angles, mins, maxs, color, VertexColorMaterial(bZBuffer), bInsideOut);
}

void RenderWireframeSweptBox(const Vector &start, const Vector &end, const QAngle &angles, const Vector &mins,
                             const Vector &maxs, Color color, bool bZBuffer) {
  InitializeStandardMaterials();
  Vector corners[8];
  GenerateBoxVertices(Vector(0, 0, 0), angles, mins, maxs, corners);
  // The trailing corner: the one furthest back along the sweep.
  const Vector delta = end - start;
  int c = 0;
  for (int i = 1; i < 8; ++i)
    if (DotProduct(corners[i], delta) < DotProduct(corners[c], delta))
      c = i;

  CMeshBuilder mesh;
  for (int bit : {1, 2, 4})
    AddLine(mesh, start + corners[c], start + corners[c ^ bit], color);
  for (int bit : {1, 2, 4})
    AddLine(mesh, end + corners[c ^ 7], end + corners[c ^ 7 ^ bit], color);
  // The faces swept by the edges that meet the leading corner of each side.
  const int kPairs[3][2] = {{2, 4}, {4, 1}, {1, 2}};
  for (const auto &pair : kPairs) {
    const int shared = c ^ pair[0] ^ pair[1];
    for (int other : {c ^ pair[0], c ^ pair[1]}) {
      AddLine(mesh, start + corners[other], start + corners[shared], color);
      AddLine(mesh, start + corners[shared], end + corners[shared], color);
      AddLine(mesh, end + corners[shared], end + corners[other], color);
      AddLine(mesh, end + corners[other], start + corners[other], color);
    }
  }
  mesh.IndexInOrder();
  mesh.Draw(WireframeMaterial(bZBuffer), DEBUG_PRIMITIVE_LINES);
}

void RenderWireframeSphere(const Vector &center, float flRadius, int nTheta, int nPhi, Color color,
                           bool bZBuffer) {
  InitializeStandardMaterials();
  // Per grid cell: the line along the ring and the line to the next ring.
  DrawSphereGrid(center, flRadius, nTheta, nPhi, color, WireframeMaterial(bZBuffer), DEBUG_PRIMITIVE_LINES,
                 [](CMeshBuilder &mesh, int n, int nRow) {
                   for (int k : {n, n + 1, n, n + nRow})
                     mesh.AddIndex(k);
                 });
}

void RenderSphere(const Vector &center, float flRadius, int nTheta, int nPhi, Color color, IMaterial *pMaterial) {
  InitializeStandardMaterials();
  // Per grid cell: two triangles.
  DrawSphereGrid(center, flRadius, nTheta, nPhi, color, pMaterial, DEBUG_PRIMITIVE_TRIANGLES,
                 [](CMeshBuilder &mesh, int n, int nRow) {
                   for (int k : {n, n + nRow, n + 1, n + 1, n + nRow, n + nRow + 1})
                     mesh.AddIndex(k);
                 });
}
