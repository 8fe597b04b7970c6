// The model loader as far as the engine uses it yet: one record per model
// path, made when a file of that path exists in the game's search paths.
// The contents (brushes, studio data) are loaded by their own systems when
// those exist; no model is drawn yet, so there is none to reload.
#include "model.h"

#include "imodelloader.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "filesystem.h"
#include "host/host_neighbours.h"

#include <memory>

IModelLoader *g_pModelLoader = nullptr;

namespace {

class CModelLoader final : public IModelLoader {
public:
  void Studio_ReloadModels(bool) override {}

  model_t *GetModelForName(const char *pName, REFERENCETYPE referenceType) override {
    if (!pName || !pName[0])
      return nullptr;
    model_t *pModel = Find(pName);
    if (!pModel) {
      if (!g_pFullFileSystem || !g_pFullFileSystem->FileExists(pName, "GAME"))
        return nullptr;
      auto pNew = std::make_unique<model_t>();
      Q_strncpy(pNew->szPathName, pName, sizeof(pNew->szPathName));
      pNew->type = TypeOf(pName);
      pNew->nLoadFlags = 0;
      pModel = pNew.get();
      m_Models.AddToTail(pNew.release());
    }
    pModel->nLoadFlags |= referenceType;
    return pModel;
  }

  const char *GetName(const model_t *pModel) override { return pModel ? pModel->szPathName : "?"; }

  void Shutdown() {
    for (model_t *pModel : m_Models)
      delete pModel;
    m_Models.RemoveAll();
  }

private:
  model_t *Find(const char *pName) {
    for (model_t *pModel : m_Models) {
      if (!Q_stricmp(pModel->szPathName, pName))
        return pModel;
    }
    return nullptr;
  }
  static modtype_t TypeOf(const char *pName) {
    const char *pExtension = V_GetFileExtension(pName);
    if (!pExtension)
      return mod_bad;
    if (!Q_stricmp(pExtension, "bsp"))
      return mod_brush;
    if (!Q_stricmp(pExtension, "vmt") || !Q_stricmp(pExtension, "spr"))
      return mod_sprite;
    return mod_studio;
  }

  CUtlVector<model_t *> m_Models;
};

CModelLoader s_ModelLoader;

} // namespace

void ModelLoader_Init() { g_pModelLoader = &s_ModelLoader; }

void ModelLoader_Shutdown() {
  s_ModelLoader.Shutdown();
  g_pModelLoader = nullptr;
}
