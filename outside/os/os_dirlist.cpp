#include "os/os_dirlist.h"

#include "os/os_path.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace os {

bool ListFolder(const char *pFolder, void (*pfnEntry)(const char *pName, bool bIsFolder, void *pContext),
                void *pContext) {
  if (!pFolder || !pfnEntry)
    return false;
  char resolved[4096];
  if (!ResolvePathCase(pFolder, resolved, sizeof(resolved)))
    return false;
  DIR *d = opendir(resolved[0] ? resolved : ".");
  if (!d)
    return false;
  std::string base(resolved);
  if (!base.empty() && base.back() != '/')
    base += '/';
  while (dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..")
      continue;
    struct stat st;
    const bool isFolder = stat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    pfnEntry(e->d_name, isFolder, pContext);
  }
  closedir(d);
  return true;
}

} // namespace os
