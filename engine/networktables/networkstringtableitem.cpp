// User data and change history of one string table entry.
#include "networkstringtableitem.h"

#include "basis0/dbg.h"

#include <cstring>

namespace {

bool SameBytes(const std::vector<uint8> &stored, int length, const void *userData) {
  const int newLength = userData && length > 0 ? length : 0;
  if (int(stored.size()) != newLength)
    return false;
  return newLength == 0 || memcmp(stored.data(), userData, size_t(newLength)) == 0;
}

} // namespace

bool CNetworkStringTableItem::SetUserData(int tick, int length, const void *userData) {
  if (m_pChangeList) {
    std::vector<ChangeRecord> &changes = *m_pChangeList;
    if (!changes.empty() && SameBytes(changes.back().data, length, userData))
      return false;
    std::vector<uint8> copy;
    if (userData && length > 0)
      copy.assign(static_cast<const uint8 *>(userData), static_cast<const uint8 *>(userData) + length);
    if (!changes.empty() && changes.back().tick == tick)
      changes.back().data = std::move(copy);
    else
      changes.push_back({tick, std::move(copy)});
    return false;
  }

  // Null data and an empty block are the same "no data".
  const int newLength = userData && length > 0 ? length : 0;
  if (newLength == m_nUserDataLength &&
      (newLength == 0 || memcmp(m_pUserData.get(), userData, size_t(newLength)) == 0))
    return false;

  m_pUserData.reset();
  m_nUserDataLength = 0;
  if (newLength > 0) {
    m_pUserData.reset(new uint8[size_t(newLength)]);
    memcpy(m_pUserData.get(), userData, size_t(newLength));
    m_nUserDataLength = newLength;
  }
  m_nTickChanged = tick;
  return true;
}

const void *CNetworkStringTableItem::GetUserData(int *pLength) const {
  if (pLength)
    *pLength = m_nUserDataLength;
  return m_pUserData.get();
}

void CNetworkStringTableItem::EnableChangeHistory() {
  if (!m_pChangeList)
    m_pChangeList = std::make_unique<std::vector<ChangeRecord>>();
}

int CNetworkStringTableItem::RestoreTick(int tick) {
  Assert(m_pChangeList);
  const ChangeRecord *pFound = nullptr;
  if (m_pChangeList) {
    for (const ChangeRecord &record : *m_pChangeList) {
      if (record.tick > tick)
        break;
      pFound = &record;
    }
  }
  m_pUserData.reset();
  m_nUserDataLength = 0;
  m_nTickChanged = 0;
  if (pFound) {
    if (!pFound->data.empty()) {
      m_nUserDataLength = int(pFound->data.size());
      m_pUserData.reset(new uint8[pFound->data.size()]);
      memcpy(m_pUserData.get(), pFound->data.data(), pFound->data.size());
    }
    m_nTickChanged = pFound->tick;
  }
  return m_nTickChanged;
}
