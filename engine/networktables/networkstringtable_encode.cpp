// The bit encoding of a table's entries in creates and updates (layout in
// networkstringtable.h).
#include "networkstringtable.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/strtools.h"
#include "host/host.h"
#include "net/net_cvars.h"
#include "networkstringtable_dictionarymanager.h"

#include <cstring>

// The last 32 texts of a pass, each cut to 31 characters; slot 0 is the oldest.
struct CNetworkStringTable::History {
  char slots[HISTORY_SLOTS][HISTORY_SLOT_CHARS + 1] = {};
  int count = 0;

  void Push(const char *pText) {
    if (count == HISTORY_SLOTS) {
      memmove(slots[0], slots[1], sizeof(slots[0]) * (HISTORY_SLOTS - 1));
      --count;
    }
    Q_strncpy(slots[count], pText, sizeof(slots[count]));
    ++count;
  }

  // The slot sharing the longest prefix (at least 3 characters) with the
  // text, the earliest on ties; -1 when none does.
  int BestPrefix(const char *pText, int *pLength) const {
    int best = -1, bestLength = 0;
    for (int slot = 0; slot < count; ++slot) {
      int n = 0;
      while (n < HISTORY_SLOT_CHARS && slots[slot][n] && slots[slot][n] == pText[n])
        ++n;
      if (n > bestLength) {
        best = slot;
        bestLength = n;
      }
    }
    if (bestLength < 3)
      return -1;
    *pLength = bestLength;
    return best;
  }
};

namespace {

// An index one past the last costs a single set bit; any other is a clear
// bit and the index in full.
void WriteSequential(bf_write &buf, int index, int &last, int bits) {
  if (index == last + 1) {
    buf.WriteOneBit(1);
  } else {
    buf.WriteOneBit(0);
    buf.WriteUBitLong(unsigned(index), bits);
  }
  last = index;
}

int ReadSequential(bf_read &buf, int &last, int bits) {
  last = buf.ReadOneBit() ? last + 1 : int(buf.ReadUBitLong(bits));
  return last;
}

} // namespace

bool CNetworkStringTable::ShouldUseDictionary() const {
  return m_bIsFilenames && stringtable_usedictionaries.GetBool() &&
         g_pStringTableDictionary->GetNumStrings() > 0 && !StringTable_IsDictionaryExcludedGame();
}

int CNetworkStringTable::WriteUpdate(IClient *, bf_write &buf, int tick_ack) const {
  const bool bUseDictionary = ShouldUseDictionary();
  const int dictionaryBits = g_pStringTableDictionary->GetEncodeBits();
  buf.WriteOneBit(bUseDictionary ? 1 : 0);

  auto pHistory = std::make_unique<History>();
  int lastIndex = -1, lastDictionaryIndex = -1;
  int nWritten = 0, nDictionaryHits = 0;
  for (int i = 0; i < m_pItems->Count(); ++i) {
    const CNetworkStringTableItem &item = m_pItems->Element(i);
    if (item.GetTickChanged() <= tick_ack)
      continue;
    ++nWritten;
    const char *pText = m_pItems->String(i);

    WriteSequential(buf, i, lastIndex, m_nEntryBits);

    const bool bSendText = item.GetTickCreated() > tick_ack;
    buf.WriteOneBit(bSendText ? 1 : 0);
    if (bSendText) {
      const int dictionaryIndex = bUseDictionary ? m_pItems->DictionaryIndex(i) : -1;
      if (bUseDictionary)
        buf.WriteOneBit(dictionaryIndex >= 0 ? 1 : 0);
      if (dictionaryIndex >= 0) {
        ++nDictionaryHits;
        WriteSequential(buf, dictionaryIndex, lastDictionaryIndex, dictionaryBits);
      } else {
        int prefixLength = 0;
        const int slot = pHistory->BestPrefix(pText, &prefixLength);
        if (slot >= 0) {
          buf.WriteOneBit(1);
          buf.WriteUBitLong(unsigned(slot), 5);
          buf.WriteUBitLong(unsigned(prefixLength), 5);
          buf.WriteString(pText + prefixLength);
        } else {
          buf.WriteOneBit(0);
          buf.WriteString(pText);
        }
      }
    }

    int length = 0;
    const void *pData = item.GetUserData(&length);
    if (pData && length > 0) {
      buf.WriteOneBit(1);
      if (m_bUserDataFixedSize) {
        // Exactly the table's bits (at most 14), from a block that is at
        // least that long.
        uint8 fixed[(MAX_USERDATA_BITS + 7) / 8] = {};
        memcpy(fixed, pData, size_t(length < int(sizeof(fixed)) ? length : int(sizeof(fixed))));
        buf.WriteBits(fixed, m_nUserDataSizeBits);
      } else {
        if (length >= MAX_USERDATA_SIZE) {
          Warning("String table %s entry %i has %i bytes of user data, sending %i\n", GetTableName(), i,
                  length, MAX_USERDATA_SIZE - 1);
          length = MAX_USERDATA_SIZE - 1;
        }
        buf.WriteUBitLong(unsigned(length), MAX_USERDATA_BITS);
        buf.WriteBits(pData, length * 8);
      }
    } else {
      buf.WriteOneBit(0);
    }

    pHistory->Push(pText);
  }

  if (tick_ack == -1 && bUseDictionary && nWritten > 20 && nDictionaryHits < 0.9 * nWritten)
    Warning("String Table dictionary for %s should be rebuilt, only found %d of %d strings in dictionary\n",
            GetTableName(), nDictionaryHits, nWritten);
  return nWritten;
}

bool CNetworkStringTable::ReadEntryText(bf_read &buf, bool bUseDictionary, int &lastDictionaryIndex,
                                        const History &history, char *pText, bool &bMalformed) const {
  pText[0] = 0;
  if (bUseDictionary && buf.ReadOneBit()) {
    const int dictionaryIndex =
        ReadSequential(buf, lastDictionaryIndex, g_pStringTableDictionary->GetEncodeBits());
    // An index outside the dictionary gives the empty text.
    if (const char *pWord = g_pStringTableDictionary->GetString(dictionaryIndex))
      Q_strncpy(pText, pWord, MAX_UPDATE_TEXT);
    return true;
  }

  if (buf.ReadOneBit()) {
    const int slot = int(buf.ReadUBitLong(5));
    const int prefixLength = int(buf.ReadUBitLong(5));
    // A reference to a slot the reader does not hold, or beyond its text,
    // is not something a sound writer produces.
    if (slot >= history.count || prefixLength > int(strlen(history.slots[slot]))) {
      bMalformed = true;
      return false;
    }
    memcpy(pText, history.slots[slot], size_t(prefixLength));
    buf.ReadString(pText + prefixLength, MAX_UPDATE_TEXT - prefixLength);
  } else {
    buf.ReadString(pText, MAX_UPDATE_TEXT);
  }
  return true;
}

bool CNetworkStringTable::ParseUpdate(bf_read &buf, int entries) {
  if (entries < 0 || entries > m_nMaxEntries) {
    Host_Error("Server sent bogus string table entry count %i for table %s\n", entries, GetTableName());
    return false;
  }
  const bool bUseDictionary = buf.ReadOneBit() != 0;
  auto pHistory = std::make_unique<History>();
  auto pUserData = std::make_unique<uint8[]>(MAX_USERDATA_SIZE);
  auto pText = std::make_unique<char[]>(MAX_UPDATE_TEXT);
  int lastIndex = -1, lastDictionaryIndex = -1;

  for (int n = 0; n < entries; ++n) {
    const int index = ReadSequential(buf, lastIndex, m_nEntryBits);
    // Entries arrive in order: a new one is the next index of the table, so
    // an index beyond it would make the two ends disagree.
    if (buf.IsOverflowed() || index < 0 || index >= m_nMaxEntries || index > GetNumStrings()) {
      Host_Error("Server sent bogus string index %i for table %s\n", index, GetTableName());
      return false;
    }

    const bool bHasText = buf.ReadOneBit() != 0;
    bool bMalformed = false;
    if (bHasText)
      ReadEntryText(buf, bUseDictionary, lastDictionaryIndex, *pHistory, pText.get(), bMalformed);

    int length = 0;
    const void *pData = nullptr;
    if (buf.ReadOneBit()) {
      if (m_bUserDataFixedSize) {
        length = m_nUserDataSize;
        // The bits may end inside the last byte: the rest of it must be zero.
        memset(pUserData.get(), 0, size_t(length));
        buf.ReadBits(pUserData.get(), m_nUserDataSizeBits);
      } else {
        length = int(buf.ReadUBitLong(MAX_USERDATA_BITS));
        buf.ReadBytes(pUserData.get(), length);
      }
      pData = pUserData.get();
    }

    if (bMalformed || buf.IsOverflowed()) {
      Host_Error("Server sent a malformed update for string table %s\n", GetTableName());
      return false;
    }

    const char *pHistoryText;
    if (index < GetNumStrings()) {
      // Texts never change: only the user data applies.
      SetStringUserData(index, length, pData);
      pHistoryText = m_pItems->String(index);
    } else {
      const char *pEntry = bHasText ? pText.get() : "";
      if (!bHasText)
        ConMsg("CNetworkStringTable::ParseUpdate: NULL pEntry, table %s, index %i\n", GetTableName(), index);
      if (AddString(true, pEntry, length, pData) != index) {
        // The text matched an earlier entry (same key), so the table did not grow.
        Host_Error("Server sent bogus string index %i for table %s\n", index, GetTableName());
        return false;
      }
      pHistoryText = pEntry;
    }
    pHistory->Push(pHistoryText);
  }
  return true;
}
