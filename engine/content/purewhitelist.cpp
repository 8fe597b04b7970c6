// The pure-server whitelist's rules, their transfer form and the two file
// lists the file system asks.
#include "content/purewhitelist.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxPath = 259;
// Keys in the transfer form are read into this many characters at most.
constexpr size_t kMaxDecodedKey = 258;
constexpr const char *kPureFolders[] = {"sound", "models", "materials"};

std::string BackSlashed(const char *pPath) {
  std::string out(pPath, strnlen(pPath, kMaxPath));
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

bool IsAbsolute(const std::string &path) {
  return (!path.empty() && path[0] == '\\') || (path.size() > 1 && path[1] == ':');
}

// A reader of the transfer form that never reads past its end.
class Reader {
public:
  Reader(const void *pData, int nBytes) : m_p(static_cast<const uint8_t *>(pData)), m_nLeft(std::max(nBytes, 0)) {}
  bool Bytes(void *pOut, int n) {
    if (n > m_nLeft)
      return false;
    memcpy(pOut, m_p, size_t(n));
    m_p += n;
    m_nLeft -= n;
    return true;
  }
  bool Int32(int32_t &v) {
    uint8_t b[4];
    if (!Bytes(b, 4))
      return false;
    v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
  }
  bool UInt16(uint16_t &v) {
    uint8_t b[2];
    if (!Bytes(b, 2))
      return false;
    v = uint16_t(b[0] | b[1] << 8);
    return true;
  }
  // A zero-terminated text, kept to its first nMax characters.
  bool Text(std::string &out, size_t nMax) {
    const void *pEnd = memchr(m_p, 0, size_t(m_nLeft));
    if (!pEnd)
      return false;
    const int n = int(static_cast<const uint8_t *>(pEnd) - m_p);
    out.assign(reinterpret_cast<const char *>(m_p), std::min(size_t(n), nMax));
    m_p += n + 1;
    m_nLeft -= n + 1;
    return true;
  }
  bool AtEnd() const { return m_nLeft == 0; }

private:
  const uint8_t *m_p;
  int m_nLeft;
};

void PutInt32(std::vector<uint8_t> &out, int32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

} // namespace

bool CPureServerWhitelist::KeyLess::operator()(const std::string &a, const std::string &b) const {
  return Q_stricmp(a.c_str(), b.c_str()) < 0;
}

CPureServerWhitelist *CPureServerWhitelist::Create(IFileSystem *pFileSystem) {
  return new CPureServerWhitelist(pFileSystem);
}

void CPureServerWhitelist::Release() {
  if (--m_nRefCount < 1)
    delete this;
}

bool CPureServerWhitelist::AddRule(const char *pPattern, bool bAllowFromDisk, bool bCheckCRC) {
  const std::string pattern = BackSlashed(pPattern);
  const size_t slash = pattern.rfind('\\');
  const std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  EntryMap *pMap = &m_FileEntries;
  std::string key = pattern;
  if (last == "...") {
    pMap = &m_RecursiveFolderEntries;
    key = folder;
  } else if (last == "*.*") {
    pMap = &m_FolderEntries;
    key = folder;
  }
  Entry entry;
  entry.bAllowFromDisk = bAllowFromDisk;
  entry.bCheckCRC = bCheckCRC;
  entry.nOrder = uint16_t(m_nLoadCounter++);
  return pMap->emplace(key, entry).second;
}

void CPureServerWhitelist::EnableFullyPureMode() {
  m_FileEntries.clear();
  m_RecursiveFolderEntries.clear();
  m_FolderEntries.clear();
  m_bFullyPure = true;
}

bool CPureServerWhitelist::Decode(const void *pData, int nBytes) {
  Reader in(pData, nBytes);
  for (EntryMap *pMap : {&m_FileEntries, &m_RecursiveFolderEntries, &m_FolderEntries}) {
    int32_t count = 0;
    if (!in.Int32(count))
      return false;
    // Each entry takes at least four bytes, so a count beyond the data ends
    // at the data's end, not in a long loop.
    for (int32_t i = 0; i < count; ++i) {
      uint8_t flags = 0;
      Entry entry;
      std::string key;
      if (!in.Bytes(&flags, 1) || !in.UInt16(entry.nOrder) || !in.Text(key, kMaxDecodedKey))
        return false;
      entry.bAllowFromDisk = (flags & 1) != 0;
      entry.bCheckCRC = (flags & 2) != 0;
      std::replace(key.begin(), key.end(), '/', '\\');
      pMap->emplace(key, entry);
    }
  }
  uint8_t fullyPure = 0;
  m_bFullyPure = in.Bytes(&fullyPure, 1) && fullyPure != 0;
  return true;
}

void CPureServerWhitelist::Encode(std::vector<uint8_t> &out) const {
  for (const EntryMap *pMap : {&m_FileEntries, &m_RecursiveFolderEntries, &m_FolderEntries}) {
    PutInt32(out, int32_t(pMap->size()));
    for (const auto &[key, entry] : *pMap) {
      out.push_back(uint8_t((entry.bAllowFromDisk ? 1 : 0) | (entry.bCheckCRC ? 2 : 0)));
      out.push_back(uint8_t(entry.nOrder));
      out.push_back(uint8_t(entry.nOrder >> 8));
      out.insert(out.end(), key.begin(), key.end());
      out.push_back(0);
    }
  }
  out.push_back(m_bFullyPure ? 1 : 0);
}

const CPureServerWhitelist::Entry *CPureServerWhitelist::GetBestEntry(const char *pFileName) const {
  const std::string path = BackSlashed(pFileName);
  // Paths outside the game's search paths have no rule; the file system
  // hands the lists relative paths.
  if (IsAbsolute(path))
    return nullptr;
  const Entry *pBest = nullptr;
  const auto consider = [&](const EntryMap &map, const std::string &key) {
    const auto it = map.find(key);
    if (it != map.end() && (!pBest || it->second.nOrder > pBest->nOrder))
      pBest = &it->second;
  };
  consider(m_FileEntries, path);
  const size_t slash = path.rfind('\\');
  if (slash == std::string::npos)
    return pBest;
  std::string folder = path.substr(0, slash + 1);
  consider(m_FolderEntries, folder);
  for (;;) {
    consider(m_RecursiveFolderEntries, folder);
    if (folder == ".\\")
      break;
    const size_t end = folder.size() - 1; // the trailing slash
    const size_t previous = folder.rfind('\\', end - 1);
    folder = previous == std::string::npos || end == 0 ? std::string(".\\") : folder.substr(0, previous + 1);
  }
  return pBest;
}

bool CPureServerWhitelist::CAllowFromDiskList::IsFileInList(const char *pFileName) {
  if (m_pOwner->m_bFullyPure) {
    for (const char *pFolder : kPureFolders) {
      const int n = int(strlen(pFolder));
      if (!Q_strnicmp(pFileName, pFolder, n) && (pFileName[n] == '/' || pFileName[n] == '\\'))
        return false;
    }
    return true;
  }
  const Entry *pEntry = m_pOwner->GetBestEntry(pFileName);
  return pEntry ? pEntry->bAllowFromDisk : true;
}

bool CPureServerWhitelist::CForceMatchList::IsFileInList(const char *pFileName) {
  if (m_pOwner->m_bFullyPure)
    return false;
  const Entry *pEntry = m_pOwner->GetBestEntry(pFileName);
  return pEntry ? pEntry->bCheckCRC : false;
}

IFileList *CPureServerWhitelist::GetAllowFromDiskList() {
  AddRef();
  return &m_AllowFromDisk;
}

IFileList *CPureServerWhitelist::GetForceMatchList() {
  AddRef();
  return &m_ForceMatch;
}

void CPureServerWhitelist::PrintWhitelistContents() const {
  int nHighest = -1;
  size_t nLongest = 0;
  for (const EntryMap *pMap : {&m_FileEntries, &m_RecursiveFolderEntries, &m_FolderEntries}) {
    for (const auto &[key, entry] : *pMap) {
      nHighest = std::max(nHighest, int(entry.nOrder));
      nLongest = std::max(nLongest, key.size());
    }
  }
  const auto find = [](const EntryMap &map, int order) -> const std::pair<const std::string, Entry> * {
    for (const auto &pair : map)
      if (pair.second.nOrder == order)
        return &pair;
    return nullptr;
  };
  for (int order = 0; order <= nHighest; ++order) {
    std::string line;
    const std::pair<const std::string, Entry> *pFound = find(m_FileEntries, order);
    if (pFound) {
      line = pFound->first;
    } else if ((pFound = find(m_RecursiveFolderEntries, order))) {
      line = pFound->first.substr(0, pFound->first.empty() ? 0 : pFound->first.size() - 1) + "\\...";
    } else if ((pFound = find(m_FolderEntries, order))) {
      line = pFound->first.substr(0, pFound->first.empty() ? 0 : pFound->first.size() - 1) + "\\*.*";
    } else {
      continue;
    }
    // The padding is measured on the key, as the rule files write it.
    line += std::string(nLongest + 6 - std::min(pFound->first.size(), nLongest + 6), ' ');
    const Entry &entry = pFound->second;
    const char *pMode = !entry.bAllowFromDisk ? "from_plexo"
                        : entry.bCheckCRC     ? "allow_from_disk+check_crc"
                                              : "allow_from_disk";
    Msg("%s\t%s\n", line.c_str(), pMode);
  }
}
