// The map packer ("IMAPPACKER003"): keeps a map's packed entries as side
// files beside the map (see imappacker.h) and edits them through the file
// system the engine hands over.
#include "basis1/interface.h"
#include "filesystem.h"
#include "mappacker/imappacker.h"

#include <string>
#include <vector>

namespace {

class CMapPacker final : public IMapPacker {
public:
  bool LoadBSPFile(IFileSystem *pFileSystem, const char *pMapFile, const char *pPathID) override {
    ClearPackFile();
    if (!pFileSystem || !pMapFile || !pFileSystem->FileExists(pMapFile, pPathID))
      return false;
    m_pFileSystem = pFileSystem;
    m_MapFile = pMapFile;
    m_PathID = pPathID ? pPathID : "";
    return true;
  }

  void RemoveFileFromPack(const char *pEntryName) override {
    if (pEntryName)
      m_Pending.push_back({pEntryName, {}, true});
  }

  bool AddBufferToPack(const char *pEntryName, const void *pData, int nLength, bool) override {
    if (!pEntryName || nLength < 0 || (nLength > 0 && !pData))
      return false;
    const auto *pBytes = static_cast<const unsigned char *>(pData);
    m_Pending.push_back({pEntryName, std::vector<unsigned char>(pBytes, pBytes + nLength), false});
    return true;
  }

  bool WriteBSPFile(const char *pMapFile) override {
    if (!m_pFileSystem || !pMapFile)
      return false;
    const char *pPathID = m_PathID.empty() ? nullptr : m_PathID.c_str();
    bool bOk = true;
    for (const PendingEntry &entry : m_Pending) {
      char sideFile[1024];
      if (!MapPack_SideFileName(pMapFile, entry.name.c_str(), sideFile, sizeof(sideFile))) {
        bOk = false;
        continue;
      }
      if (entry.bRemove) {
        if (m_pFileSystem->FileExists(sideFile, pPathID))
          m_pFileSystem->RemoveFile(sideFile, pPathID);
        continue;
      }
      FileHandle_t file = m_pFileSystem->Open(sideFile, "wb", pPathID);
      if (!file) {
        bOk = false;
        continue;
      }
      const int size = int(entry.data.size());
      if (m_pFileSystem->Write(entry.data.data(), size, file) != size)
        bOk = false;
      m_pFileSystem->Close(file);
    }
    m_Pending.clear();
    return bOk;
  }

  void ClearPackFile() override {
    m_pFileSystem = nullptr;
    m_MapFile.clear();
    m_PathID.clear();
    m_Pending.clear();
  }

private:
  struct PendingEntry {
    std::string name;
    std::vector<unsigned char> data;
    bool bRemove;
  };

  IFileSystem *m_pFileSystem = nullptr;
  std::string m_MapFile;
  std::string m_PathID;
  std::vector<PendingEntry> m_Pending; // in call order: a later add wins over an earlier removal
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CMapPacker, IMapPacker, IMAPPACKER_INTERFACE_VERSION);
