// Every operation of IVModelInfo as a neutral stub (no models: zero or null
// comes back), for tests to derive a fake from.
#pragma once

#include "ivmodelinfo.h"

class StubModelInfo : public IVModelInfo {
public:
  const model_t *GetModel(int modelindex) override { return {}; }
  int GetModelIndex(const char *name) override { return {}; }
  const char *GetModelName(const model_t *model) override { return {}; }
  vcollide_t *GetVCollide(const model_t *model) override { return {}; }
  vcollide_t *GetVCollide(int modelindex) override { return {}; }
  void GetModelBounds(const model_t *model, Vector &mins, Vector &maxs) override {}
  void GetModelRenderBounds(const model_t *model, Vector &mins, Vector &maxs) override {}
  int GetModelFrameCount(const model_t *model) override { return {}; }
  int GetModelType(const model_t *model) override { return {}; }
  void *GetModelExtraData(const model_t *model) override { return {}; }
  bool ModelHasMaterialProxy(const model_t *model) override { return {}; }
  bool IsTranslucent(const model_t *model) override { return {}; }
  bool IsTranslucentTwoPass(const model_t *model) override { return {}; }
  void Reserved() override {}
  int ComputeTranslucencyType(const model_t *model, int nSkin, int nBody) override { return {}; }
  int GetModelMaterialCount(const model_t *model) override { return {}; }
  void GetModelMaterials(const model_t *model, int count, IMaterial **ppMaterial) override {}
  bool IsModelVertexLit(const model_t *model) override { return {}; }
  const char *GetModelKeyValueText(const model_t *model) override { return {}; }
  bool GetModelKeyValue(const model_t *model, CUtlBuffer &buf) override { return {}; }
  float GetModelRadius(const model_t *model) override { return {}; }
  const studiohdr_t *GetStudioHdr(MDLHandle_t handle) override { return {}; }
  const studiohdr_t *FindModel(const studiohdr_t *pStudioHdr, void **cache, const char *modelname) override {
    return {};
  }
  virtualmodel_t *GetVirtualModel(const studiohdr_t *pStudioHdr) override { return {}; }
  unsigned char *GetAnimBlock(const studiohdr_t *pStudioHdr, int iBlock, bool bPreloadIfMissing) override {
    return {};
  }
  bool HasAnimBlockBeenPreloaded(const studiohdr_t *pStudioHdr, int iBlock) override { return {}; }
  void GetModelMaterialColorAndLighting(const model_t *model, const Vector &origin, const QAngle &angles,
                                        trace_t *pTrace, Vector &lighting, Vector &matColor) override {}
  void GetIlluminationPoint(const model_t *model, IClientRenderable *pRenderable, const Vector &origin,
                            const QAngle &angles, Vector *pLightingCenter) override {}
  int GetModelContents(int modelIndex) override { return {}; }
  studiohdr_t *GetStudiomodel(const model_t *mod) override { return {}; }
  int GetModelSpriteWidth(const model_t *model) override { return {}; }
  int GetModelSpriteHeight(const model_t *model) override { return {}; }
  void SetLevelScreenFadeRange(float flMinSize, float flMaxSize) override {}
  void GetLevelScreenFadeRange(float *pMinArea, float *pMaxArea) override {}
  void SetViewScreenFadeRange(float flMinSize, float flMaxSize) override {}
  unsigned char ComputeLevelScreenFade(const Vector &vecAbsOrigin, float flRadius,
                                       float flFadeScale) override {
    return {};
  }
  unsigned char ComputeViewScreenFade(const Vector &vecAbsOrigin, float flRadius,
                                      float flFadeScale) override {
    return {};
  }
  int GetAutoplayList(const studiohdr_t *pStudioHdr, unsigned short **pAutoplayList) override { return {}; }
  void *GetCollideForVirtualTerrain(int index) override { return {}; }
  bool IsUsingFBTexture(const model_t *model, int nSkin, int nBody, IClientRenderable *pRenderable) override {
    return {};
  }
  const model_t *FindOrLoadModel(const char *name) override { return {}; }
  MDLHandle_t GetCacheHandle(const model_t *model) override { return {}; }
  int GetBrushModelPlaneCount(const model_t *model) override { return {}; }
  void GetBrushModelPlane(const model_t *model, int nIndex, cplane_t &plane, Vector *pOrigin) override {}
  int GetSurfacepropsForVirtualTerrain(int index) override { return {}; }
  bool UsesEnvCubemap(const model_t *model) override { return {}; }
  bool UsesStaticLighting(const model_t *model) override { return {}; }
  KeyValues *GetModelKeyValues(const model_t *model) override { return {}; }
};
