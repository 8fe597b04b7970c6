// CModAppSystemGroup: the engine's own application group. It loads the
// game's client and server libraries and the systems they share, then runs
// the engine around the main loop.
#include "sys_engineapi.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "host/host.h"
#include "server/sv_random.h"
#include "host/tracestartup.h"
#include "host/engine.h"
#include "video/igame.h"
#include "video/ivideomode.h"
#include "client/cl_dll.h"
#include "ibaseclientdll.h"
#include "iservergamedll.h"
#include "host/sys.h"
#include "ui/toolframework.h"

namespace {

const char *s_pProductVersion = "";
const char *s_pProductMaker = "";

// Systems both kinds of list end with.
bool AddToolFramework(CAppSystemGroup &group) {
  return group.AddSystem(group.LoadModule("engine.dll"), VTOOLFRAMEWORK_INTERFACE_VERSION) != nullptr;
}

} // namespace

const char *GetProductVersionString() { return s_pProductVersion; }
const char *GetProductMakerString() { return s_pProductMaker; }

CModAppSystemGroup::CModAppSystemGroup(bool bServerOnly, CAppSystemGroup *pParentAppSystem)
    : CAppSystemGroup(pParentAppSystem), m_bServerOnly(bServerOnly) {}

bool CModAppSystemGroup::Create() {
  COM_TimestampedLog("CModAppSystemGroup::Create() - Start");
  s_pProductVersion = "1.0.1.0";
  s_pProductMaker = "morvane";

  if (!m_bServerOnly) {
    if (!ClientDLL_Load())
      return false;
    ClientDLL_Connect();
  }
  if (!LoadServerLibrary()) {
    if (!m_bServerOnly)
      ClientDLL_Disconnect();
    return false;
  }

  IClientDLLSharedAppSystems *pClientShared = nullptr;
  if (!m_bServerOnly) {
    CreateInterfaceFn clientFactory = ClientDLL_GetFactory();
    pClientShared =
        static_cast<IClientDLLSharedAppSystems *>(clientFactory(CLIENT_DLL_SHARED_APPSYSTEMS, nullptr));
  }
  auto *pServerShared = static_cast<IServerDLLSharedAppSystems *>(
      Sys_GetServerFactory()(SERVER_DLL_SHARED_APPSYSTEMS, nullptr));
  if (!pServerShared || (!m_bServerOnly && !pClientShared))
    return AddLegacySystems();

  CUtlVector<AppSystemInfo_t> systems;
  for (int i = 0; i < pServerShared->Count(); ++i)
    systems.AddToTail(AppSystemInfo_t{pServerShared->GetDllName(i), pServerShared->GetInterfaceName(i)});
  if (pClientShared) {
    for (int i = 0; i < pClientShared->Count(); ++i) {
      const char *pModule = pClientShared->GetDllName(i);
      const char *pInterface = pClientShared->GetInterfaceName(i);
      if (!ModuleAlreadyInList(systems, pModule, pInterface))
        systems.AddToTail(AppSystemInfo_t{pModule, pInterface});
    }
  }
  systems.AddToTail(AppSystemInfo_t{"", nullptr});

  if (!AddSystems(systems.Base()))
    return false;
  if (!AddToolFramework(*this))
    return false;
  COM_TimestampedLog("CModAppSystemGroup::Create() - Finish");
  return true;
}

bool CModAppSystemGroup::ModuleAlreadyInList(const CUtlVector<AppSystemInfo_t> &list, const char *pModuleName,
                                             const char *pInterfaceName) const {
  for (int i = 0; i < list.Count(); ++i) {
    if (Q_stricmp(list[i].m_pModuleName, pModuleName) != 0)
      continue;
    if (Q_stricmp(list[i].m_pInterfaceName, pInterfaceName) != 0)
      Error("Game and client .dlls requesting different versions '%s' vs. '%s' from '%s'\n",
            list[i].m_pInterfaceName, pInterfaceName, pModuleName);
    return true;
  }
  return false;
}

bool CModAppSystemGroup::AddLegacySystems() {
  const bool bSoundEmitter = AddSystem(LoadModule("soundemitkit.dll"), "VSoundEmitter003") != nullptr;
  return bSoundEmitter && AddToolFramework(*this);
}

int CModAppSystemGroup::Main() {
  if (m_bServerOnly)
    return RunDedicatedServer();
  eng->SetQuitting(IEngine::QUIT_NOTQUITTING);
  COM_TimestampedLog("eng->Load");
  if (!eng->Load(m_bServerOnly, Sys_GetBaseDir()))
    return RUN_OK;

  IToolFrameworkInternal *pToolFramework = ToolFramework();
  pToolFramework->ServerInit(Sys_GetServerFactory());
  const bool bRestart = EngineAPI().MainLoop();
  eng->Unload();
  pToolFramework->ServerShutdown();
  // The server library's game side is shut down by the game server's code
  // once the host starts it.
  return bRestart ? RUN_RESTART : RUN_OK;
}

void CModAppSystemGroup::Destroy() {
  UnloadServerLibrary();
  if (!m_bServerOnly)
    ClientDLL_Unload();
}
