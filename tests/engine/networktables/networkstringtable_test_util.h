// Helpers for string table tests: a container that allows creation, and
// the create/update message fields written as a test's own plain layout so
// that the payloads travel through real bit streams between containers.
#pragma once

#include "basis1/bitbuf.h"
#include "host/host_local.h"
#include "host/host_state.h"
#include "networktables/networkstringtablecontainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stringtable_test {

// Readers raise host errors on bad bytes; outside a frame those print and
// return, whatever an earlier test left armed.
inline void ResetHostErrors() {
  g_HostStatus = HostStatus_t();
  hostStateRecoveryArmed = false;
}

// A test stand-in for the create message: every field, then the payload bits.
inline bool WriteCreate(const StringTableCreateData &create, bf_write &buf) {
  buf.WriteString(create.pTableName);
  buf.WriteWord(create.nMaxEntries);
  buf.WriteWord(create.nNumEntries);
  buf.WriteOneBit(create.bUserDataFixedSize);
  buf.WriteUBitLong(unsigned(create.nUserDataSize), 15);
  buf.WriteUBitLong(unsigned(create.nUserDataSizeBits), 4);
  buf.WriteOneBit(create.bIsFilenames);
  buf.WriteOneBit(create.bDataCompressed);
  buf.WriteUBitLong(unsigned(create.nLengthInBits), 21);
  buf.WriteBits(create.pData, create.nLengthInBits);
  return !buf.IsOverflowed();
}

inline bool WriteUpdate(const StringTableUpdateData &update, bf_write &buf) {
  buf.WriteUBitLong(unsigned(update.tableId), MAX_TABLES_BITS);
  buf.WriteWord(update.nChangedEntries);
  buf.WriteUBitLong(unsigned(update.nLengthInBits), 20);
  buf.WriteBits(update.pData, update.nLengthInBits);
  return !buf.IsOverflowed();
}

struct CreateSeen {
  bool bCompressed = false;
};

// Reads what WriteCreate wrote and builds the table in the container.
inline bool ReadCreate(CNetworkStringTableContainer &container, bf_read &buf, CreateSeen *pSeen = nullptr) {
  char name[256];
  buf.ReadString(name, sizeof(name));
  const int maxEntries = buf.ReadWord();
  const int numEntries = buf.ReadWord();
  const bool bFixed = buf.ReadOneBit() != 0;
  const int size = int(buf.ReadUBitLong(15));
  const int bits = int(buf.ReadUBitLong(4));
  const bool bFilenames = buf.ReadOneBit() != 0;
  const bool bCompressed = buf.ReadOneBit() != 0;
  const int lengthBits = int(buf.ReadUBitLong(21));
  if (pSeen)
    pSeen->bCompressed = bCompressed;
  std::vector<uint8> payload(size_t(lengthBits + 7) / 8);
  buf.ReadBits(payload.data(), lengthBits);
  if (buf.IsOverflowed())
    return false;
  auto *pTable = static_cast<CNetworkStringTable *>(
      container.CreateStringTable(name, maxEntries, bFixed ? size : 0, bFixed ? bits : 0, bFilenames));
  if (!pTable)
    return false;
  bf_read data(payload.data(), int(payload.size()), lengthBits);
  return StringTable_ReadCreatePayload(pTable, data, bCompressed, numEntries);
}

inline bool ReadUpdate(CNetworkStringTableContainer &container, bf_read &buf) {
  const int id = int(buf.ReadUBitLong(MAX_TABLES_BITS));
  const int changed = buf.ReadWord();
  const int lengthBits = int(buf.ReadUBitLong(20));
  std::vector<uint8> payload(size_t(lengthBits + 7) / 8);
  buf.ReadBits(payload.data(), lengthBits);
  CNetworkStringTable *pTable = container.GetTableInternal(id);
  if (buf.IsOverflowed() || !pTable)
    return false;
  bf_read data(payload.data(), int(payload.size()), lengthBits);
  return pTable->ParseUpdate(data, changed);
}

// Entries, texts and user data of two tables agree.
inline void ExpectSameTable(const INetworkStringTable *pA, const INetworkStringTable *pB) {
  ASSERT_NE(pA, nullptr);
  ASSERT_NE(pB, nullptr);
  ASSERT_EQ(pA->GetNumStrings(), pB->GetNumStrings());
  for (int i = 0; i < pA->GetNumStrings(); ++i) {
    ASSERT_STREQ(pA->GetString(i), pB->GetString(i)) << "entry " << i;
    int lengthA = 0, lengthB = 0;
    const void *pDataA = pA->GetStringUserData(i, &lengthA);
    const void *pDataB = pB->GetStringUserData(i, &lengthB);
    ASSERT_EQ(lengthA, lengthB) << "entry " << i;
    if (lengthA > 0) {
      ASSERT_EQ(memcmp(pDataA, pDataB, size_t(lengthA)), 0) << "entry " << i;
    }
  }
}

// Runs the code with stdout and stderr captured; answers both.
template <typename F> std::string Captured(F &&f) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  f();
  std::string out = testing::internal::GetCapturedStdout();
  return out + testing::internal::GetCapturedStderr();
}

} // namespace stringtable_test
