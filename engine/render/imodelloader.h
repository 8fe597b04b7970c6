// The model loader as the engine host sees it. A seam until the model
// loader exists: the engine calls through g_pModelLoader, which is null
// until the loader connects (ModelLoader_Connect) and again after
// ModelLoader_Disconnect.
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
