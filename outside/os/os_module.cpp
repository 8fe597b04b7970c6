#include "os/os_module.h"

#include "os/os_path.h"

#include "basis0/platform.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace os {

namespace {
// A plain buffer: a thread_local with a destructor would keep every module
// that links this file loaded until the thread ends, so a module unloaded
// between launcher passes would come back with its old static state.
thread_local char t_lastError[512];

std::string Dirname(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
} // namespace

const char *ExecutablePath() {
  static std::string s_path = [] {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    return std::string(buf, n > 0 ? size_t(n) : 0);
  }();
  return s_path.c_str();
}

const char *RootDir() {
  // The root is the parent of the bin/ folder that holds basis0, which is
  // the same for the game, its game libraries and for test programs.
  static std::string s_root = [] {
    std::string dir = Dirname(Plat_GetBasis0Path());
    if (dir.size() >= 4 && dir.compare(dir.size() - 4, 4, "/bin") == 0)
      return dir.substr(0, dir.size() - 4);
    return Dirname(ExecutablePath());
  }();
  return s_root.c_str();
}

void ModuleFileName(const char *logical, char *out, size_t outSize) {
  char native[PATH_MAX];
  ToNativeSeparators(logical, native, sizeof(native));
  std::string path(native);
  // Drop a drive prefix ("C:") that no Linux path has.
  if (path.size() >= 2 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.erase(0, 2);
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char &c : file)
    c = char(tolower(static_cast<unsigned char>(c)));
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dll") == 0)
    file.erase(file.size() - 4);
  if (file.size() < 3 || file.compare(file.size() - 3, 3, ".so") != 0)
    file += ".so";
  if (dir.empty())
    dir = std::string(RootDir()) + "/bin/";
  std::string full = dir + file;
  char resolved[PATH_MAX];
  if (!ResolvePathCase(full.c_str(), resolved, sizeof(resolved)))
    snprintf(resolved, sizeof(resolved), "%s", full.c_str());
  snprintf(out, outSize, "%s", resolved);
}

void *LoadModule(const char *logical) {
  char file[PATH_MAX];
  ModuleFileName(logical, file, sizeof(file));
  void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char *err = dlerror();
    snprintf(t_lastError, sizeof(t_lastError), "%s", err ? err : "unknown error");
  }
  return handle;
}

void UnloadModule(void *module) {
  if (module)
    dlclose(module);
}

void *GetModuleSymbol(void *module, const char *name) {
  return module ? dlsym(module, name) : nullptr;
}

const char *LastModuleError() { return t_lastError; }

} // namespace os
