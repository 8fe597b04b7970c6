// Debug shapes against a render target that records what it is asked.
#include "basis1/debugrender.h"

#include "basis1/keyvalues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Mesh {
  IMaterial *m_pMaterial;
  DebugPrimitive_t m_Primitive;
  std::vector<DebugVertex_t> m_Vertices;
  std::vector<uint16> m_Indices;
};

class CRecordingTarget : public IDebugRenderTarget {
public:
  IMaterial *CreateMaterial(const char *pName, KeyValues *pParams) override {
    std::string description = std::string(pName) + ":" + pParams->GetName();
    for (const char *pKey : {"$vertexcolor", "$vertexalpha", "$ignorez"})
      if (pParams->GetInt(pKey))
        description += std::string(" ") + pKey;
    pParams->deleteThis();
    m_Materials.push_back(description);
    // The address of a name slot stands for the material.
    return reinterpret_cast<IMaterial *>(&m_Handles[m_Materials.size() - 1]);
  }
  void Bind(IMaterial *pMaterial, void *) override { m_pBound = pMaterial; }
  void Draw(DebugPrimitive_t primitive, const DebugVertex_t *pVertices, int nVertices, const uint16 *pIndices,
            int nIndices) override {
    m_Meshes.push_back(Mesh{m_pBound, primitive, std::vector<DebugVertex_t>(pVertices, pVertices + nVertices),
                            std::vector<uint16>(pIndices, pIndices + nIndices)});
  }
  void GetViewport(int &nWidth, int &nHeight) override {
    nWidth = m_nViewWidth;
    nHeight = m_nViewHeight;
  }
  void PushIdentityMatrices() override { ++m_nDepth; }
  void PopMatrices() override { --m_nDepth; }

  IMaterial *Material(int nIndex) { return reinterpret_cast<IMaterial *>(&m_Handles[nIndex]); }

  std::vector<std::string> m_Materials;
  char m_Handles[8] = {};
  IMaterial *m_pBound = nullptr;
  std::vector<Mesh> m_Meshes;
  int m_nViewWidth = 640, m_nViewHeight = 480;
  int m_nDepth = 0;
};

class DebugRenderTest : public testing::Test {
protected:
  void SetUp() override { SetDebugRenderTarget(&m_Target); }
  void TearDown() override { SetDebugRenderTarget(nullptr); }
  const Mesh &Last() const { return m_Target.m_Meshes.back(); }
  CRecordingTarget m_Target;
};

void ExpectNear(const Vector &a, const Vector &b, const char *pWhat) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << pWhat;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << pWhat;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << pWhat;
}

TEST_F(DebugRenderTest, StandardMaterialsAreMadeOnceAndChosenByTheZBufferFlag) {
  RenderLine(Vector(0, 0, 0), Vector(1, 0, 0), Color(255, 0, 0), false);
  RenderLine(Vector(0, 0, 0), Vector(1, 0, 0), Color(255, 0, 0), true);
  RenderTriangle(Vector(0, 0, 0), Vector(0, 1, 0), Vector(1, 0, 0), Color(1, 2, 3), false);
  const std::vector<std::string> expected = {
      "__utilWireframe:wireframe $vertexcolor",
      "__utilWireframeIgnoreZ:wireframe $vertexcolor $vertexalpha $ignorez",
      "__utilVertexColor:unlitgeneric $vertexcolor $vertexalpha",
      "__utilVertexColorIgnoreZ:unlitgeneric $vertexcolor $vertexalpha $ignorez"};
  EXPECT_EQ(m_Target.m_Materials, expected);
  ASSERT_EQ(m_Target.m_Meshes.size(), 3u);
  EXPECT_EQ(m_Target.m_Meshes[0].m_pMaterial, m_Target.Material(1));
  EXPECT_EQ(m_Target.m_Meshes[1].m_pMaterial, m_Target.Material(0));
  EXPECT_EQ(m_Target.m_Meshes[2].m_pMaterial, m_Target.Material(3));
  // The triangle's vertices carry its plane's unit normal and the colour.
  for (const DebugVertex_t &vertex : Last().m_Vertices) {
    EXPECT_NEAR(std::abs(vertex.m_Normal.z), 1.0f, 1e-6f);
    EXPECT_EQ(vertex.m_Color, Color(1, 2, 3));
  }
}

TEST_F(DebugRenderTest, BoxCornersFollowTheBitsRotationAndOrigin) {
  Vector corners[8];
  GenerateBoxVertices(Vector(10, 0, 0), QAngle(0, 90, 0), Vector(-1, -2, -3), Vector(1, 2, 3), corners);
  // A yaw of 90 degrees turns +x into +y.
  ExpectNear(corners[0], Vector(12, -1, -3), "corner 0");
  ExpectNear(corners[7], Vector(8, 1, 3), "corner 7");
  ExpectNear(corners[1], Vector(12, 1, -3), "corner 1");
}

TEST_F(DebugRenderTest, SolidBoxTrianglesTexturesAndNormals) {
  const Vector mins(0, 0, 0), maxs(1, 1, 1);
  RenderBox(Vector(0, 0, 0), QAngle(0, 0, 0), mins, maxs, Color(9, 9, 9), true);
  ASSERT_EQ(Last().m_Vertices.size(), 36u);
  EXPECT_EQ(Last().m_Indices.size(), 36u);
  // The -x face (0, 4, 6, 2): triangles (f0, f2, f1) and (f0, f3, f2).
  const Vector expectedPositions[6] = {Vector(0, 0, 0), Vector(0, 1, 1), Vector(0, 0, 1),
                                       Vector(0, 0, 0), Vector(0, 1, 0), Vector(0, 1, 1)};
  const float expectedUV[6][2] = {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    const DebugVertex_t &vertex = Last().m_Vertices[i];
    ExpectNear(vertex.m_Position, expectedPositions[i], "position");
    EXPECT_EQ(vertex.m_TexCoord[0], expectedUV[i][0]) << i;
    EXPECT_EQ(vertex.m_TexCoord[1], expectedUV[i][1]) << i;
    ExpectNear(vertex.m_Normal, Vector(-1, 0, 0), "normal");
  }
  // Inside out: the -x face is (0, 2, 6, 4) with the same normal.
  RenderBox(Vector(0, 0, 0), QAngle(0, 0, 0), mins, maxs, Color(9, 9, 9), true, true);
  ExpectNear(Last().m_Vertices[1].m_Position, Vector(0, 1, 1), "inside-out f2");
  ExpectNear(Last().m_Vertices[2].m_Position, Vector(0, 1, 0), "inside-out f1");
  ExpectNear(Last().m_Vertices[0].m_Normal, Vector(-1, 0, 0), "inside-out normal");
}

TEST_F(DebugRenderTest, WireframeBoxesAndTheSweptOutline) {
  RenderWireframeBox(Vector(0, 0, 0), QAngle(0, 0, 0), Vector(0, 0, 0), Vector(1, 1, 1), Color(), true);
  EXPECT_EQ(Last().m_Primitive, DEBUG_PRIMITIVE_LINES);
  EXPECT_EQ(Last().m_Vertices.size(), 48u);

  // Swept along +x, the trailing corner is the first of those at min x (0);
  // the leading corner at the end is 7.
  RenderWireframeSweptBox(Vector(0, 0, 0), Vector(5, 0, 0), QAngle(0, 0, 0), Vector(0, 0, 0), Vector(1, 1, 1),
                          Color(), true);
  const std::vector<DebugVertex_t> &v = Last().m_Vertices;
  ASSERT_EQ(v.size(), 60u);
  ExpectNear(v[0].m_Position, Vector(0, 0, 0), "trailing corner");
  ExpectNear(v[1].m_Position, Vector(1, 0, 0), "c ^ 1");
  ExpectNear(v[6].m_Position, Vector(6, 1, 1), "leading corner at end");
  // First parallelogram: edge c^2 -> c^6 at start, then the sweep of c^6.
  ExpectNear(v[12].m_Position, Vector(0, 1, 0), "c ^ 2");
  ExpectNear(v[13].m_Position, Vector(0, 1, 1), "c ^ 6 at start");
  ExpectNear(v[15].m_Position, Vector(5, 1, 1), "c ^ 6 at end");
}

TEST_F(DebugRenderTest, SphereGrids) {
  // Two phi segments: the poles joined by meridians.
  RenderWireframeSphere(Vector(0, 0, 5), 2.0f, 6, 2, Color(), true);
  EXPECT_EQ(Last().m_Vertices.size(), 2u * 7u);
  EXPECT_EQ(Last().m_Indices.size(), 4u * 6u * 1u);
  for (const DebugVertex_t &vertex : Last().m_Vertices)
    EXPECT_NEAR(std::abs(vertex.m_Position.z - 5.0f), 2.0f, 1e-5f);

  RenderSphere(Vector(0, 0, 0), 3.0f, 8, 5, Color(), nullptr);
  EXPECT_EQ(Last().m_Vertices.size(), 5u * 9u);
  EXPECT_EQ(Last().m_Indices.size(), 6u * 8u * 4u);
  for (const DebugVertex_t &vertex : Last().m_Vertices) {
    ExpectNear(vertex.m_Position, vertex.m_Normal * 3.0f, "outward normal");
    EXPECT_LE(vertex.m_TexCoord[0], 1.0f);
  }
  const size_t nMeshes = m_Target.m_Meshes.size();
  RenderWireframeSphere(Vector(0, 0, 0), 1.0f, 0, 5, Color(), true);   // no segments
  RenderWireframeSphere(Vector(0, 0, 0), 1.0f, 1000, 1000, Color(), true); // beyond 16-bit indices
  EXPECT_EQ(m_Target.m_Meshes.size(), nMeshes);
}

TEST_F(DebugRenderTest, ScreenRectHalfPixelMapping) {
  DrawScreenRect(nullptr, 0, 0, 640, 480, 0, 0, 63, 31, 64, 32);
  ASSERT_EQ(Last().m_Vertices.size(), 4u);
  EXPECT_EQ(m_Target.m_nDepth, 0); // pushed and popped
  const DebugVertex_t &leftTop = Last().m_Vertices[0];
  EXPECT_FLOAT_EQ(leftTop.m_Position.x, -1.0f - 1.0f / 640.0f);
  EXPECT_FLOAT_EQ(leftTop.m_Position.y, 1.0f + 1.0f / 480.0f);
  const float du = 63.0f / 639.0f;
  EXPECT_FLOAT_EQ(leftTop.m_TexCoord[0], (0.5f - du / 2) / 64.0f);
  EXPECT_FLOAT_EQ(Last().m_Vertices[2].m_TexCoord[0], (63.5f + du / 2) / 64.0f);

  // One pixel wide: no texel step.
  DrawScreenRect(nullptr, 10, 10, 1, 1, 5, 7, 5, 7, 64, 32);
  EXPECT_FLOAT_EQ(Last().m_Vertices[0].m_TexCoord[0], 5.5f / 64.0f);
  EXPECT_FLOAT_EQ(Last().m_Vertices[0].m_TexCoord[1], 7.5f / 32.0f);

  DrawScreenRect(nullptr, 0, 0, 100, 100, 0, 0, 1, 1, 2, 2, nullptr, 2, 3, 0.25f);
  EXPECT_EQ(Last().m_Vertices.size(), 24u);
  EXPECT_EQ(Last().m_Indices.size(), 36u);
  EXPECT_EQ(Last().m_Vertices[5].m_Position.z, 0.25f);

  const size_t nMeshes = m_Target.m_Meshes.size();
  DrawScreenRect(nullptr, 0, 0, 0, 10, 0, 0, 1, 1, 2, 2);
  m_Target.m_nViewWidth = 0;
  DrawScreenRect(nullptr, 0, 0, 10, 10, 0, 0, 1, 1, 2, 2);
  EXPECT_EQ(m_Target.m_Meshes.size(), nMeshes);
}

TEST(DebugRenderWithoutTarget, DrawsNothing) {
  SetDebugRenderTarget(nullptr);
  RenderLine(Vector(0, 0, 0), Vector(1, 1, 1), Color(), true);
  DrawScreenRect(nullptr, 0, 0, 10, 10, 0, 0, 1, 1, 2, 2);
}

} // namespace
