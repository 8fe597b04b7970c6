// What the debug-shape files share: the standard materials and the one way
// a finished mesh reaches the render target.
#pragma once

#include "basis1/debugrender.h"
#include "basis1/utlvector.h"

enum DebugMaterial_t {
  DEBUG_MATERIAL_WIREFRAME = 0,
  DEBUG_MATERIAL_WIREFRAME_IGNOREZ,
  DEBUG_MATERIAL_VERTEXCOLOR,
  DEBUG_MATERIAL_VERTEXCOLOR_IGNOREZ,
  DEBUG_MATERIAL_COUNT
};

IDebugRenderTarget *DebugRenderTarget();
// Valid after InitializeStandardMaterials with a target installed.
IMaterial *StandardMaterial(DebugMaterial_t material);
// Binds the material and draws the mesh; nothing without a target.
void DrawDebugMesh(IMaterial *pMaterial, DebugPrimitive_t primitive, const CUtlVector<DebugVertex_t> &vertices,
                   const CUtlVector<uint16> &indices);
