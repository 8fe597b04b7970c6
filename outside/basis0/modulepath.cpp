// Where basis0 itself was loaded from. The game's root folder is the parent
// of that bin/ folder, for the game, its game libraries and test programs.
#include "basis0/platform.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {
// A hidden function: its address always lies inside basis0 itself (unlike an
// exported variable, which a program may copy into its own image).
__attribute__((noinline)) void Anchor() {}
} // namespace

const char *Plat_GetBasis0Path() {
  static const std::string s_path = [] {
    Dl_info info;
    char real[PATH_MAX];
    if (dladdr(reinterpret_cast<void *>(&Anchor), &info) && info.dli_fname && realpath(info.dli_fname, real))
      return std::string(real);
    return std::string();
  }();
  return s_path.c_str();
}
