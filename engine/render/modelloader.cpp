// The model loader as far as the engine uses it yet: one record per model
// path, made when a file of that path exists in the game's search paths.
// A world map ("maps/<name>.bsp") asked for by the server brings its
// collision world with it; "*<n>" names that world's brush models. The
// other contents (studio data, brush surfaces) are loaded by their own
// systems when those exist; no model is drawn yet, so there is none to
// reload.
#include "model.h"

#include "imodelloader.h"

#include "basis1/interface_connect.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "bsp/maploadhelper.h"
#include "cmodel/cmodel.h"
#include "filesystem.h"
#include "host/host_neighbours.h"

#include <cstdlib>
#include <memory>
#include <vector>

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
      if (IsInlineName(pName) ? !IsLoadedInlineModel(pName)
                              : !g_pFullFileSystem || !g_pFullFileSystem->FileExists(pName, "GAME"))
        return nullptr;
      auto pNew = std::make_unique<model_t>();
      Q_strncpy(pNew->szPathName, pName, sizeof(pNew->szPathName));
      pNew->type = TypeOf(pName);
      pNew->nLoadFlags = 0;
      pModel = pNew.get();
      m_Models.AddToTail(pNew.release());
    }
    if (referenceType == FMODELLOADER_SERVER && IsWorldMap(pModel) && !LoadWorld(pModel))
      return nullptr;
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
  // "*<n>" names the world's brush model n; the world itself is 0. A client
  // of a server in another process holds no collision world to check the
  // number against.
  static bool IsInlineName(const char *pName) { return pName[0] == '*'; }
  static bool IsLoadedInlineModel(const char *pName) {
    char *pEnd = nullptr;
    const long index = strtol(pName + 1, &pEnd, 10);
    if (pEnd == pName + 1 || *pEnd || index < 1)
      return false;
    return !CM_MapName()[0] || index < CM_NumInlineModels();
  }

  static bool IsWorldMap(const model_t *pModel) {
    return pModel->type == mod_brush && !Q_strnicmp(pModel->szPathName, "maps/", 5);
  }

  // The map's collision world (with its own texture infos), unless it is
  // the one loaded; false when the map will not load.
  static bool LoadWorld(const model_t *pModel) {
    if (!Q_stricmp(CM_MapName(), pModel->szPathName))
      return true;
    std::vector<texinfo_t> texInfo;
    {
      CMapLoadScope map(nullptr, pModel->szPathName);
      if (!CMapLoadHelper::IsMapOpen())
        return false;
      CMapLoadHelper lump(LUMP_TEXINFO);
      texInfo.resize(size_t(lump.LumpSize()) / sizeof(texinfo_t));
      for (size_t i = 0; i < texInfo.size(); ++i)
        lump.LoadLumpElement(int(i), int(sizeof(texinfo_t)), &texInfo[i]);
    }
    return CM_LoadMap(pModel->szPathName, false, texInfo.data(), int(texInfo.size())) != nullptr;
  }

  model_t *Find(const char *pName) {
    for (model_t *pModel : m_Models) {
      if (!Q_stricmp(pModel->szPathName, pName))
        return pModel;
    }
    return nullptr;
  }
  static modtype_t TypeOf(const char *pName) {
    if (IsInlineName(pName))
      return mod_brush;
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
