// The material system and its hardware configuration, as systems that
// start and keep no materials yet. The back end is only a flag until the
// renderers exist: the null one, or the module's own renderer, which
// stands in for the Direct3D 9 back end.
#include "surfacesys/isurfacesys.h"

#include "appframework/baseappsystem.h"
#include "basis1/pathtools.h"
#include "basis1/strtools.h"

namespace {

class CSurfaceSys final : public CBaseAppSystem<ISurfaceSys> {
public:
  bool SetShaderAPI(const char *pShaderAPIDLL) override {
    char base[MAX_PATH];
    Q_FileBase(pShaderAPIDLL, base, sizeof(base));
    if (Q_stricmp(base, "gpuapinull") == 0)
      m_bNullShaderAPI = true;
    else if (Q_stricmp(base, "gpuapidx9") == 0)
      m_bNullShaderAPI = false;
    else
      return false;
    return true;
  }
  bool IsNullShaderAPI() override { return m_bNullShaderAPI; }
  // No materials are kept yet.
  IMaterial *FindMaterial(const char *, const char *, bool, const char *) override { return nullptr; }
  const SurfaceSys_Config_t *GetCurrentConfigForVideoCard() override { return &m_Config; }
  bool OverrideConfig(const SurfaceSys_Config_t &config, bool bForceUpdate) override {
    bool bChanged = bForceUpdate || !(config == m_Config);
    m_Config = config;
    return bChanged;
  }

private:
  bool m_bNullShaderAPI = false;
  SurfaceSys_Config_t m_Config;
};

class CSurfaceSysHardwareConfig final : public CBaseAppSystem<ISurfaceSysHardwareConfig> {};

} // namespace

EXPOSE_SINGLE_INTERFACE(CSurfaceSys, ISurfaceSys, SURFACESYS_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CSurfaceSysHardwareConfig, ISurfaceSysHardwareConfig,
                        SURFACESYS_HARDWARECONFIG_INTERFACE_VERSION);
