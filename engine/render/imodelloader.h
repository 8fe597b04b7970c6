// The model loader as the engine host sees it. The engine calls through
// g_pModelLoader, which is null until the loader connects
// (ModelLoader_Connect) and again after ModelLoader_Disconnect; until the
// loader exists seams/imodelloader_seam.cpp defines it, null.
#pragma once

class IModelLoader {
public:
  // Flushes and reloads the studio models through the model cache; called
  // after the add-on search paths changed.
  virtual void Studio_ReloadModels(bool bReloadingAll) = 0;

protected:
  ~IModelLoader() = default;
};

extern IModelLoader *g_pModelLoader;
