// The per-map string dictionary: a list of file-name texts shipped with the
// map, so that a file-name table entry can travel as its index in the list
// instead of as characters when both ends hold the same list. One manager
// for the engine's life; the dictionary is loaded at a level start for a
// different map, and a rebuild asked for at sign-on is written into the map
// once the map file is released.
//
// File: zero-terminated texts in dictionary order; empty texts take no
// index; each text keeps at most 259 characters; the whole file may be an
// LZMA container. Its CRC is the CRC-32 of the (decompressed) bytes.
// Lookups ignore letter case and slash direction (StringTable_TextKey).
#pragma once

#include "basis0/platform.h"
#include "basis1/utlmap.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"

#include <vector>

class INetworkStringTableDictionaryMananger {
public:
  virtual ~INetworkStringTableDictionaryMananger() = default;

  // Loads the map's dictionary. pExpectedCRC is the server's CRC on a
  // client whose server runs elsewhere (and then the map file is mounted
  // into "GAME"); false when it differs from the loaded dictionary's.
  virtual bool OnLevelLoadStart(const char *pchMapName, const uint32 *pExpectedCRC) = 0;
  // Writes a pending rebuilt dictionary into the map file.
  virtual void OnBSPFullyUnloaded() = 0;
  virtual uint32 GetCRC() const = 0;
};

class CNetworkStringTableDictionaryManager final : public INetworkStringTableDictionaryMananger {
public:
  static constexpr int MAX_TEXT_CHARS = 259;

  bool OnLevelLoadStart(const char *pchMapName, const uint32 *pExpectedCRC) override;
  void OnBSPFullyUnloaded() override;
  uint32 GetCRC() const override { return m_CRC; }

  bool ShouldRebuildDictionary(const char *pchMapName) const;
  void LoadMapDictionary(const char *pchMapName, bool bAddSearchPath);
  void LoadFromBuffer(const void *pData, int nLength);
  // The text's dictionary index, or -1.
  int Lookup(const char *pchString) const;
  bool WriteDictionaryToMap(const char *pchMapName, const void *pData, int nLength, bool bConsoleVariant);

  // Remembers a dictionary built from the tables until the map is released.
  void SetPendingRebuild(const char *pchMapName, const void *pData, int nLength, bool bConsoleVariant);

  int GetNumStrings() const { return m_Texts.Count(); }
  // Null outside the dictionary.
  const char *GetString(int index) const {
    return m_Texts.IsValidIndex(index) ? m_Texts[index].Get() : nullptr;
  }
  // Width of a dictionary index on the wire.
  int GetEncodeBits() const { return m_nIndexBits; }
  bool IsFallbackInUse() const { return m_bFallbackInUse; }

  // Forgets the loaded dictionary and the loaded map name (a new process's state).
  void Reset();

private:
  void Clear();

  CUtlString m_LoadedMap;
  CUtlVector<CUtlString> m_Texts;
  CUtlMap<uint32, int> m_Lookup{[](const uint32 &a, const uint32 &b) { return a < b; }};
  uint32 m_CRC = 0;
  int m_nIndexBits = 1;
  bool m_bRebuildForced = false;
  bool m_bFallbackInUse = false;

  struct PendingRebuild {
    bool bPending = false;
    CUtlString mapName;
    std::vector<uint8> data;
    bool bConsoleVariant = false;
  } m_Pending;
};

extern CNetworkStringTableDictionaryManager *g_pStringTableDictionary;

// The game folder whose maps never use dictionaries.
bool StringTable_IsDictionaryExcludedGame();
