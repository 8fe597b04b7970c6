// The string-table container hands the server each table's create or update
// payload; these wrap them as the messages the client reads.
#include "baseclient_local.h"

#include "net/netmessages_svc.h"
#include "networktables/networkstringtablecontainer.h"

#include "basis1/bitbuf.h"

#include <vector>

namespace {

// The payload copied into a writer the message can take its length from.
void AttachPayload(bf_write &out, std::vector<unsigned char> &storage, const uint8 *pData, int nBits) {
  storage.assign(size_t((nBits + 31) / 32) * 4, 0);
  out.StartWriting(storage.data(), int(storage.size()));
  if (nBits > 0)
    out.WriteBits(pData, nBits);
}

} // namespace

bool SV_WriteCreateStringTable(const StringTableCreateData &create, bf_write &buf) {
  SVC_CreateStringTable msg;
  msg.m_szTableName = create.pTableName;
  msg.m_nMaxEntries = create.nMaxEntries;
  msg.m_nNumEntries = create.nNumEntries;
  msg.m_bUserDataFixedSize = create.bUserDataFixedSize;
  msg.m_nUserDataSize = create.nUserDataSize;
  msg.m_nUserDataSizeBits = create.nUserDataSizeBits;
  msg.m_bIsFilenames = create.bIsFilenames;
  msg.m_bDataCompressed = create.bDataCompressed;
  std::vector<unsigned char> storage;
  AttachPayload(msg.m_DataOut, storage, create.pData, create.nLengthInBits);
  return msg.WriteToBuffer(buf) && !buf.IsOverflowed();
}

bool SV_WriteUpdateStringTable(const StringTableUpdateData &update, bf_write &buf) {
  SVC_UpdateStringTable msg;
  msg.m_nTableID = update.tableId;
  msg.m_nChangedEntries = update.nChangedEntries;
  std::vector<unsigned char> storage;
  AttachPayload(msg.m_DataOut, storage, update.pData, update.nLengthInBits);
  return msg.WriteToBuffer(buf) && !buf.IsOverflowed();
}
