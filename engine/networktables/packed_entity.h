// One entity's state in the data-table encoding, kept as a copy of its
// bits: the entity baselines a client reads deltas against. The record owns
// its data, stored in whole 32-bit words so that bit readers may read the
// last word in one go.
#pragma once

class ServerClass;

class PackedEntity {
public:
  PackedEntity() = default;
  ~PackedEntity() { FreeData(); }
  PackedEntity(const PackedEntity &) = delete;
  PackedEntity &operator=(const PackedEntity &) = delete;

  // Replaces the data with a copy of nBits bits (rounded up to whole words,
  // the padding zeroed). False, with no data, for a negative count.
  bool CopyData(const void *pData, int nBits);
  void FreeData();

  const unsigned char *GetData() const { return m_pData; }
  int GetNumBits() const { return m_nBits; }
  int GetNumBytes() const { return (m_nBits + 7) / 8; }

  ServerClass *m_pServerClass = nullptr; // the server's own records; null on a client
  int m_nClassID = -1;                   // the class id both ends know
  int m_nEntityIndex = 0;
  int m_nFlags = 0;

private:
  unsigned char *m_pData = nullptr;
  int m_nBits = 0;
};
