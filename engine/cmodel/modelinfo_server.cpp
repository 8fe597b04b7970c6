// Model information for the server library. The engine's model records
// carry a name and a type only; studio data, sprites and material flags come
// with the model formats, so until then those answers are the ones a model
// without such data gives. Brush models take their bounds, collision sets
// and contents from the map's collision submodels.
#include "ivmodelinfo.h"

#include "cmodel/cmodel.h"
#include "cmodel/cmodel_bsp.h"
#include "render/imodelloader.h"
#include "render/model.h"
#include "server/server.h"

#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"

#include <cstdlib>

namespace {

constexpr int kMaxModelIndex = 1023;
constexpr int kStudioContents = 0x1; // CONTENTS_SOLID: a studio model reads as solid
constexpr MDLHandle_t kNoCacheHandle = 0xFFFF;

// The collision submodel of a brush model: "*n" is submodel n, the map
// itself submodel 0; -1 for anything else.
int BrushSubmodel(const model_t *pModel) {
  if (!pModel || pModel->type != mod_brush)
    return -1;
  return pModel->szPathName[0] == '*' ? std::atoi(pModel->szPathName + 1) : 0;
}

class CModelInfoServer final : public IVModelInfo {
public:
  const model_t *GetModel(int modelindex) override { return sv.GetModel(modelindex); }
  int GetModelIndex(const char *name) override { return name ? sv.LookupModelIndex(name) : -1; }
  const char *GetModelName(const model_t *model) override {
    if (!model)
      return "?";
    return g_pModelLoader ? g_pModelLoader->GetName(model) : model->szPathName;
  }

  vcollide_t *GetVCollide(const model_t *model) override {
    if (!model || model->type == mod_studio)
      return nullptr; // studio collision comes with the model cache's data
    return GetVCollide(GetModelIndex(GetModelName(model)));
  }
  vcollide_t *GetVCollide(int modelindex) override {
    if (modelindex < 0 || modelindex > kMaxModelIndex)
      return nullptr;
    const model_t *pModel = GetModel(modelindex);
    if (pModel && pModel->type != mod_brush)
      return nullptr;
    cmodel_t *pSubmodel = CM_InlineModelNumber(modelindex - 1);
    return pSubmodel ? &pSubmodel->collision : nullptr;
  }

  void GetModelBounds(const model_t *model, Vector &mins, Vector &maxs) override {
    mins.Zero();
    maxs.Zero();
    const int submodel = BrushSubmodel(model);
    if (cmodel_t *pSubmodel = submodel >= 0 ? CM_InlineModelNumber(submodel) : nullptr) {
      mins = pSubmodel->mins;
      maxs = pSubmodel->maxs;
    }
  }
  void GetModelRenderBounds(const model_t *model, Vector &mins, Vector &maxs) override {
    if (model && model->type == mod_brush) {
      GetModelBounds(model, mins, maxs);
      return;
    }
    mins.Zero();
    maxs.Zero();
  }
  int GetModelFrameCount(const model_t *) override { return 1; }
  int GetModelType(const model_t *model) override { return model ? model->type : -1; }
  void *GetModelExtraData(const model_t *) override { return nullptr; }
  bool ModelHasMaterialProxy(const model_t *) override { return false; }
  bool IsTranslucent(const model_t *) override { return false; }
  bool IsTranslucentTwoPass(const model_t *) override { return false; }
  void Reserved() override {}
  int ComputeTranslucencyType(const model_t *, int, int) override { return 0; }
  int GetModelMaterialCount(const model_t *) override { return 0; }
  void GetModelMaterials(const model_t *, int, IMaterial **) override {}
  bool IsModelVertexLit(const model_t *) override { return false; }
  const char *GetModelKeyValueText(const model_t *) override { return nullptr; }
  bool GetModelKeyValue(const model_t *, CUtlBuffer &) override { return false; }
  float GetModelRadius(const model_t *) override { return 0.0f; }
  const studiohdr_t *GetStudioHdr(MDLHandle_t) override { return nullptr; }
  const studiohdr_t *FindModel(const studiohdr_t *, void **, const char *) override { return nullptr; }
  virtualmodel_t *GetVirtualModel(const studiohdr_t *) override { return nullptr; }
  unsigned char *GetAnimBlock(const studiohdr_t *, int, bool) override { return nullptr; }
  bool HasAnimBlockBeenPreloaded(const studiohdr_t *, int) override { return false; }
  void GetModelMaterialColorAndLighting(const model_t *, const Vector &, const QAngle &, trace_t *, Vector &,
                                        Vector &) override {
    Msg("GetModelMaterialColorAndLighting:  Available on client only!\n");
  }
  void GetIlluminationPoint(const model_t *, IClientRenderable *, const Vector &origin, const QAngle &,
                            Vector *pLightingCenter) override {
    if (pLightingCenter)
      *pLightingCenter = origin;
  }
  int GetModelContents(int modelIndex) override {
    const model_t *pModel = GetModel(modelIndex);
    if (!pModel)
      return 0;
    if (pModel->type == mod_studio)
      return kStudioContents;
    return pModel->type == mod_brush ? CM_InlineModelContents(modelIndex - 1) : 0;
  }
  studiohdr_t *GetStudiomodel(const model_t *) override { return nullptr; }
  int GetModelSpriteWidth(const model_t *) override { return 0; }
  int GetModelSpriteHeight(const model_t *) override { return 0; }
  void SetLevelScreenFadeRange(float, float) override {}
  void GetLevelScreenFadeRange(float *pMinArea, float *pMaxArea) override {
    if (pMinArea)
      *pMinArea = 0.0f;
    if (pMaxArea)
      *pMaxArea = 0.0f;
  }
  void SetViewScreenFadeRange(float, float) override {}
  unsigned char ComputeLevelScreenFade(const Vector &, float, float) override { return 0; }
  unsigned char ComputeViewScreenFade(const Vector &, float, float) override { return 0; }
  int GetAutoplayList(const studiohdr_t *, unsigned short **pAutoplayList) override {
    if (pAutoplayList)
      *pAutoplayList = nullptr;
    return 0;
  }
  void *GetCollideForVirtualTerrain(int) override { return nullptr; }
  bool IsUsingFBTexture(const model_t *, int, int, IClientRenderable *) override { return false; }
  const model_t *FindOrLoadModel(const char *name) override {
    if (const model_t *pModel = GetModel(GetModelIndex(name)))
      return pModel;
    return g_pModelLoader && name ? g_pModelLoader->GetModelForName(name, kReferenceModelInfo) : nullptr;
  }
  MDLHandle_t GetCacheHandle(const model_t *) override { return kNoCacheHandle; }
  int GetBrushModelPlaneCount(const model_t *) override { return 0; }
  void GetBrushModelPlane(const model_t *, int, cplane_t &, Vector *) override {}
  int GetSurfacepropsForVirtualTerrain(int) override { return 0; }
  bool UsesEnvCubemap(const model_t *) override { return false; }
  bool UsesStaticLighting(const model_t *) override { return false; }
  KeyValues *GetModelKeyValues(const model_t *) override { return nullptr; }

private:
  // The reference kind a model loaded on the library's request carries.
  static constexpr IModelLoader::REFERENCETYPE kReferenceModelInfo = IModelLoader::FMODELLOADER_CLIENTDLL;
};

CModelInfoServer s_ModelInfoServer;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CModelInfoServer, IVModelInfo, VMODELINFO_SERVER_INTERFACE_VERSION,
                                  s_ModelInfoServer);
