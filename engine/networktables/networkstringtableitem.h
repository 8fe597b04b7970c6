// One entry's data in a networked string table: its user data, when it was
// created and last changed, and, in tables that keep change history (the
// relay's), every version of the user data by tick so that a past tick can
// be restored.
#pragma once

#include "basis0/platform.h"

#include <memory>
#include <vector>

class CNetworkStringTableItem {
public:
  CNetworkStringTableItem() = default;
  CNetworkStringTableItem(const CNetworkStringTableItem &) = delete;
  CNetworkStringTableItem &operator=(const CNetworkStringTableItem &) = delete;

  // Stores a copy of the data (none for a null pointer or a length below 1)
  // at the tick. True when the stored data changed. With change history the
  // version is recorded instead and the answer is always false: the current
  // data then follows RestoreTick.
  bool SetUserData(int tick, int length, const void *userData);
  // Null with *pLength 0 when the entry holds no data.
  const void *GetUserData(int *pLength) const;
  int GetUserDataLength() const { return m_nUserDataLength; }

  void EnableChangeHistory();
  bool HasChangeHistory() const { return m_pChangeList != nullptr; }
  // Takes the newest recorded version not after the tick (none and tick 0
  // when every version is newer); answers the resulting tick changed.
  int RestoreTick(int tick);

  int GetTickChanged() const { return m_nTickChanged; }
  int GetTickCreated() const { return m_nTickCreated; }
  void SetTickCreated(int tick) { m_nTickCreated = tick; }
  void SetTickChanged(int tick) { m_nTickChanged = tick; }

private:
  struct ChangeRecord {
    int tick;
    std::vector<uint8> data; // empty for "no data"
  };

  std::unique_ptr<uint8[]> m_pUserData;
  int m_nUserDataLength = 0;
  int m_nTickChanged = 0;
  int m_nTickCreated = 0;
  std::unique_ptr<std::vector<ChangeRecord>> m_pChangeList; // oldest first
};
