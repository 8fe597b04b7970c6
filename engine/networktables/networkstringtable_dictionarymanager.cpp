// Loading, checking and rebuilding the per-map string dictionary (see
// networkstringtable_dictionarymanager.h).
#include "networkstringtable_dictionarymanager.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis1/checksum_crc.h"
#include "basis1/interface.h"
#include "basis1/interface_connect.h"
#include "basis1/lzmadecoder.h"
#include "basis1/strtools.h"
#include "host/common.h"
#include "filesystem.h"
#include "mappacker/imappacker.h"
#include "host/mapreslistgenerator.h"
#include "net/net_cvars.h"
#include "networkstringtable_dict.h"

#include <cstring>

namespace {

CNetworkStringTableDictionaryManager s_StringTableDictionary;

constexpr const char *kDictionaryEntry = "stringtable_dictionary.dct";
constexpr const char *kFallbackEntry = "stringtable_dictionary_fallback.dct";
constexpr const char *kConsoleDictionaryEntry = "stringtable_dictionary_xbox.dct";
constexpr const char *kConsoleFallbackEntry = "stringtable_dictionary_fallback_xbox.dct";

// Dictionaries are lists of file names; anything claiming more than this is
// not one, and no allocation follows its claim.
constexpr unsigned int kMaxDictionaryBytes = 32u << 20;

void MapFileName(const char *pchMapName, char *pOut, int nOutSize) {
  Q_snprintf(pOut, nOutSize, "maps/%s.bsp", pchMapName);
}

// The whole file, or false when it is missing, unreadable or too large.
bool ReadWholeFile(const char *pName, const char *pPathID, std::vector<uint8> &out) {
  out.clear();
  if (!g_pFullFileSystem)
    return false;
  FileHandle_t file = g_pFullFileSystem->Open(pName, "rb", pPathID);
  if (!file)
    return false;
  const unsigned int size = g_pFullFileSystem->Size(file);
  bool bOk = size <= kMaxDictionaryBytes;
  if (bOk) {
    out.resize(size);
    bOk = size == 0 || g_pFullFileSystem->Read(out.data(), int(size), file) == int(size);
  }
  g_pFullFileSystem->Close(file);
  return bOk;
}

bool ReadPackEntry(const char *pchMapName, const char *pEntry, std::vector<uint8> &out) {
  char mapFile[MAX_PATH], sideFile[MAX_PATH];
  MapFileName(pchMapName, mapFile, sizeof(mapFile));
  return MapPack_SideFileName(mapFile, pEntry, sideFile, sizeof(sideFile)) &&
         ReadWholeFile(sideFile, "GAME", out);
}

void WarnDictionary(const char *pFormat, const char *pchMapName) {
  Warning("#######################################\n");
  Warning(pFormat, pchMapName);
  Warning("Run with -stringtables on the command line or convar\n");
  Warning("stringtable_alwaysrebuilddictionaries enabled to build the string table\n");
  Warning("#######################################\n");
}

bool IsMapFileWritable(const char *pchMapName, char *pMapFile, int nMapFileSize) {
  MapFileName(pchMapName, pMapFile, nMapFileSize);
  return g_pFullFileSystem && g_pFullFileSystem->IsFileWritable(pMapFile, "GAME");
}

} // namespace

CNetworkStringTableDictionaryManager *g_pStringTableDictionary = &s_StringTableDictionary;

bool StringTable_IsDictionaryExcludedGame() { return Q_stricmp(COM_GetModDirectory(), "brooding") == 0; }

void CNetworkStringTableDictionaryManager::Clear() {
  m_Texts.Purge();
  m_Lookup.RemoveAll();
  m_CRC = 0;
  m_nIndexBits = 1;
}

void CNetworkStringTableDictionaryManager::Reset() {
  Clear();
  m_LoadedMap.SetValue("");
  m_bRebuildForced = false;
  m_bFallbackInUse = false;
  m_Pending = PendingRebuild();
}

bool CNetworkStringTableDictionaryManager::OnLevelLoadStart(const char *pchMapName,
                                                            const uint32 *pExpectedCRC) {
  m_Pending = PendingRebuild();
  if (StringTable_IsDictionaryExcludedGame())
    return true;
  m_bRebuildForced =
      stringtable_alwaysrebuilddictionaries.GetBool() || CommandLine()->FindParm("-stringtables");
  LoadMapDictionary(pchMapName, pExpectedCRC != nullptr);
  return !pExpectedCRC || *pExpectedCRC == m_CRC;
}

void CNetworkStringTableDictionaryManager::LoadMapDictionary(const char *pchMapName, bool bAddSearchPath) {
  if (!pchMapName || Q_strcmp(m_LoadedMap.Get(), pchMapName) == 0)
    return;
  m_LoadedMap.SetValue(pchMapName);
  Clear();
  m_bFallbackInUse = false;
  // The map's packed entries sit beside the map file and are read through
  // "GAME" already, so the map file itself needs no mounting.
  (void)bAddSearchPath;
  if (!stringtable_usedictionaries.GetBool())
    return;

  std::vector<uint8> bytes;
  if (!ReadPackEntry(pchMapName, kDictionaryEntry, bytes)) {
    char reslist[MAX_PATH];
    Q_snprintf(reslist, sizeof(reslist), "reslists/%s.dict", pchMapName);
    if (ReadPackEntry(pchMapName, kFallbackEntry, bytes)) {
      WarnDictionary("Map %s using default stringtable dictionary, don't ship this way!!!\n", pchMapName);
    } else if (ReadWholeFile(reslist, "GAME", bytes)) {
      WarnDictionary("Map %s using fallback stringtable dictionary, don't ship this way!!!\n", pchMapName);
    } else {
      WarnDictionary("Map %s missing stringtable dictionary, don't ship this way!!!\n", pchMapName);
      return;
    }
    m_bFallbackInUse = true;
  }

  if (CLZMA::IsCompressed(bytes.data(), unsigned(bytes.size()))) {
    const unsigned int actual = CLZMA::GetActualSize(bytes.data(), unsigned(bytes.size()));
    std::vector<uint8> plain;
    if (actual <= kMaxDictionaryBytes) {
      plain.resize(actual);
      if (CLZMA::SafeUncompress(bytes.data(), unsigned(bytes.size()), plain.data(), actual) != actual)
        plain.clear();
    }
    if (plain.empty()) {
      Warning("Map %s has a damaged stringtable dictionary\n", pchMapName);
      return;
    }
    bytes.swap(plain);
  }
  LoadFromBuffer(bytes.data(), int(bytes.size()));
}

void CNetworkStringTableDictionaryManager::LoadFromBuffer(const void *pData, int nLength) {
  Clear();
  if (!pData || nLength <= 0)
    return;
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, pData, nLength);
  m_CRC = CRC32_Final(crc);

  const char *p = static_cast<const char *>(pData);
  const char *const pEnd = p + nLength;
  while (p < pEnd) {
    const void *pZero = memchr(p, 0, size_t(pEnd - p));
    const char *pStop = pZero ? static_cast<const char *>(pZero) : pEnd; // the last text may lack its zero
    const int nChars = int(pStop - p);
    if (nChars > 0) {
      char text[MAX_TEXT_CHARS + 1];
      const int nKept = nChars < MAX_TEXT_CHARS ? nChars : MAX_TEXT_CHARS;
      memcpy(text, p, size_t(nKept));
      text[nKept] = 0;
      const int index = m_Texts.AddToTail(CUtlString(text));
      // A repeated text keeps its first index.
      const uint32 key = StringTable_TextKey(text);
      if (m_Lookup.Find(key) == m_Lookup.InvalidIndex())
        m_Lookup.Insert(key, index);
    }
    p = pStop + 1;
  }

  int bits = 0;
  for (int count = m_Texts.Count(); count > 1; count >>= 1)
    ++bits;
  m_nIndexBits = bits + 1;
}

int CNetworkStringTableDictionaryManager::Lookup(const char *pchString) const {
  if (!pchString || m_Texts.Count() == 0)
    return -1;
  const int found = m_Lookup.Find(StringTable_TextKey(pchString));
  return found == m_Lookup.InvalidIndex() ? -1 : m_Lookup.Element(found);
}

bool CNetworkStringTableDictionaryManager::ShouldRebuildDictionary(const char *) const {
  if (StringTable_IsDictionaryExcludedGame())
    return false;
  const bool bMissingOrStale = m_Texts.Count() == 0 || m_bFallbackInUse;
  const bool bGenerating = MapReslistGenerator().IsEnabled();
  if (m_bRebuildForced)
    return bMissingOrStale || bGenerating;
  return bGenerating && bMissingOrStale;
}

void CNetworkStringTableDictionaryManager::SetPendingRebuild(const char *pchMapName, const void *pData,
                                                             int nLength, bool bConsoleVariant) {
  m_Pending.bPending = true;
  m_Pending.mapName.SetValue(pchMapName);
  const uint8 *pBytes = static_cast<const uint8 *>(pData);
  m_Pending.data.assign(pBytes, pBytes + (pBytes && nLength > 0 ? nLength : 0));
  m_Pending.bConsoleVariant = bConsoleVariant;
}

void CNetworkStringTableDictionaryManager::OnBSPFullyUnloaded() {
  if (!m_Pending.bPending)
    return;
  WriteDictionaryToMap(m_Pending.mapName.Get(), m_Pending.data.data(), int(m_Pending.data.size()),
                       m_Pending.bConsoleVariant);
  m_Pending = PendingRebuild();
}

bool CNetworkStringTableDictionaryManager::WriteDictionaryToMap(const char *pchMapName, const void *pData,
                                                                int nLength, bool bConsoleVariant) {
  char mapFile[MAX_PATH];
  if (!IsMapFileWritable(pchMapName, mapFile, sizeof(mapFile)))
    return false;

  CSysModule *pModule = g_pFullFileSystem->LoadModule("mappacker");
  CreateInterfaceFn factory = pModule ? Sys_GetFactory(pModule) : nullptr;
  IMapPacker *pPacker =
      factory ? static_cast<IMapPacker *>(factory(IMAPPACKER_INTERFACE_VERSION, nullptr)) : nullptr;
  if (!pPacker) {
    if (pModule)
      g_pFullFileSystem->UnloadModule(pModule);
    Warning("Can't load mappacker.dll\n");
    return false;
  }

  bool bOk = pPacker->LoadBSPFile(g_pFullFileSystem, mapFile, "GAME");
  if (bOk) {
    pPacker->RemoveFileFromPack(bConsoleVariant ? kConsoleFallbackEntry : kFallbackEntry);
    bOk = pPacker->AddBufferToPack(bConsoleVariant ? kConsoleDictionaryEntry : kDictionaryEntry, pData,
                                   nLength, false) &&
          pPacker->WriteBSPFile(mapFile);
  }
  pPacker->ClearPackFile();
  g_pFullFileSystem->UnloadModule(pModule);
  if (!bOk) {
    Warning("Can't write stringtable dictionary to %s\n", mapFile);
    return false;
  }
  Msg("Updated stringtable dictionary saved to %s\n", mapFile);
  // The map's next load must read the new file.
  if (Q_strcmp(m_LoadedMap.Get(), pchMapName) == 0)
    m_LoadedMap.SetValue("");
  return true;
}
