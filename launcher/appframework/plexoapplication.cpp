// The platform application and its inner group.
//
// diskfs_stdio serves its file system as a plain interface, not as an
// application system, so the application registers a small system of its
// own that keeps the module loaded and answers "VFileSystem017" through
// QueryInterface; the group factory then finds the file system as it finds
// any other service.
#include "appframework/plexoapplication.h"

#include "appframework/baseappsystem.h"
#include "basis0/dbg.h"
#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "icvar.h"
#include "os/os_module.h"

namespace {

constexpr const char *kFileSystemHolderVersion = "VFileSystemHolder001";

class CFileSystemHolder final : public CBaseAppSystem<IAppSystem> {
public:
  bool Load(const char *pModuleName) {
    m_pModule = Sys_LoadModule(pModuleName);
    CreateInterfaceFn factory = m_pModule ? Sys_GetFactory(m_pModule) : nullptr;
    m_pFileSystem =
        factory ? static_cast<IFileSystem *>(factory(FILESYSTEM_INTERFACE_VERSION, nullptr)) : nullptr;
    return m_pFileSystem != nullptr;
  }
  void Unload() {
    m_pFileSystem = nullptr;
    if (m_pModule)
      Sys_UnloadModule(m_pModule);
    m_pModule = nullptr;
  }
  void *QueryInterface(const char *pInterfaceName) override {
    return !Q_strcmp(pInterfaceName, FILESYSTEM_INTERFACE_VERSION) ? m_pFileSystem : nullptr;
  }
  IFileSystem *FileSystem() const { return m_pFileSystem; }

private:
  CSysModule *m_pModule = nullptr;
  IFileSystem *m_pFileSystem = nullptr;
};

// One platform application runs at a time.
CFileSystemHolder g_FileSystemHolder;

void *FileSystemHolderFactory(const char *pName, int *pReturnCode) {
  bool bMatch = !Q_strcmp(pName, kFileSystemHolderVersion);
  if (pReturnCode)
    *pReturnCode = bMatch ? IFACE_OK : IFACE_FAILED;
  return bMatch ? &g_FileSystemHolder : nullptr;
}

} // namespace

void CPlexoAppSystemGroup::Setup(IFileSystem *pFileSystem, CAppSystemGroup *pParentAppSystem) {
  m_pFileSystem = pFileSystem;
  SetParentAppSystemGroup(pParentAppSystem);
}

CPlexoApplication::CPlexoApplication(CPlexoAppSystemGroup *pAppSystemGroup)
    : m_pChildAppSystemGroup(pAppSystemGroup) {}

CPlexoApplication::~CPlexoApplication() { g_FileSystemHolder.Unload(); }

bool CPlexoApplication::GetFileSystemDLLName(char *pOut, int nMaxLen, bool &bIsPlatformContent) {
  bIsPlatformContent = false;
  // A bare module name is found in the root's bin folder.
  Q_strncpy(pOut, "diskfs_stdio.dll", nMaxLen);
  return true;
}

bool CPlexoApplication::Create() {
  char fileSystemDLL[260];
  if (!GetFileSystemDLLName(fileSystemDLL, sizeof(fileSystemDLL), m_bPlatformContentFileSystem))
    return false;

  AddSystem(LoadModule(MStdLib_GetICVarFactory()), CVAR_INTERFACE_VERSION);

  if (!g_FileSystemHolder.Load(fileSystemDLL) ||
      !AddSystem(LoadModule(FileSystemHolderFactory), kFileSystemHolderVersion)) {
    Error("Unable to load %s", fileSystemDLL);
    return false;
  }
  m_pFileSystem = g_FileSystemHolder.FileSystem();
  return true;
}

bool CPlexoApplication::SetupExecutablePath() {
  // The executable folder is the root's bin folder; modules are loaded by
  // full name, so the path id only serves file look-ups.
  m_pFileSystem->RemoveSearchPaths("EXECUTABLE_PATH");
  char binDir[1024];
  Q_snprintf(binDir, sizeof(binDir), "%s/bin", os::RootDir());
  m_pFileSystem->AddSearchPath(binDir, "EXECUTABLE_PATH");
  return true;
}

int CPlexoApplication::Main() {
  if (!SetupExecutablePath())
    return 0;
  m_pChildAppSystemGroup->Setup(m_pFileSystem, this);
  return m_pChildAppSystemGroup->Run();
}

int CPlexoApplication::Startup() {
  int nRetVal = CAppSystemGroup::Startup();
  if (GetCurrentStage() != RUNNING)
    return nRetVal;
  if (!SetupExecutablePath())
    return 0;
  m_pChildAppSystemGroup->Setup(m_pFileSystem, this);
  return m_pChildAppSystemGroup->Startup();
}

void CPlexoApplication::Shutdown() {
  m_pChildAppSystemGroup->Shutdown();
  CAppSystemGroup::Shutdown();
}

void CPlexoApplication::Destroy() { m_pFileSystem = nullptr; }
