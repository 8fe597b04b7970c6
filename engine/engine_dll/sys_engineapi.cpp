// CEngineAPI, the engine library's entry for the launcher: connects to the
// services of the launcher's group, takes the start-up record and runs.
// The main loop is not here yet: Run ends at once, as a normal quit.
#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "engine_launcher_api.h"
#include "engine_searchpaths_hook.h"
#include "cvar.h"
#include "filesystem.h"

namespace {

// The engine library's query object ("VCvarQuery001") lives in the engine's
// static library; this reference keeps it in the module.
[[maybe_unused]] ICvarQuery *const s_pCvarQuery = Cvar_GetQuery();

// The interfaces the engine cannot run without.
const char *const kRequiredInterfaces[] = {
    "VMeshRender026",      "VAssetCache003",     "MPhysics031",      "MDLCache004",
    "MatSystemSurface006", "InputHubVersion001", "VSoundEmitter003",
};

class CEngineAPI final : public IEngineAPI {
public:
  bool Connect(CreateInterfaceFn factory) override {
    COM_TimestampedLog("CEngineAPI::Connect");
    m_AppSystemFactory = factory;
    ConnectBasis1Libraries(&factory, 1);

    m_pFileSystem = static_cast<IFileSystem *>(factory(FILESYSTEM_INTERFACE_VERSION, nullptr));
    if (!m_pFileSystem)
      return false;
    if (!factory("SurfaceSysHardwareConfig013", nullptr))
      return false;
    for (const char *pName : {"MPhysics031", "VSoundEmitter003", "VAvi001", "VBik001"}) {
      if (!factory(pName, nullptr))
        return false;
    }
    for (const char *pName : kRequiredInterfaces) {
      if (!factory(pName, nullptr)) {
        Warning("Engine wasn't able to acquire required interfaces!\n");
        return false;
      }
    }
    // The level editor may be absent.
    m_pEditor = factory("Forgel001", nullptr);
    return true;
  }

  void Disconnect() override {
    COM_TimestampedLog("CEngineAPI::Disconnect");
    m_pEditor = nullptr;
    m_pFileSystem = nullptr;
    DisconnectBasis1Libraries();
    m_AppSystemFactory = nullptr;
  }

  void *QueryInterface(const char *pInterfaceName) override {
    return Sys_GetFactoryThis()(pInterfaceName, nullptr);
  }

  InitReturnVal_t Init() override {
    COM_TimestampedLog("CEngineAPI::Init");
    if (g_pCVar)
      ConVar_Register(0, nullptr);
    m_bEditMode = false;
    return INIT_OK;
  }

  void Shutdown() override {
    COM_TimestampedLog("CEngineAPI::Shutdown");
    if (g_pCVar)
      ConVar_Unregister();
  }

  const AppSystemInfo_t *GetDependencies() override { return nullptr; }
  int GetTier() override { return 3; }
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override {}

  bool SetStartupInfo(StartupInfo_t &info) override {
    COM_TimestampedLog("CEngineAPI::SetStartupInfo");
    m_StartupInfo = info;
    return EngineSearchPaths_InitFromStartupInfo(m_StartupInfo);
  }

  int Run() override {
    COM_TimestampedLog("CEngineAPI::Run");
    return RUN_OK;
  }

  void SetEngineWindow(void *hWnd) override { m_hEditorWindow = hWnd; }
  void PostConsoleCommand(const char *pConsoleCommand) override {}
  bool IsRunningSimulation() const override { return false; }
  void ActivateSimulation(bool bActive) override {}
  void SetMap(const char *pMapName) override {}

private:
  CreateInterfaceFn m_AppSystemFactory = nullptr;
  IFileSystem *m_pFileSystem = nullptr;
  void *m_pEditor = nullptr;
  void *m_hEditorWindow = nullptr;
  bool m_bEditMode = false;
  StartupInfo_t m_StartupInfo;
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CEngineAPI, IEngineAPI, VENGINE_LAUNCHER_API_VERSION);
