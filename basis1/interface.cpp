// The module's interface list, its exported factory and the module loader.
#include "basis1/interface.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/pathtools.h"
#include "os/os_cwd.h"
#include "os/os_module.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

// Constant-initialised so that registration works before main.
constinit InterfaceReg *InterfaceReg::s_pInterfaceRegs = nullptr;

InterfaceReg::InterfaceReg(InstantiateInterfaceFn fn, const char *pName) : m_CreateFn(fn), m_pName(pName) {
  m_pNext = s_pInterfaceRegs;
  s_pInterfaceRegs = this;
}

void *CreateInterfaceInternal(const char *pName, int *pReturnCode) {
  for (InterfaceReg *cur = InterfaceReg::s_pInterfaceRegs; cur; cur = cur->m_pNext) {
    if (strcmp(cur->m_pName, pName) == 0) {
      if (pReturnCode)
        *pReturnCode = IFACE_OK;
      return cur->m_CreateFn();
    }
  }
  if (pReturnCode)
    *pReturnCode = IFACE_FAILED;
  return nullptr;
}

void *CreateInterface(const char *pName, int *pReturnCode) { return CreateInterfaceInternal(pName, pReturnCode); }

CreateInterfaceFn Sys_GetFactoryThis() { return CreateInterfaceInternal; }

namespace {

constexpr size_t kMaxPath = 1024;

bool ContainsDllCaseless(const char *s) {
  for (; *s; ++s)
    if (strncasecmp(s, ".dll", 4) == 0)
      return true;
  return false;
}

void *LoadOnLoaderThread(const char *path) {
  ThreadedLoadLibraryFunc callback = GetThreadedLoadLibraryFunc();
  if (!callback)
    return os::LoadModule(path);
  std::string copy(path);
  std::packaged_task<void *()> task([copy] { return os::LoadModule(copy.c_str()); });
  std::future<void *> result = task.get_future();
  std::thread loader(std::move(task));
  // The callback keeps the caller responsive between waits.
  int waitMs = 0;
  while (result.wait_for(std::chrono::milliseconds(waitMs)) == std::future_status::timeout)
    waitMs = callback();
  loader.join();
  return result.get();
}

void *PlainLoad(const char *name) {
  char buf[kMaxPath];
  snprintf(buf, sizeof(buf), "%s", name);
  if (!ContainsDllCaseless(buf))
    strncat(buf, ".dll", sizeof(buf) - strlen(buf) - 1);
  for (char *p = buf; *p; ++p)
    if (*p == '/')
      *p = '\\';
  void *handle = LoadOnLoaderThread(buf);
  if (handle)
    StackToolsNotify_LoadedLibrary(buf);
  return handle;
}

void *LoadWithVariant(const char *name) {
  const char *suffix = nullptr;
  if (CommandLine()->FindParm("-xlsp"))
    suffix = "_xlsp";
  else if (CommandLine()->FindParm("-ds"))
    suffix = "_ds";
  if (!suffix)
    return PlainLoad(name);
  char variant[MAX_PATH];
  snprintf(variant, sizeof(variant), "%s", name);
  if (char *dot = strchr(variant, '.'))
    *dot = 0;
  strncat(variant, suffix, sizeof(variant) - strlen(variant) - 1);
  if (void *handle = PlainLoad(variant))
    return handle;
  return PlainLoad(name);
}

// Marks the process once when a debug-build module is allowed to load.
void MarkDebugModuleLoaded() {
  static bool s_marked = false;
  if (s_marked)
    return;
  s_marked = true;
  char name[64];
  snprintf(name, sizeof(name), "/MORVANE-MODULE-DEBUG-%08X", unsigned(getpid()));
  int fd = shm_open(name, O_CREAT | O_RDWR, 0600);
  if (fd >= 0) {
    if (ftruncate(fd, 1024) != 0) {
      // The marker is advisory; a failed size is harmless.
    }
    // Named only for the process's life: unlinked at once, kept open.
    shm_unlink(name);
  }
}

} // namespace

CSysModule *Sys_LoadModule(const char *pModuleName) {
  void *handle = nullptr;
  if (Q_IsAbsolutePath(pModuleName)) {
    handle = LoadWithVariant(pModuleName);
  } else {
    char cwd[kMaxPath] = "";
    os::GetWorkingDirectory(cwd, sizeof(cwd));
    size_t len = strlen(cwd);
    if (len && (cwd[len - 1] == '/' || cwd[len - 1] == '\\'))
      cwd[--len] = 0;
    char path[kMaxPath];
    bool inBin = len >= 3 && strcmp(cwd + len - 3, "bin") == 0;
    if (strncmp(pModuleName, "bin/", 4) == 0 || inBin)
      snprintf(path, sizeof(path), "%s/%s", cwd, pModuleName);
    else
      snprintf(path, sizeof(path), "%s/bin/%s", cwd, pModuleName);
    handle = LoadWithVariant(path);
    if (!handle)
      handle = LoadWithVariant(pModuleName);
  }
  if (handle && os::GetModuleSymbol(handle, "BuiltDebug")) {
    if (!CommandLine()->FindParm("-allowdebug") && !Plat_IsInDebugSession())
      Error("Module %s is a debug build\n", pModuleName);
    DevWarning("Module %s is a debug build\n", pModuleName);
    MarkDebugModuleLoaded();
  }
  return reinterpret_cast<CSysModule *>(handle);
}

void Sys_UnloadModule(CSysModule *pModule) {
  if (pModule)
    os::UnloadModule(pModule);
}

CreateInterfaceFn Sys_GetFactory(CSysModule *pModule) {
  if (!pModule)
    return nullptr;
  return reinterpret_cast<CreateInterfaceFn>(os::GetModuleSymbol(pModule, "CreateInterface"));
}

bool Sys_LoadInterface(const char *pModuleName, const char *pInterfaceVersionName, CSysModule **pOutModule,
                       void **pOutInterface) {
  CSysModule *module = Sys_LoadModule(pModuleName);
  if (!module)
    return false;
  CreateInterfaceFn factory = Sys_GetFactory(module);
  if (!factory) {
    Sys_UnloadModule(module);
    return false;
  }
  *pOutInterface = factory(pInterfaceVersionName, nullptr);
  if (!*pOutInterface) {
    Sys_UnloadModule(module);
    return false;
  }
  if (pOutModule)
    *pOutModule = module;
  return true;
}
