// Entity baseline records.
#include "packed_entity.h"

#include <cstring>

bool PackedEntity::CopyData(const void *pData, int nBits) {
  FreeData();
  if (nBits < 0)
    return false;
  const int nBytes = (nBits + 7) / 8;
  const int nWords = (nBytes + 3) / 4;
  m_pData = new unsigned char[size_t(nWords > 0 ? nWords : 1) * 4]();
  if (nBytes > 0 && pData) {
    memcpy(m_pData, pData, size_t(nBytes));
    if (nBits % 8)
      m_pData[nBytes - 1] &= static_cast<unsigned char>((1u << (nBits % 8)) - 1);
  }
  m_nBits = nBits;
  return true;
}

void PackedEntity::FreeData() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nBits = 0;
}
