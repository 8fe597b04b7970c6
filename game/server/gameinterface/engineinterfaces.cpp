// The engine interface table of DLLInit: which version names are asked, from
// which factory, and which may be missing.
#include "gameinterface/engineinterfaces.h"

#include "seams/engine_server_seam.h"

#include "basis0/icommandline.h"
#include "basis1/interface_connect.h"

#include <iterator>

IVEngineServer *engine = nullptr;
IVoiceServer *g_pVoiceServer = nullptr;
INetworkStringTableContainer *networkstringtable = nullptr;
IStaticPropMgrServer *staticpropmgr = nullptr;
IUniformRandomStream *g_pEngineRandom = nullptr;
IEngineSound *enginesound = nullptr;
ISpatialPartition *partition = nullptr;
IVModelInfo *modelinfo = nullptr;
IEngineTrace *enginetrace = nullptr;
CFileLoggingListener *g_pFileLoggingListener = nullptr;
IFileSystem *filesystem = nullptr;
IGameEventManager2 *gameeventmanager = nullptr;
IDataCache *datacache = nullptr;
ISoundEmitterSystemBase *soundemitterbase = nullptr;
IUploadGameStats *gamestatsuploader = nullptr;
IServerPluginHelpers *serverpluginhelpers = nullptr;
ISceneFileCache *scenefilecache = nullptr;
IBlackBox *blackboxrecorder = nullptr;
IXboxSystem *xboxsystem = nullptr;
IScriptVMManager *scriptmanager = nullptr;
IEngineMGui *enginemgui = nullptr;
IServerEngineTools *serverenginetools = nullptr;
IMenuShellFuncs *g_pMenuShellFuncs = nullptr;
IVDebugOverlay *debugoverlay = nullptr;

CreateInterfaceFn g_AppSystemFactory = nullptr;
CreateInterfaceFn g_PhysicsFactory = nullptr;
CreateInterfaceFn g_FileSystemFactory = nullptr;

namespace {

enum class Need {
  Required,
  // Asked only without "-noscripting"; may stay null.
  ScriptingOptional,
  // Asked only on a listen server: required, or optional.
  ListenRequired,
  ListenOptional,
};

struct Row {
  const char *m_pName;
  void **m_ppGlobal;
  Need m_Need;
  bool m_bFileSystemFactory;
};

template <typename T> void **Slot(T *&pGlobal) { return reinterpret_cast<void **>(&pGlobal); }

const Row kRows[] = {
    {"VEngineServer022", Slot(engine), Need::Required, false},
    {"VoiceServer002", Slot(g_pVoiceServer), Need::Required, false},
    {"VEngineServerStringTable001", Slot(networkstringtable), Need::Required, false},
    {"StaticPropMgrServer002", Slot(staticpropmgr), Need::Required, false},
    {"VEngineRandom001", Slot(g_pEngineRandom), Need::Required, false},
    {"IEngineSoundServer003", Slot(enginesound), Need::Required, false},
    {"SpatialPartition001", Slot(partition), Need::Required, false},
    {"VModelInfoServer002", Slot(modelinfo), Need::Required, false},
    {"EngineTraceServer004", Slot(enginetrace), Need::Required, false},
    {"FileLoggingListener001", Slot(g_pFileLoggingListener), Need::Required, false},
    {"VFileSystem017", Slot(filesystem), Need::Required, true},
    {"GAMEEVENTSMANAGER002", Slot(gameeventmanager), Need::Required, false},
    {"VAssetCache003", Slot(datacache), Need::Required, false},
    {"VSoundEmitter003", Slot(soundemitterbase), Need::Required, false},
    {"ServerUploadGameStats001", Slot(gamestatsuploader), Need::Required, false},
    {"ISERVERPLUGINHELPERS001", Slot(serverpluginhelpers), Need::Required, false},
    {"SceneCacheKit002", Slot(scenefilecache), Need::Required, false},
    {"BlackBoxVersion001", Slot(blackboxrecorder), Need::Required, false},
    {"XboxSystemInterface002", Slot(xboxsystem), Need::Required, false},
    {"ScriptVMManager009", Slot(scriptmanager), Need::ScriptingOptional, false},
    {"VEngineMGui001", Slot(enginemgui), Need::ListenRequired, false},
    {"VSERVERENGINETOOLS001", Slot(serverenginetools), Need::ListenOptional, false},
    {"VENGINE_MENUSHELLFUNCS_VERSION005", Slot(g_pMenuShellFuncs), Need::ListenOptional, false},
};

} // namespace

bool AcquireEngineInterfaces(CreateInterfaceFn appSystemFactory, CreateInterfaceFn fileSystemFactory) {
  for (const Row &row : kRows) {
    const bool bListenRow = row.m_Need == Need::ListenRequired || row.m_Need == Need::ListenOptional;
    if (row.m_Need == Need::ScriptingOptional && CommandLine()->FindParm("-noscripting"))
      continue;
    if (bListenRow && EngineServer_IsDedicatedServer())
      continue;
    CreateInterfaceFn factory = row.m_bFileSystemFactory ? fileSystemFactory : appSystemFactory;
    *row.m_ppGlobal = factory ? factory(row.m_pName, nullptr) : nullptr;
    const bool bRequired = row.m_Need == Need::Required || row.m_Need == Need::ListenRequired;
    if (bRequired && !*row.m_ppGlobal)
      return false;
    // The game-stats row also stands for the model cache, which the
    // utility libraries' connection brought.
    if (row.m_ppGlobal == Slot(gamestatsuploader) && !g_pMDLCache)
      return false;
  }
  return true;
}

void AcquireDebugOverlay(CreateInterfaceFn appSystemFactory) {
  debugoverlay = appSystemFactory ? static_cast<IVDebugOverlay *>(appSystemFactory("VDebugOverlay004", nullptr)) : nullptr;
}

void ForgetEngineInterfaces() {
  for (const Row &row : kRows)
    *row.m_ppGlobal = nullptr;
  debugoverlay = nullptr;
  g_AppSystemFactory = g_PhysicsFactory = g_FileSystemFactory = nullptr;
}
