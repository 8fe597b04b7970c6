// CNetworkStringTable: one named table of a container (see
// networkstringtabledefs.h for the contract). Entries live in a
// CNetworkStringDict; tables that allow client-side strings keep a second
// store for entries the client adds on its own, addressed by negative
// indices (entry k is index -k; two placeholders make the first real one -2).
//
// Update encoding (WriteUpdate / ParseUpdate), one pass:
//   D (1 bit): entry texts may be map-dictionary indices.
//   per entry, in increasing index order:
//     index: 1 bit set for last + 1, else 0 then the index in entry bits
//     text present (1 bit); when set:
//       with D: dictionary flag (1); when set: next-index flag (1), else the
//               dictionary index in the dictionary's index bits; done
//       prefix flag (1); when set: history slot (5), prefix length (5), then
//               the rest of the text; when clear the whole text (zero-ended)
//     user data (1 bit); when set: fixed tables send exactly their size
//       bits; others a 14-bit byte count, then the bytes
//   Both sides then push the entry's text (31 characters) onto a history of
//   the last 32 texts.
#pragma once

#include "basis1/utlstring.h"
#include "networkstringtable_dict.h"
#include "networkstringtabledefs.h"

#include <memory>

class bf_read;
class bf_write;
class IClient;

class CNetworkStringTable final : public INetworkStringTable {
public:
  static constexpr int HISTORY_SLOTS = 32;
  static constexpr int HISTORY_SLOT_CHARS = 31;
  static constexpr int MAX_UPDATE_TEXT = 1024;

  // The parameters are checked by IsValidTableShape before a table is made.
  CNetworkStringTable(TABLEID id, const char *tableName, int maxentries, int userdatafixedsize,
                      int userdatanetworkbits, bool bIsFilenames);
  ~CNetworkStringTable() override;

  // False (with the engine error raised) for a shape the wire cannot carry.
  static bool IsValidTableShape(const char *tableName, int maxentries, int userdatafixedsize,
                                int userdatanetworkbits);

  const char *GetTableName() const override { return m_Name.Get(); }
  TABLEID GetTableId() const override { return m_id; }
  int GetNumStrings() const override { return m_pItems->Count(); }
  int GetMaxStrings() const override { return m_nMaxEntries; }
  int GetEntryBits() const override { return m_nEntryBits; }
  void SetTick(int tick) override { m_nTickCount = tick; }
  bool ChangedSinceTick(int tick) const override { return m_nLastChangedTick > tick; }
  int AddString(bool bIsServer, const char *value, int length = -1, const void *userdata = nullptr) override;
  const char *GetString(int stringNumber) const override;
  void SetStringUserData(int stringNumber, int length, const void *userdata) override;
  const void *GetStringUserData(int stringNumber, int *length) const override;
  int FindStringIndex(const char *string) override;
  void SetStringChangedCallback(void *object, pfnStringChanged changeFunc) override;
  pfnStringChanged GetStringChangedCallback() const { return m_changeFunc; }

  void Dump() const;
  void Lock(bool bLock) { m_bLocked = bLock; }
  bool IsLocked() const { return m_bLocked; }

  // Writes every entry changed after the tick (-1: all); answers the count.
  // The client is only for tracing and may be null.
  int WriteUpdate(IClient *pClient, bf_write &buf, int tick_ack) const;
  // Reads that many entries and applies them. False for a malformed stream
  // (an engine error is raised for an index outside the table).
  bool ParseUpdate(bf_read &buf, int entries);

  // The whole-table save form of demos (see CNetworkStringTableContainer).
  void WriteStringTable(bf_write &buf) const;
  bool ReadStringTable(bf_read &buf);

  void UpdateMirrorTable(int tick_ack);
  void SetMirrorTable(CNetworkStringTable *pTable) { m_pMirrorTable = pTable; }
  void ClearMirrorIf(const CNetworkStringTable *pTable) {
    if (m_pMirrorTable == pTable)
      m_pMirrorTable = nullptr;
  }
  void RestoreTick(int tick);
  void CopyStringTable(const CNetworkStringTable *pTable);

  void EnableRollback();
  void SetAllowClientSideAddString(bool bAllow);
  bool HasClientSideItems() const { return m_pItemsClientSide != nullptr; }
  bool IsUsingDictionary() const { return m_bIsFilenames; }
  bool IsUserDataFixedSize() const { return m_bUserDataFixedSize; }
  int GetUserDataSize() const { return m_nUserDataSize; }
  int GetUserDataSizeBits() const { return m_nUserDataSizeBits; }
  int GetLastChangedTick() const { return m_nLastChangedTick; }
  const INetworkStringDict &Items() const { return *m_pItems; }

private:
  struct History;

  bool ShouldUseDictionary() const;
  void NoteChange(int stringNumber, const char *pText, const void *pUserData);
  bool ReadEntryText(bf_read &buf, bool bUseDictionary, int &lastDictionaryIndex, const History &history,
                     char *pText, bool &bMalformed) const;
  void ReadClientSideItems(bf_read &buf);

  TABLEID m_id;
  CUtlString m_Name;
  int m_nMaxEntries;
  int m_nEntryBits;
  int m_nTickCount = 0;
  int m_nLastChangedTick = 0;
  bool m_bChangeHistoryEnabled = false;
  bool m_bLocked = false;
  bool m_bAllowClientSideAddString = false;
  bool m_bUserDataFixedSize;
  bool m_bIsFilenames;
  int m_nUserDataSize;
  int m_nUserDataSizeBits;
  pfnStringChanged m_changeFunc = nullptr;
  void *m_pObject = nullptr;
  CNetworkStringTable *m_pMirrorTable = nullptr;
  std::unique_ptr<INetworkStringDict> m_pItems;
  std::unique_ptr<INetworkStringDict> m_pItemsClientSide;
};
