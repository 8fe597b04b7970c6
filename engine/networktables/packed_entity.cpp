// Packed entity records: baselines on the client, snapshot states on the
// server.
#include "packed_entity.h"

#include "server/changeframelist.h"
#include "server_class.h"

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

PackedEntity::~PackedEntity() {
  FreeData();
  SetChangeFrameList(nullptr);
}

bool PackedEntity::AllocAndCopyPadded(const void *pData, int nBytes) {
  FreeData();
  if (nBytes < 0)
    return false;
  const int nPadded = (nBytes + 3) & ~3;
  m_pData = new unsigned char[size_t(nPadded > 0 ? nPadded : 4)]();
  if (nBytes > 0 && pData)
    memcpy(m_pData, pData, size_t(nBytes));
  m_nBits = nPadded * 8;
  return true;
}

void PackedEntity::SetServerAndClientClass(ServerClass *pServerClass, ClientClass *pClientClass) {
  m_pServerClass = pServerClass;
  m_pClientClass = pClientClass;
  const bool bCheck = pServerClass && pServerClass->m_pTable &&
                      (pServerClass->m_pTable->m_Flags & SENDTABLE_HAS_TICK_RELATIVE) != 0;
  m_CreationTick = bCheck ? (m_CreationTick | FLAG_CHECK_CREATION_TICK) : (m_CreationTick & ~FLAG_CHECK_CREATION_TICK);
}

void PackedEntity::SetRecipients(const CUtlVector<ProxyRecipients> &recipients) {
  m_Recipients.CopyArray(recipients.Base(), recipients.Count());
}

bool PackedEntity::CompareRecipients(const CUtlVector<ProxyRecipients> &recipients) const {
  if (recipients.Count() != m_Recipients.Count())
    return false;
  for (int i = 0; i < recipients.Count(); ++i) {
    if (memcmp(recipients[i].m_Bits, m_Recipients[i].m_Bits, sizeof(recipients[i].m_Bits)) != 0)
      return false;
  }
  return true;
}

void PackedEntity::SetChangeFrameList(IChangeFrameList *pList) {
  if (m_pChangeFrameList && m_pChangeFrameList != pList)
    m_pChangeFrameList->DestroyList();
  m_pChangeFrameList = pList;
}

IChangeFrameList *PackedEntity::SnagChangeFrameList() {
  IChangeFrameList *pList = m_pChangeFrameList;
  m_pChangeFrameList = nullptr;
  return pList;
}

int PackedEntity::GetPropsChangedAfterTick(int tick, int *pOutProps, int nMaxOutProps) const {
  return m_pChangeFrameList ? m_pChangeFrameList->ListPropsChangedSince(tick, pOutProps, nMaxOutProps) : -1;
}
