// The render target of the debug shapes and their four shared materials.
#include "basis1/debugrender.h"
#include "debugrender_local.h"

#include "basis0/threadtools.h"
#include "basis1/keyvalues.h"

namespace {

CThreadFastMutex g_MaterialLock;
IDebugRenderTarget *g_pTarget = nullptr;
bool g_bMaterialsCreated = false;
IMaterial *g_pMaterials[DEBUG_MATERIAL_COUNT];

struct StandardMaterial_t {
  const char *m_pName;
  const char *m_pShader;
  bool m_bVertexAlpha;
  bool m_bIgnoreZ;
};
// In DebugMaterial_t order.
constexpr StandardMaterial_t kStandardMaterials[DEBUG_MATERIAL_COUNT] = {
    {"__utilWireframe", "wireframe", false, false},
    {"__utilWireframeIgnoreZ", "wireframe", true, true},
    {"__utilVertexColor", "unlitgeneric", true, false},
    {"__utilVertexColorIgnoreZ", "unlitgeneric", true, true},
};

} // namespace

void SetDebugRenderTarget(IDebugRenderTarget *pTarget) {
  CAutoLockT<CThreadFastMutex> lock(g_MaterialLock);
  g_pTarget = pTarget;
  // A new target makes its own materials.
  g_bMaterialsCreated = false;
}

IDebugRenderTarget *DebugRenderTarget() { return g_pTarget; }

void GetDebugRenderViewport(int &nWidth, int &nHeight) {
  nWidth = nHeight = 0;
  if (g_pTarget)
    g_pTarget->GetViewport(nWidth, nHeight);
}

void InitializeStandardMaterials() {
  CAutoLockT<CThreadFastMutex> lock(g_MaterialLock);
  if (g_bMaterialsCreated || !g_pTarget)
    return;
  for (int i = 0; i < DEBUG_MATERIAL_COUNT; ++i) {
    const StandardMaterial_t &material = kStandardMaterials[i];
    KeyValues *pParams = new KeyValues(material.m_pShader);
    pParams->SetInt("$vertexcolor", 1);
    if (material.m_bVertexAlpha)
      pParams->SetInt("$vertexalpha", 1);
    if (material.m_bIgnoreZ)
      pParams->SetInt("$ignorez", 1);
    g_pMaterials[i] = g_pTarget->CreateMaterial(material.m_pName, pParams);
  }
  g_bMaterialsCreated = true;
}

IMaterial *StandardMaterial(DebugMaterial_t material) { return g_pMaterials[material]; }

void DrawDebugMesh(IMaterial *pMaterial, DebugPrimitive_t primitive, const CUtlVector<DebugVertex_t> &vertices,
                   const CUtlVector<uint16> &indices) {
  if (!g_pTarget || vertices.Count() == 0)
    return;
  g_pTarget->Bind(pMaterial, nullptr);
  g_pTarget->Draw(primitive, vertices.Base(), vertices.Count(), indices.Base(), indices.Count());
}
