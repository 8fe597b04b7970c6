// The whole-table form demos and saved streams carry:
//   name (string), entry count (16), per entry: text (string), has-data (1)
//   and when set a byte length (16) and the bytes; then a client-side flag
//   (1) and when set the client-side entry count (16) and the same per-entry
//   layout, the two placeholders included.
#include "networkstringtable.h"

#include "basis1/bitbuf.h"

#include <vector>

namespace {

constexpr int kSavedTextChars = 4096;
constexpr int kMaxSavedUserData = 0xFFFF;

void WriteEntries(const INetworkStringDict &items, bf_write &buf) {
  buf.WriteWord(items.Count());
  for (int i = 0; i < items.Count(); ++i) {
    buf.WriteString(items.String(i));
    int length = 0;
    const void *pData = items.Element(i).GetUserData(&length);
    if (pData && length > 0) {
      if (length > kMaxSavedUserData)
        length = kMaxSavedUserData; // the field is 16 bits
      buf.WriteOneBit(1);
      buf.WriteWord(length);
      buf.WriteBytes(pData, length);
    } else {
      buf.WriteOneBit(0);
    }
  }
}

// Reads one entry into the caller's buffers; false once the stream ran out.
bool ReadEntry(bf_read &buf, char *pText, std::vector<uint8> &data, int &length) {
  buf.ReadString(pText, kSavedTextChars);
  length = -1;
  if (buf.ReadOneBit()) {
    length = buf.ReadWord();
    data.resize(size_t(length));
    buf.ReadBytes(data.data(), length);
  }
  return !buf.IsOverflowed();
}

} // namespace

void CNetworkStringTable::WriteStringTable(bf_write &buf) const {
  buf.WriteString(GetTableName());
  WriteEntries(*m_pItems, buf);
  buf.WriteOneBit(m_pItemsClientSide ? 1 : 0);
  if (m_pItemsClientSide)
    WriteEntries(*m_pItemsClientSide, buf);
}

bool CNetworkStringTable::ReadStringTable(bf_read &buf) {
  m_pItems->Purge();
  if (m_pItemsClientSide) {
    m_bAllowClientSideAddString = false;
    SetAllowClientSideAddString(true);
  }

  const int count = buf.ReadWord();
  if (buf.IsOverflowed() || count > m_nMaxEntries)
    return false;
  auto pText = std::make_unique<char[]>(kSavedTextChars);
  std::vector<uint8> data;
  for (int i = 0; i < count; ++i) {
    int length;
    if (!ReadEntry(buf, pText.get(), data, length))
      return false;
    if (AddString(true, pText.get(), length, length >= 0 ? data.data() : nullptr) != i)
      return false; // a repeated text: the saved indices would shift
  }

  ReadClientSideItems(buf);
  return !buf.IsOverflowed();
}

void CNetworkStringTable::ReadClientSideItems(bf_read &buf) {
  if (!buf.ReadOneBit())
    return;
  const int count = buf.ReadWord();
  auto pText = std::make_unique<char[]>(kSavedTextChars);
  std::vector<uint8> data;
  for (int i = 0; i < count; ++i) {
    int length;
    if (!ReadEntry(buf, pText.get(), data, length))
      return;
    // The first two are the placeholders every client-side store starts with.
    if (i >= 2 && m_pItemsClientSide)
      AddString(false, pText.get(), length, length >= 0 ? data.data() : nullptr);
  }
}
