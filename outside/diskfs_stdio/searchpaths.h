// The file system's search paths and the one place where a name becomes a
// real path: separators turned into '/', components found without regard to
// case.
#pragma once

#include "filesystem.h"

#include <shared_mutex>
#include <string>
#include <vector>

// A name of the form "//ID/rest" names its own path id: pName is moved past
// the prefix and pPathID replaced by the id (kept in idStorage). Other names
// are left alone. The id "*", given either way, means every folder, as no id
// does.
void SplitPathIDPrefix(const char *&pName, const char *&pPathID, std::string &idStorage);

class CSearchPathList {
public:
  void Add(const char *pPath, const char *pPathID, SearchPathAdd_t addType);
  bool Remove(const char *pPath, const char *pPathID);
  // Removes every folder of the id; every folder at all for null.
  void RemoveAll(const char *pPathID);
  int Describe(const char *pPathID, char *pDest, int maxLen);

  // The real path of an existing entry named by pName, searched through the
  // folders of the id in order; with bRegularFile only regular files count.
  bool FindExisting(const char *pName, const char *pPathID, bool bRegularFile, std::string &out);
  // The real path a new or rewritten file named pName goes to: the first
  // folder of the id; with no id, the first "DEFAULT_WRITE_PATH" folder, or
  // else the first folder searched.
  bool FindWriteTarget(const char *pName, const char *pPathID, std::string &out);
  // The folders of the id (every folder for null), in search order; each
  // absolute, '/' separators, with a trailing '/'.
  std::vector<std::string> Folders(const char *pPathID);

  // A request-only id's folders are searched only when a caller names the
  // id, never by a lookup with no id.
  void MarkRequestOnly(const char *pPathID, bool bRequestOnly);

private:
  struct Entry {
    std::string folder; // absolute, '/' separators, with a trailing '/'
    std::string pathID;
  };
  static bool Matches(const Entry &entry, const char *pPathID);
  // The folder FindWriteTarget writes into; null when there is none.
  const Entry *WriteFolder(const char *pPathID) const;
  // Matches, for lookups: a null id skips the request-only ids.
  bool Searches(const Entry &entry, const char *pPathID) const;
  // Folder + name resolved against the disk; false when it does not fit.
  static bool Resolve(const std::string &folder, const char *pName, std::string &out);

  std::shared_mutex m_Lock;
  std::vector<Entry> m_Paths;
  std::vector<std::string> m_RequestOnlyIDs;
};
