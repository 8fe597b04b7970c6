// Reassembly of split packets. Each piece carries a 12-byte header
// (little-endian):
//   0  int32  -2, the split marker
//   4  int32  sequence number, the same for every piece of one packet
//   8  uint8  piece count
//   9  uint8  piece index, from 0
//  10  int16  piece size: the payload bytes of every piece but the last
//  12  ...    piece payload
// One entry per sender and slot collects the pieces; it is forgotten 15
// seconds after its last piece.
#include "net_local.h"

#include <cstring>


namespace {

constexpr double SPLIT_PACKET_STALE_TIME = 15.0;

struct LONGPACKET {
  netadr_t from;
  int splitIndex[MAX_SPLITPACKET_SPLITS]; // sequence of the last piece seen at each index
  int currentSequence = -1; // -1: no packet under way
  int splitCount = 0;       // pieces still missing
  int totalCount = 0;       // pieces of the packet under way
  int totalSize = 0;
  int expectedSplitSize = 0;
  double lastPacketTime = 0.0;
  unsigned char buffer[NET_MAX_MESSAGE];
};

CUtlVector<LONGPACKET *> s_SplitPackets[MAX_SOCKETS];

int32 ReadInt32LE(const unsigned char *p) {
  return int32(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

LONGPACKET *FindOrCreateEntry(int sock, const netadr_t &from) {
  CUtlVector<LONGPACKET *> &entries = s_SplitPackets[sock];
  for (LONGPACKET *pEntry : entries) {
    if (pEntry->from.CompareAdr(from))
      return pEntry;
  }
  LONGPACKET *pEntry = new LONGPACKET;
  pEntry->from = from;
  for (int &mark : pEntry->splitIndex)
    mark = -1;
  memset(pEntry->buffer, 0, sizeof(pEntry->buffer));
  entries.AddToTail(pEntry);
  return pEntry;
}

} // namespace

bool NET_GetLong(int sock, recvpacket_t *packet) {
  Assert(packet && sock >= 0 && sock < MAX_SOCKETS);
  if (packet->size < NET_SPLIT_HEADER_SIZE) {
    Msg("Invalid split packet length %i\n", packet->size);
    return false;
  }

  const unsigned char *pHeader = packet->data;
  const int sequence = ReadInt32LE(pHeader + 4);
  const int count = pHeader[8];
  const int index = pHeader[9];
  const int splitSize = int(int16(uint16(pHeader[10] | pHeader[11] << 8)));
  const char *pFrom = packet->from.ToString();

  if (splitSize < MIN_SPLIT_SIZE || splitSize > MAX_SPLIT_SIZE) {
    Msg("NET_GetLong:  Split packet from %s with invalid split size (number %i/ count %i) where size %i is out "
        "of valid range [%d - %d ]\n",
        pFrom, index, count, splitSize, MIN_SPLIT_SIZE, MAX_SPLIT_SIZE);
    return false;
  }
  if (index > MAX_SPLIT_INDEX || count > MAX_SPLITPACKET_SPLITS) {
    Msg("NET_GetLong:  Split packet from %s with too many split parts (number %i/ count %i) where %i is max "
        "count allowed\n",
        pFrom, index, count, MAX_SPLITPACKET_SPLITS);
    return false;
  }
  const int dataSize = packet->size - NET_SPLIT_HEADER_SIZE;
  const int offset = splitSize * index;
  if (index >= count || offset + dataSize > NET_MAX_MESSAGE)
    return false;

  // Only a well-formed piece gets its sender an assembly buffer.
  LONGPACKET *pEntry = FindOrCreateEntry(sock, packet->from);
  pEntry->lastPacketTime = NET_GetTime();

  if (pEntry->currentSequence == -1 || pEntry->currentSequence != sequence) {
    pEntry->currentSequence = sequence;
    pEntry->splitCount = count;
    pEntry->totalCount = count;
    pEntry->totalSize = 0;
    pEntry->expectedSplitSize = splitSize;
  }

  if (pEntry->expectedSplitSize != splitSize) {
    Msg("NET_GetLong:  Split packet from %s with inconsistent split size (number %i/ count %i) where size %i not "
        "equal to initial size of %i\n",
        pFrom, index, count, splitSize, pEntry->expectedSplitSize);
    return false;
  }
  // A piece that disagrees on the count could complete the packet while a
  // real piece is still missing; it belongs to no packet we are building.
  if (pEntry->totalCount != count)
    return false;

  if (pEntry->splitIndex[index] == sequence) {
    Msg("NET_GetLong:  Ignoring duplicated split packet %i of %i ( %i bytes ) from %s\n", index + 1, count,
        dataSize, pFrom);
  } else {
    if (index == count - 1)
      pEntry->totalSize = splitSize * (count - 1) + dataSize;
    --pEntry->splitCount;
    pEntry->splitIndex[index] = sequence;
    if (net_showsplits.GetInt() && net_showsplits.GetInt() != 3) {
      Msg("<-- [%s] Split packet %4i/%4i seq %5i size %4i mtu %4i from %s\n", NET_SocketShortName(sock), index + 1,
          count, sequence, dataSize, splitSize + NET_SPLIT_HEADER_SIZE, pFrom);
    }
  }
  memcpy(pEntry->buffer + offset, packet->data + NET_SPLIT_HEADER_SIZE, size_t(dataSize));

  if (pEntry->splitCount > 0)
    return false;

  pEntry->currentSequence = -1;
  if (pEntry->totalSize > NET_MAX_MESSAGE) {
    Msg("Split packet too large! %d bytes from %s\n", pEntry->totalSize, pFrom);
    return false;
  }
  memcpy(packet->data, pEntry->buffer, size_t(pEntry->totalSize));
  packet->size = pEntry->totalSize;
  packet->wiresize = pEntry->totalSize;
  return true;
}

void NET_DiscardStaleSplitpackets(int sock) {
  if (sock < 0 || sock >= MAX_SOCKETS)
    return;
  CUtlVector<LONGPACKET *> &entries = s_SplitPackets[sock];
  for (int i = entries.Count() - 1; i >= 0; --i) {
    if (entries[i]->lastPacketTime + SPLIT_PACKET_STALE_TIME <= NET_GetTime()) {
      delete entries[i];
      entries.Remove(i);
    }
  }
}

void NET_ClearSplitPackets() {
  for (CUtlVector<LONGPACKET *> &entries : s_SplitPackets)
    entries.PurgeAndDeleteElements();
}

int NET_SplitPacketEntryCount(int sock) {
  return sock >= 0 && sock < MAX_SOCKETS ? s_SplitPackets[sock].Count() : 0;
}
