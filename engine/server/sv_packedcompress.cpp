// Compressed packed entities: deltas against the class's instance baseline.
// Only the relay compresses (while it holds a whole demo), so the baseline
// is the one its upstream sent: the game server's own table need not exist.
#include "server/sv_packedcompress.h"

#include "gvtv/gvtvserver.h"
#include "networktables/dt_delta.h"
#include "networktables/packed_entity.h"
#include "server/framesnapshot.h"

#include "basis1/bitbuf.h"
#include "client_class.h"
#include "server_class.h"

namespace {

bool ClassBaseline(int nClassID, const void *&pData, int &nBits) {
  pData = nullptr;
  nBits = 0;
  if (!g_pRelayServer)
    return false;
  CGVTVClientState &cs = g_pRelayServer->ClientState();
  int nBytes = 0;
  if (nClassID < 0 || nClassID >= cs.GetNumServerClasses() || !cs.GetDynamicBaseline(nClassID, pData, nBytes))
    return false;
  nBits = nBytes * 8;
  return true;
}

} // namespace

const unsigned char *CompressPackedEntity(ServerClass *pServerClass, const void *pData, int &nBits) {
  alignas(4) static unsigned char s_Compressed[MAX_EXPANDED_ENTITY_BYTES];
  const void *pBaseline = nullptr;
  int nBaselineBits = 0;
  if (!pServerClass || !ClassBaseline(pServerClass->m_ClassID, pBaseline, nBaselineBits))
    return nullptr;
  bf_write out("CompressPackedEntity", s_Compressed, sizeof(s_Compressed));
  SendTable_WriteDelta(pServerClass->m_pTable, pBaseline, nBaselineBits, pData, nBits, -1, &out);
  if (out.IsOverflowed())
    return nullptr;
  nBits = out.GetNumBitsWritten();
  return s_Compressed;
}

const unsigned char *UncompressPackedEntity(const PackedEntity *pPacked, int &nBits) {
  nBits = 0;
  ExpandedCacheEntry *pEntry = framesnapshotmanager.ExpandedCacheSlot(pPacked);
  if (pEntry->m_nBits < 1) {
    const void *pBaseline = nullptr;
    int nBaselineBits = 0;
    RecvTable *pRecvTable = pPacked->m_pClientClass ? pPacked->m_pClientClass->m_pRecvTable : nullptr;
    if (!pRecvTable || !ClassBaseline(pPacked->m_nClassID, pBaseline, nBaselineBits))
      return nullptr;
    bf_read baseline("UncompressPackedEntity1", pBaseline, (nBaselineBits + 7) / 8, nBaselineBits);
    bf_read delta("UncompressPackedEntity2", pPacked->GetData(), pPacked->GetNumBytes(), pPacked->GetNumBits());
    bf_write out("UncompressPackedEntity3", pEntry->m_Data, sizeof(pEntry->m_Data));
    if (RecvTable_MergeDeltas(pRecvTable, &baseline, &delta, &out, -1, nullptr) < 0 || out.IsOverflowed())
      return nullptr;
    pEntry->m_nBits = out.GetNumBitsWritten();
  }
  nBits = pEntry->m_nBits;
  return pEntry->m_Data;
}

const unsigned char *PackedEntityData(const PackedEntity *pPacked, int &nBits) {
  if (pPacked->IsCompressed())
    return UncompressPackedEntity(pPacked, nBits);
  nBits = pPacked->GetNumBits();
  return pPacked->GetData();
}
