// The pure-server whitelist: the exceptions to "every client file must come
// from the game's own content" that a pure server allows, as exact files,
// folders ("*.*") and folder trees ("..."), each allowing the client's own
// copy from disk and/or demanding a CRC match. The client reads the
// server's whitelist from its transfer form and answers, through its two
// file lists, which files may come from disk and which must match. Reference
// counted: Create gives one reference, each list handed out takes another.
// Main thread only.
#pragma once

#include "ifilelist.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IFileSystem;

class CPureServerWhitelist {
public:
  static CPureServerWhitelist *Create(IFileSystem *pFileSystem);
  void AddRef() { ++m_nRefCount; }
  void Release();

  // The transfer form: file entries, folder-tree entries, folder entries,
  // each a little-endian int32 count and that many {flags byte (bit 0 allow
  // from disk, bit 1 check CRC), uint16 order, key ending in a zero byte},
  // then a byte of fully pure (0 when the data ends before it). False for
  // data that ends inside the entries; the whitelist keeps what was read.
  bool Decode(const void *pData, int nBytes);
  void Encode(std::vector<uint8_t> &out) const;

  // Adds one rule as the rule files write it (a pattern whose last part is
  // "..." or "*.*" is a folder rule); false for a duplicate.
  bool AddRule(const char *pPattern, bool bAllowFromDisk, bool bCheckCRC);
  void EnableFullyPureMode();
  bool IsInFullyPureMode() const { return m_bFullyPure; }

  // Each call takes a reference the caller gives back with the list's
  // Release.
  IFileList *GetAllowFromDiskList();
  IFileList *GetForceMatchList();

  // The rules in the order they were written, one line each.
  void PrintWhitelistContents() const;

private:
  struct Entry {
    bool bAllowFromDisk = false;
    bool bCheckCRC = false;
    uint16_t nOrder = 0;
  };
  // Keys compare as ASCII without regard to case.
  struct KeyLess {
    bool operator()(const std::string &a, const std::string &b) const;
  };
  using EntryMap = std::map<std::string, Entry, KeyLess>;

  class CAllowFromDiskList final : public IFileList {
  public:
    explicit CAllowFromDiskList(CPureServerWhitelist *pOwner) : m_pOwner(pOwner) {}
    bool IsFileInList(const char *pFileName) override;
    void Release() override { m_pOwner->Release(); }

  private:
    CPureServerWhitelist *m_pOwner;
  };
  class CForceMatchList final : public IFileList {
  public:
    explicit CForceMatchList(CPureServerWhitelist *pOwner) : m_pOwner(pOwner) {}
    bool IsFileInList(const char *pFileName) override;
    void Release() override { m_pOwner->Release(); }

  private:
    CPureServerWhitelist *m_pOwner;
  };

  explicit CPureServerWhitelist(IFileSystem *pFileSystem)
      : m_pFileSystem(pFileSystem), m_AllowFromDisk(this), m_ForceMatch(this) {}
  ~CPureServerWhitelist() = default;

  // The rule written last among those that match the path; null for none.
  const Entry *GetBestEntry(const char *pFileName) const;

  int m_nLoadCounter = 0;
  int m_nRefCount = 1;
  EntryMap m_FileEntries;
  EntryMap m_RecursiveFolderEntries;
  EntryMap m_FolderEntries;
  IFileSystem *m_pFileSystem;
  CAllowFromDiskList m_AllowFromDisk;
  CForceMatchList m_ForceMatch;
  bool m_bFullyPure = false;
};
