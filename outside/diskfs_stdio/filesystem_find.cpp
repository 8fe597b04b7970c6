// Wildcard finds across the search paths.
#include "filesystem_find.h"

#include "basis1/strtools.h"
#include "os/os_path.h"

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

bool WildcardMatch(const char *pPattern, const char *pName) {
  // Iterative match with one back-tracking point for the last '*'.
  const char *star = nullptr, *resume = nullptr;
  while (*pName) {
    if (*pPattern == '*') {
      star = pPattern++;
      resume = pName;
    } else if (*pPattern == '?' || (*pPattern && tolower((unsigned char)*pPattern) == tolower((unsigned char)*pName))) {
      ++pPattern;
      ++pName;
    } else if (star) {
      pPattern = star + 1;
      pName = ++resume;
    } else {
      return false;
    }
  }
  while (*pPattern == '*')
    ++pPattern;
  return !*pPattern;
}

FileFindHandle_t CFindList::Start(const std::vector<std::string> &folders, const char *pWildCard) {
  std::string wild = pWildCard ? pWildCard : "";
  for (char &c : wild)
    if (c == '\\')
      c = '/';
  const size_t slash = wild.rfind('/');
  const std::string subFolder = slash == std::string::npos ? "" : wild.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? wild : wild.substr(slash + 1);

  Find find;
  find.open = true;
  for (const std::string &folder : folders) {
    char real[4096];
    if (!os::ResolvePathCase((folder + subFolder).c_str(), real, sizeof(real)))
      continue;
    DIR *dir = opendir(real);
    if (!dir)
      continue;
    while (const dirent *entry = readdir(dir)) {
      // The folder's own "." and ".." entries are never results.
      if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
        continue;
      if (pattern.empty() || !WildcardMatch(pattern.c_str(), entry->d_name))
        continue;
      bool seen = false;
      for (const Match &m : find.matches)
        seen = seen || Q_stricmp(m.name.c_str(), entry->d_name) == 0;
      if (seen)
        continue;
      struct stat st;
      const std::string full = std::string(real) + "/" + entry->d_name;
      const bool isDir = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      find.matches.push_back({entry->d_name, isDir});
    }
    closedir(dir);
  }

  std::lock_guard lock(m_Lock);
  for (size_t i = 0; i < m_Finds.size(); ++i) {
    if (!m_Finds[i].open) {
      m_Finds[i] = std::move(find);
      return FileFindHandle_t(i);
    }
  }
  m_Finds.push_back(std::move(find));
  return FileFindHandle_t(m_Finds.size() - 1);
}

CFindList::Find *CFindList::Get(FileFindHandle_t handle) {
  if (handle < 0 || size_t(handle) >= m_Finds.size() || !m_Finds[size_t(handle)].open)
    return nullptr;
  return &m_Finds[size_t(handle)];
}

const char *CFindList::Next(FileFindHandle_t handle) {
  std::lock_guard lock(m_Lock);
  Find *find = Get(handle);
  if (!find || find->next >= find->matches.size())
    return nullptr;
  return find->matches[find->next++].name.c_str();
}

bool CFindList::IsDirectory(FileFindHandle_t handle) {
  std::lock_guard lock(m_Lock);
  Find *find = Get(handle);
  // The entry last returned is the one asked about.
  return find && find->next > 0 && find->matches[find->next - 1].directory;
}

void CFindList::Close(FileFindHandle_t handle) {
  std::lock_guard lock(m_Lock);
  if (Find *find = Get(handle)) {
    find->matches.clear();
    find->next = 0;
    find->open = false;
  }
}
