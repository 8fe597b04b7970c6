// Finds in progress: each FindFirst gathers the matching entries of every
// folder once, and FindNext walks them.
#pragma once

#include "filesystem.h"

#include <mutex>
#include <string>
#include <vector>

class CFindList {
public:
  // Lists the entries of each folder's sub-folder that match the last
  // component's wildcard; a name already found in an earlier folder is
  // skipped. Returns the new handle.
  FileFindHandle_t Start(const std::vector<std::string> &folders, const char *pWildCard);
  // The next name, or null at the end or for an unknown handle.
  const char *Next(FileFindHandle_t handle);
  bool IsDirectory(FileFindHandle_t handle);
  void Close(FileFindHandle_t handle);

private:
  struct Match {
    std::string name;
    bool directory;
  };
  struct Find {
    std::vector<Match> matches;
    size_t next = 0;    // index of the entry Next gives
    bool open = false;
  };
  Find *Get(FileFindHandle_t handle);

  std::mutex m_Lock;
  std::vector<Find> m_Finds;
};

// '*' matches any run of characters, '?' any one; case is ignored.
bool WildcardMatch(const char *pPattern, const char *pName);
