// One entity's state in the data-table encoding, kept as a copy of its
// bits. The client keeps its entity baselines in these; the game server's
// snapshot manager (server/framesnapshot.h) keeps every packed entity state
// of its snapshots in them, shared between snapshots while the entity does
// not change. The record owns its data, stored in whole 32-bit words so that
// bit readers may read the last word in one go, and its change frame list.
// Holder counts change atomically (packing jobs run on worker threads); the
// rest belongs to whoever fills the record.
#pragma once

#include "basis0/platform.h"
#include "basis1/utlvector.h"
#include "dt_send.h"

#include <atomic>

class ServerClass;
class ClientClass;
class IChangeFrameList;

class PackedEntity {
public:
  // The top bit of the bit count marks data compressed against the class's
  // instance baseline; it must be expanded before use.
  static constexpr int FLAG_COMPRESSED = int(0x80000000u);
  // The top bit of the creation-tick word: the class has properties encoded
  // against the tick count, so the state is repacked now and then.
  static constexpr uint32 FLAG_CHECK_CREATION_TICK = 0x80000000u;

  PackedEntity() = default;
  ~PackedEntity();
  PackedEntity(const PackedEntity &) = delete;
  PackedEntity &operator=(const PackedEntity &) = delete;

  // Replaces the data with a copy of nBits bits (rounded up to whole words,
  // the padding zeroed). False, with no data, for a negative count.
  bool CopyData(const void *pData, int nBits);
  // Replaces the data with a copy of nBytes bytes padded to whole words;
  // the bit count becomes the padded size times 8. False, with no data, for
  // a negative count.
  bool AllocAndCopyPadded(const void *pData, int nBytes);
  void FreeData();

  const unsigned char *GetData() const { return m_pData; }
  int GetNumBits() const { return m_nBits & ~FLAG_COMPRESSED; }
  int GetNumBytes() const { return (GetNumBits() + 7) / 8; }
  bool IsCompressed() const { return (m_nBits & FLAG_COMPRESSED) != 0; }
  void SetCompressed(bool bCompressed) {
    m_nBits = bCompressed ? (m_nBits | FLAG_COMPRESSED) : (m_nBits & ~FLAG_COMPRESSED);
  }

  // Sets both classes and takes the check-creation-tick flag from the
  // server class's send table.
  void SetServerAndClientClass(ServerClass *pServerClass, ClientClass *pClientClass);

  // The send proxies' per-client restrictions collected at encoding.
  void SetRecipients(const CUtlVector<ProxyRecipients> &recipients);
  const CUtlVector<ProxyRecipients> &GetRecipients() const { return m_Recipients; }
  // Same count and the same bits, entry by entry.
  bool CompareRecipients(const CUtlVector<ProxyRecipients> &recipients) const;

  // Takes ownership of the list (destroying the one held).
  void SetChangeFrameList(IChangeFrameList *pList);
  IChangeFrameList *GetChangeFrameList() const { return m_pChangeFrameList; }
  // Hands the list over to the caller; the record holds none after.
  IChangeFrameList *SnagChangeFrameList();
  // The properties changed after tick (see IChangeFrameList); -1 without a
  // list.
  int GetPropsChangedAfterTick(int tick, int *pOutProps, int nMaxOutProps) const;

  int GetSnapshotCreationTick() const { return int(m_CreationTick & ~FLAG_CHECK_CREATION_TICK); }
  void SetSnapshotCreationTick(int tick) {
    m_CreationTick = (m_CreationTick & FLAG_CHECK_CREATION_TICK) | (uint32(tick) & ~FLAG_CHECK_CREATION_TICK);
  }
  bool ShouldCheckCreationTick() const { return (m_CreationTick & FLAG_CHECK_CREATION_TICK) != 0; }

  ServerClass *m_pServerClass = nullptr; // the server's own records; null on a client
  ClientClass *m_pClientClass = nullptr; // always null on the server
  int m_nClassID = -1;                   // the class id both ends know
  int m_nEntityIndex = 0;
  int m_nFlags = 0;
  // Holders on the server: snapshot entries plus the snapshot manager's
  // history slot.
  std::atomic<int> m_nHolders{0};

private:
  unsigned char *m_pData = nullptr;
  int m_nBits = 0;
  CUtlVector<ProxyRecipients> m_Recipients;
  IChangeFrameList *m_pChangeFrameList = nullptr;
  uint32 m_CreationTick = 0;
};
