// The model loader: finds or loads models by name for the server, the client
// and the host. The engine calls through g_pModelLoader, which the loader
// connects in ModelLoader_Init and clears in ModelLoader_Shutdown
// (render/modelloader.cpp); null outside that span.
#pragma once

struct model_t;

class IModelLoader {
public:
  // Who asks for a model.
  enum REFERENCETYPE {
    FMODELLOADER_SERVER = 1 << 0,
    FMODELLOADER_CLIENT = 1 << 2,
    FMODELLOADER_CLIENTDLL = 1 << 3,
    FMODELLOADER_STATICPROP = 1 << 5,
  };

  // Flushes and reloads the studio models through the model cache; called
  // after the add-on search paths changed.
  virtual void Studio_ReloadModels(bool bReloadingAll) = 0;
  // The model of that path, loaded when first asked for; null when there is
  // no such file.
  virtual model_t *GetModelForName(const char *pName, REFERENCETYPE referenceType) = 0;
  virtual const char *GetName(const model_t *pModel) = 0;

protected:
  ~IModelLoader() = default;
};

extern IModelLoader *g_pModelLoader;
