// surfacesys: the material and texture system and its hardware
// configuration. The rendering back end is named by module file, as the
// launcher picks it: "gpuapinull.dll" draws nothing, "gpuapidx9.dll" is the
// module's own renderer. Main thread only.
#pragma once

#include "appframework/iappsystem.h"
#include "surfacesys/surfacesys_config.h"

class IMaterial;

#define SURFACESYS_INTERFACE_VERSION "VSurfaceSys080"
#define SURFACESYS_HARDWARECONFIG_INTERFACE_VERSION "SurfaceSysHardwareConfig013"

class ISurfaceSys : public IAppSystem {
public:
  // Chooses the back end by its module name (any folder, case or ".dll"
  // suffix). False for a back end this module does not have; the earlier
  // choice then stays.
  virtual bool SetShaderAPI(const char *pShaderAPIDLL) = 0;
  // True while the back end that draws nothing is chosen.
  virtual bool IsNullShaderAPI() = 0;
  // The material of that name in the texture group; null when there is
  // none (with a warning, after the prefix, when bComplain).
  virtual IMaterial *FindMaterial(const char *pMaterialName, const char *pTextureGroupName,
                                  bool bComplain = true, const char *pComplainPrefix = nullptr) = 0;
  // The configuration in use; null while the module has none.
  virtual const SurfaceSys_Config_t *GetCurrentConfigForVideoCard() = 0;
  // Adopts the record (bForceUpdate: even when nothing differs); true when
  // it changed something.
  virtual bool OverrideConfig(const SurfaceSys_Config_t &config, bool bForceUpdate) = 0;
};

class ISurfaceSysHardwareConfig : public IAppSystem {};
