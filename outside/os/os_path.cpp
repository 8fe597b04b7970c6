#include "os/os_path.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace os {

void ToNativeSeparators(const char *in, char *out, size_t outSize) {
  if (!outSize)
    return;
  size_t i = 0;
  for (; in[i] && i + 1 < outSize; ++i)
    out[i] = in[i] == '\\' ? '/' : in[i];
  out[i] = 0;
}

namespace {
bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Finds a directory entry matching name without regard to case.
bool FindEntry(const std::string &dir, const std::string &name, std::string &found) {
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d)
    return false;
  bool ok = false;
  while (dirent *e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}
} // namespace

bool ResolvePathCase(const char *in, char *out, size_t outSize) {
  std::string path(in);
  for (char &c : path)
    if (c == '\\')
      c = '/';
  std::string result;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos)
      next = path.size();
    std::string comp = path.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty())
      continue;
    std::string candidate = result + comp;
    if (resolving && comp != "." && comp != ".." && !Exists(candidate)) {
      std::string found;
      std::string dir = result.empty() ? "." : result;
      if (FindEntry(dir, comp, found))
        candidate = result + found;
      else
        resolving = false;
    }
    result = candidate;
    if (pos <= path.size())
      result += '/';
  }
  if (result.size() + 1 > outSize)
    return false;
  memcpy(out, result.c_str(), result.size() + 1);
  return true;
}

void PathForDisplay(const char *in, char *out, size_t outSize) {
  if (!ResolvePathCase(in, out, outSize))
    ToNativeSeparators(in, out, outSize);
}

} // namespace os
