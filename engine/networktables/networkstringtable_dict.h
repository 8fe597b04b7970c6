// The entry store of a networked string table: texts in insertion order,
// indexed 0, 1, 2, ... (16-bit; INVALID_STRING_INDEX means none), each with
// its CNetworkStringTableItem. Texts are keyed by StringTable_TextKey, so
// two texts that differ only in letter case or slash direction (or that
// share a key) are one entry.
#pragma once

#include "basis0/platform.h"
#include "basis1/utlmap.h"
#include "basis1/utlvector.h"
#include "networkstringtableitem.h"

#include <memory>

// CRC-32 of the text with '/' turned into '\' and ASCII letters lowered,
// over the text and its terminating zero.
uint32 StringTable_TextKey(const char *pText);

class INetworkStringDict {
public:
  virtual ~INetworkStringDict() = default;

  virtual int Count() const = 0;
  virtual void Purge() = 0;
  virtual const char *String(int index) const = 0;
  virtual bool IsValidIndex(int index) const = 0;
  // The index of the text, inserted when new; -1 when the store holds 65535
  // entries (indices stay below the "none" value).
  virtual int Insert(const char *pString) = 0;
  // -1 when absent.
  virtual int Find(const char *pString) const = 0;
  // Recomputes the entry's index in the map's string dictionary.
  virtual void UpdateDictionaryString(int index) = 0;
  // -1 when the store does not use the dictionary or the text is not in it.
  virtual int DictionaryIndex(int index) const = 0;
  virtual CNetworkStringTableItem &Element(int index) = 0;
  virtual const CNetworkStringTableItem &Element(int index) const = 0;
};

class CNetworkStringDict final : public INetworkStringDict {
public:
  explicit CNetworkStringDict(bool bUseDictionary);
  ~CNetworkStringDict() override;

  int Count() const override { return m_Entries.Count(); }
  void Purge() override;
  const char *String(int index) const override;
  bool IsValidIndex(int index) const override { return m_Entries.IsValidIndex(index); }
  int Insert(const char *pString) override;
  int Find(const char *pString) const override;
  void UpdateDictionaryString(int index) override;
  int DictionaryIndex(int index) const override;
  CNetworkStringTableItem &Element(int index) override;
  const CNetworkStringTableItem &Element(int index) const override;

private:
  struct Entry {
    int dictionaryIndex = -1;
    std::unique_ptr<char[]> text;
    uint32 key = 0;
    CNetworkStringTableItem item;
  };

  bool m_bUseDictionary;
  CUtlVector<Entry *> m_Entries;
  CUtlMap<uint32, int> m_Lookup; // text key -> index
};
