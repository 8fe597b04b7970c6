// IVModelInfo: what the game libraries ask the engine about models (the
// map's brush models, studio models, sprites), served to the server library
// as "VModelInfoServer002". Models are named by their precache index or
// held as the loader's records; a null model answers type -1 and false to
// every flag. The model records belong to the engine's model loader.
#pragma once

#include "mathlib/qangle.h"
#include "mathlib/vector.h"
#include "trace.h"

#define VMODELINFO_SERVER_INTERFACE_VERSION "VModelInfoServer002"

class CUtlBuffer;
class IClientRenderable;
class IMaterial;
class KeyValues;
struct model_t;
struct studiohdr_t;
struct vcollide_t;
struct virtualmodel_t;
struct LightingState_t;
using MDLHandle_t = unsigned short;

class IVModelInfo {
public:
  virtual ~IVModelInfo() = default;
  virtual const model_t *GetModel(int modelindex) = 0;
  // -1 when the name is not precached.
  virtual int GetModelIndex(const char *name) = 0;
  // "?" for a null model.
  virtual const char *GetModelName(const model_t *model) = 0;
  virtual vcollide_t *GetVCollide(const model_t *model) = 0;
  virtual vcollide_t *GetVCollide(int modelindex) = 0;
  virtual void GetModelBounds(const model_t *model, Vector &mins, Vector &maxs) = 0;
  virtual void GetModelRenderBounds(const model_t *model, Vector &mins, Vector &maxs) = 0;
  virtual int GetModelFrameCount(const model_t *model) = 0;
  // 1 brush, 2 sprite, 3 studio, -1 for null.
  virtual int GetModelType(const model_t *model) = 0;
  virtual void *GetModelExtraData(const model_t *model) = 0;
  virtual bool ModelHasMaterialProxy(const model_t *model) = 0;
  virtual bool IsTranslucent(const model_t *model) = 0;
  virtual bool IsTranslucentTwoPass(const model_t *model) = 0;
  // Kept for its position in the table; does nothing.
  virtual void Reserved() = 0;
  virtual int ComputeTranslucencyType(const model_t *model, int nSkin, int nBody) = 0;
  virtual int GetModelMaterialCount(const model_t *model) = 0;
  virtual void GetModelMaterials(const model_t *model, int count, IMaterial **ppMaterial) = 0;
  virtual bool IsModelVertexLit(const model_t *model) = 0;
  virtual const char *GetModelKeyValueText(const model_t *model) = 0;
  virtual bool GetModelKeyValue(const model_t *model, CUtlBuffer &buf) = 0;
  virtual float GetModelRadius(const model_t *model) = 0;
  virtual const studiohdr_t *GetStudioHdr(MDLHandle_t handle) = 0;
  virtual const studiohdr_t *FindModel(const studiohdr_t *pStudioHdr, void **cache,
                                       const char *modelname) = 0;
  virtual virtualmodel_t *GetVirtualModel(const studiohdr_t *pStudioHdr) = 0;
  virtual unsigned char *GetAnimBlock(const studiohdr_t *pStudioHdr, int iBlock, bool bPreloadIfMissing) = 0;
  virtual bool HasAnimBlockBeenPreloaded(const studiohdr_t *pStudioHdr, int iBlock) = 0;
  virtual void GetModelMaterialColorAndLighting(const model_t *model, const Vector &origin,
                                                const QAngle &angles, trace_t *pTrace, Vector &lighting,
                                                Vector &matColor) = 0;
  virtual void GetIlluminationPoint(const model_t *model, IClientRenderable *pRenderable,
                                    const Vector &origin, const QAngle &angles, Vector *pLightingCenter) = 0;
  virtual int GetModelContents(int modelIndex) = 0;
  virtual studiohdr_t *GetStudiomodel(const model_t *mod) = 0;
  virtual int GetModelSpriteWidth(const model_t *model) = 0;
  virtual int GetModelSpriteHeight(const model_t *model) = 0;
  // The screen fades are the client's; the server never fades.
  virtual void SetLevelScreenFadeRange(float flMinSize, float flMaxSize) = 0;
  virtual void GetLevelScreenFadeRange(float *pMinArea, float *pMaxArea) = 0;
  virtual void SetViewScreenFadeRange(float flMinSize, float flMaxSize) = 0;
  virtual unsigned char ComputeLevelScreenFade(const Vector &vecAbsOrigin, float flRadius,
                                               float flFadeScale) = 0;
  virtual unsigned char ComputeViewScreenFade(const Vector &vecAbsOrigin, float flRadius,
                                              float flFadeScale) = 0;
  virtual int GetAutoplayList(const studiohdr_t *pStudioHdr, unsigned short **pAutoplayList) = 0;
  virtual void *GetCollideForVirtualTerrain(int index) = 0;
  virtual bool IsUsingFBTexture(const model_t *model, int nSkin, int nBody,
                                IClientRenderable *pRenderable) = 0;
  virtual const model_t *FindOrLoadModel(const char *name) = 0;
  // 0xFFFF unless a studio model.
  virtual MDLHandle_t GetCacheHandle(const model_t *model) = 0;
  virtual int GetBrushModelPlaneCount(const model_t *model) = 0;
  virtual void GetBrushModelPlane(const model_t *model, int nIndex, cplane_t &plane, Vector *pOrigin) = 0;
  virtual int GetSurfacepropsForVirtualTerrain(int index) = 0;
  virtual bool UsesEnvCubemap(const model_t *model) = 0;
  virtual bool UsesStaticLighting(const model_t *model) = 0;
  // The model's key-value tree, built once and owned by the model; null
  // when it has none.
  virtual KeyValues *GetModelKeyValues(const model_t *model) = 0;
};
