// Search paths by id, and names resolved against them.
#include "searchpaths.h"

#include "basis1/strtools.h"
#include "os/os_cwd.h"
#include "os/os_path.h"

#include <mutex>
#include <sys/stat.h>

namespace {

// Room for any path this module builds; longer ones are refused.
constexpr size_t kMaxRealPath = 4096;

// The folder an id-less write goes to, and the id that means every folder.
const char kDefaultWritePathID[] = "DEFAULT_WRITE_PATH";
const char kAnyPathID[] = "*";

std::string NativeFolder(const char *pPath) {
  std::string folder;
  if (!Q_IsAbsolutePath(pPath)) {
    char cwd[kMaxRealPath];
    if (os::GetWorkingDirectory(cwd, sizeof(cwd)))
      folder = cwd;
    if (!folder.empty() && folder.back() != '/')
      folder += '/';
  }
  folder += pPath;
  for (char &c : folder)
    if (c == '\\')
      c = '/';
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

bool SamePathID(const std::string &a, const char *b) { return Q_stricmp(a.c_str(), b ? b : "") == 0; }

} // namespace

bool CSearchPathList::Matches(const Entry &entry, const char *pPathID) {
  return !pPathID || SamePathID(entry.pathID, pPathID);
}

bool CSearchPathList::Searches(const Entry &entry, const char *pPathID) const {
  if (pPathID)
    return SamePathID(entry.pathID, pPathID);
  for (const std::string &id : m_RequestOnlyIDs)
    if (SamePathID(entry.pathID, id.c_str()))
      return false;
  return true;
}

void CSearchPathList::MarkRequestOnly(const char *pPathID, bool bRequestOnly) {
  if (!pPathID || !pPathID[0])
    return;
  std::unique_lock lock(m_Lock);
  std::erase_if(m_RequestOnlyIDs, [&](const std::string &id) { return SamePathID(id, pPathID); });
  if (bRequestOnly)
    m_RequestOnlyIDs.emplace_back(pPathID);
}

void CSearchPathList::Add(const char *pPath, const char *pPathID, SearchPathAdd_t addType) {
  if (!pPath || !pPath[0])
    return;
  Entry entry{NativeFolder(pPath), pPathID ? pPathID : ""};
  std::unique_lock lock(m_Lock);
  for (const Entry &e : m_Paths)
    if (SamePathID(e.pathID, entry.pathID.c_str()) && Q_stricmp(e.folder.c_str(), entry.folder.c_str()) == 0)
      return;
  if (addType == PATH_ADD_TO_HEAD)
    m_Paths.insert(m_Paths.begin(), std::move(entry));
  else
    m_Paths.push_back(std::move(entry));
}

bool CSearchPathList::Remove(const char *pPath, const char *pPathID) {
  if (!pPath)
    return false;
  const std::string folder = NativeFolder(pPath);
  std::unique_lock lock(m_Lock);
  const size_t before = m_Paths.size();
  std::erase_if(m_Paths, [&](const Entry &e) {
    return Matches(e, pPathID) && Q_stricmp(e.folder.c_str(), folder.c_str()) == 0;
  });
  return m_Paths.size() != before;
}

void CSearchPathList::RemoveAll(const char *pPathID) {
  std::unique_lock lock(m_Lock);
  std::erase_if(m_Paths, [&](const Entry &e) { return Matches(e, pPathID); });
}

int CSearchPathList::Describe(const char *pPathID, char *pDest, int maxLen) {
  std::string list;
  {
    std::shared_lock lock(m_Lock);
    for (const Entry &e : m_Paths) {
      if (!Matches(e, pPathID))
        continue;
      if (!list.empty())
        list += ';';
      list += e.folder;
    }
  }
  if (pDest && maxLen > 0)
    Q_strncpy(pDest, list.c_str(), maxLen);
  return int(list.size());
}

bool CSearchPathList::Resolve(const std::string &folder, const char *pName, std::string &out) {
  std::string joined = folder + pName;
  if (joined.size() >= kMaxRealPath)
    return false;
  char real[kMaxRealPath];
  if (!os::ResolvePathCase(joined.c_str(), real, sizeof(real)))
    return false;
  out = real;
  return true;
}

bool CSearchPathList::FindExisting(const char *pName, const char *pPathID, bool bRegularFile,
                                   std::string &out) {
  if (!pName || !pName[0])
    return false;
  auto usable = [bRegularFile](const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (!bRegularFile || S_ISREG(st.st_mode));
  };
  if (Q_IsAbsolutePath(pName))
    return Resolve("", pName, out) && usable(out);
  std::shared_lock lock(m_Lock);
  for (const Entry &e : m_Paths)
    if (Searches(e, pPathID) && Resolve(e.folder, pName, out) && usable(out))
      return true;
  return false;
}

const CSearchPathList::Entry *CSearchPathList::WriteFolder(const char *pPathID) const {
  // A file that names no id is the game's to keep: it goes to the write
  // folder, not to whichever folder happens to be searched first (the
  // executable's).
  if (!pPathID)
    for (const Entry &e : m_Paths)
      if (SamePathID(e.pathID, kDefaultWritePathID))
        return &e;
  for (const Entry &e : m_Paths)
    if (Searches(e, pPathID))
      return &e;
  return nullptr;
}

bool CSearchPathList::FindWriteTarget(const char *pName, const char *pPathID, std::string &out) {
  if (!pName || !pName[0])
    return false;
  if (Q_IsAbsolutePath(pName))
    return Resolve("", pName, out);
  std::shared_lock lock(m_Lock);
  const Entry *pFolder = WriteFolder(pPathID);
  return pFolder && Resolve(pFolder->folder, pName, out);
}

std::vector<std::string> CSearchPathList::Folders(const char *pPathID) {
  std::vector<std::string> folders;
  std::shared_lock lock(m_Lock);
  for (const Entry &e : m_Paths)
    if (Searches(e, pPathID))
      folders.push_back(e.folder);
  return folders;
}

void SplitPathIDPrefix(const char *&pName, const char *&pPathID, std::string &idStorage) {
  if (pName && (pName[0] == '/' || pName[0] == '\\') && (pName[1] == '/' || pName[1] == '\\')) {
    const char *id = pName + 2;
    const char *end = id;
    while (*end && *end != '/' && *end != '\\')
      ++end;
    if (end != id && *end) {
      idStorage.assign(id, end);
      pPathID = idStorage.c_str();
      pName = end + 1;
    }
  }
  if (pPathID && Q_strcmp(pPathID, kAnyPathID) == 0)
    pPathID = nullptr;
}
