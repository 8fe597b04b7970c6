// One lump read into memory, from the open map or from the override file
// that replaces it.
#include "bsp_local.h"

#include "host/host.h"
#include "host/sys.h"

#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "filesystem.h"

#include <cstring>
#include <new>

CMapLoadHelper::CMapLoadHelper(int lumpToLoad, bool) {
  if (unsigned(lumpToLoad) >= unsigned(HEADER_LUMPS))
    Sys_Error("Can't load lump %i, range is 0 to %i!!!", lumpToLoad, HEADER_LUMPS - 1);

  const MapFileState_t &map = MapFile();
  m_nLumpID = lumpToLoad;
  FileHandle_t file = map.file;
  const LumpOverride_t &entry = map.overrides[lumpToLoad];
  if (entry.file) {
    file = entry.file;
    m_nLumpSize = entry.header.lumpLength;
    m_nLumpOffset = entry.header.lumpOffset;
    m_nLumpVersion = entry.header.lumpVersion;
    Q_strncpy(m_szLoadName, entry.szName, sizeof(m_szLoadName));
  } else {
    const lump_t &lump = map.header.lumps[lumpToLoad];
    m_nLumpSize = lump.filelen;
    m_nLumpOffset = lump.fileofs;
    m_nLumpVersion = lump.version;
    Q_strncpy(m_szLoadName, map.szLoadName, sizeof(m_szLoadName));
  }
  // Opening checked that every lump lies inside its file; a closed map has
  // an all-zero directory, so no lump is read from it.
  if (m_nLumpSize <= 0) {
    m_nLumpSize = 0;
    return;
  }
  if (!file)
    Sys_Error("Can't load map from invalid handle!!!");

  // One spare zero byte after the lump, so that a text lump whose own
  // terminator is missing still ends.
  m_pRawData.reset(new (std::nothrow) uint8_t[size_t(m_nLumpSize) + 1]);
  if (!m_pRawData)
    Sys_Error("Can't load lump %i, allocation of %i bytes failed!!!", lumpToLoad, m_nLumpSize + 1);
  m_pRawData[size_t(m_nLumpSize)] = 0;
  if (!g_pFullFileSystem->Seek(file, m_nLumpOffset, FILESYSTEM_SEEK_HEAD) ||
      g_pFullFileSystem->Read(m_pRawData.get(), m_nLumpSize, file) != m_nLumpSize) {
    // The file changed under the open map.
    m_pRawData.reset();
    const int nSize = m_nLumpSize;
    m_nLumpSize = 0;
    Host_Error("CMapLoadHelper, lump %i (%i bytes) of %s could not be read\n", lumpToLoad, nSize,
               m_szLoadName);
    return;
  }
  m_pData = m_pRawData.get();
}

CMapLoadHelper::~CMapLoadHelper() = default;

const char *CMapLoadHelper::GetDiskName() const {
  static char s_szDiskName[MAP_LOAD_NAME_SIZE];
  Q_strncpy(s_szDiskName, m_szLoadName, sizeof(s_szDiskName));
  return s_szDiskName;
}

void CMapLoadHelper::LoadLumpElement(int index, int elementSize, void *pData) const {
  if (elementSize <= 0 || index < 0 || !m_pData)
    return;
  const int64_t end = (int64_t(index) + 1) * elementSize;
  if (end > m_nLumpSize)
    return;
  memcpy(pData, m_pData + int64_t(index) * elementSize, size_t(elementSize));
}

void CMapLoadHelper::LoadLumpData(int offset, int size, void *pData) const {
  if (offset < 0 || size <= 0 || !m_pData || int64_t(offset) + size > m_nLumpSize)
    return;
  memcpy(pData, m_pData + offset, size_t(size));
}

void CMapLoadHelper::CopyLump(void *pBuffer) {
  if (m_bCopied)
    return;
  m_bCopied = true;
  if (!m_pData)
    return;
  uint8_t *pCopy = static_cast<uint8_t *>(pBuffer);
  if (!pCopy) {
    m_pCopy.reset(new uint8_t[size_t(m_nLumpSize)]);
    pCopy = m_pCopy.get();
  }
  memcpy(pCopy, m_pData, size_t(m_nLumpSize));
  m_pData = pCopy;
  m_pRawData.reset();
}
