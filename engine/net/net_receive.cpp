// The receive pump: loopback or socket read, split reassembly,
// decompression and the lag simulation, then the packet goes to the
// connectionless handler (-1) or to the channel of its sender.
#include "net_local.h"

#include "net_socketmgr.h"
#include "net_stream.h"

#include "basis1/lzss.h"
#include "basis1/socketcreator.h"
#include "basis1/tslist.h"
#include "os/os_socket.h"

#include <cstring>

namespace {

struct ReceiveBuffer_t {
  unsigned char data[NET_MAX_MESSAGE];
};

CTSList<ReceiveBuffer_t *> s_ReceiveBuffers; // spares, usable from any thread
recvpacket_t s_Packets[MAX_SOCKETS];

int32 ReadMarker(const unsigned char *p, int size) {
  if (size < 4)
    return 0; // too short to carry a marker: a (broken) channel datagram
  return int32(uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24);
}

// A -3 packet: the marker, then one LZSS container of the whole packet.
bool DecompressPacket(recvpacket_t *packet) {
  const unsigned char *pContainer = packet->data + 4;
  const unsigned int containerSize = unsigned(packet->size - 4);
  const unsigned int actualSize = CLZSS::GetActualSize(pContainer, containerSize);
  if (actualSize < 1 || actualSize > unsigned(NET_MAX_PAYLOAD))
    return false;
  CUtlVector<unsigned char> scratch;
  scratch.SetCount(int(actualSize));
  const unsigned int decoded = CLZSS::SafeUncompress(pContainer, containerSize, scratch.Base(), actualSize);
  if (decoded == 0 || decoded != actualSize)
    return false;
  memcpy(packet->data, scratch.Base(), actualSize);
  packet->size = int(actualSize);
  return true;
}

bool NET_ReceiveDatagram(int sock, recvpacket_t *packet) {
  const int hSocket = g_Net.sockets[sock].hUDP;
  if (!hSocket)
    return false;
  sockaddr_storage from;
  int fromlen = sizeof(from);
  memset(&from, 0, sizeof(from));
  const int ret = g_pPlexoSocketMgr->RecvFrom(hSocket, packet->data, NET_MAX_MESSAGE, 0,
                                              reinterpret_cast<sockaddr *>(&from), &fromlen);
  if (ret < 0) {
    const int err = WSAGetLastError();
    if (err != WSAEWOULDBLOCK && err != WSAECONNRESET && err != WSAECONNREFUSED)
      DevMsg("NET_ReceivePacket: %s\n", SocketErrorString(err));
    return false;
  }
  packet->from.SetFromSockadr(reinterpret_cast<sockaddr *>(&from));
  packet->size = ret;
  packet->wiresize = ret;
  return NET_ProcessDatagram(sock, packet);
}

} // namespace

bool NET_ProcessDatagram(int sock, recvpacket_t *packet) {
  Assert(packet && packet->data);
  if (packet->size < 0 || packet->size >= NET_MAX_MESSAGE) {
    DevMsg("NET_ReceiveDatagram:  Oversize packet from %s\n", packet->from.ToString());
    return false;
  }

  int32 marker = ReadMarker(packet->data, packet->size);
  if (marker == NET_HEADER_FLAG_SPLITPACKET) {
    if (!NET_GetLong(sock, packet))
      return false;
    marker = ReadMarker(packet->data, packet->size);
  }
  if (marker == NET_HEADER_FLAG_COMPRESSEDPACKET) {
    if (!DecompressPacket(packet))
      return false;
    marker = ReadMarker(packet->data, packet->size);
  }
  // One level of each wrapper: a split packet inside a split packet, or a
  // wrapper inside a compressed packet, is no packet any sender writes.
  if (marker == NET_HEADER_FLAG_SPLITPACKET || marker == NET_HEADER_FLAG_COMPRESSEDPACKET)
    return false;

  return NET_LagPacket(true, packet);
}

recvpacket_t *NET_GetPacket(int sock, unsigned char *scratch) {
  if (sock < 0 || sock >= g_Net.sockets.Count() || sock >= MAX_SOCKETS)
    return nullptr;

  NET_AdjustLag();
  NET_DiscardStaleSplitpackets(sock);

  recvpacket_t *packet = &s_Packets[sock];
  packet->from.Clear();
  packet->from.SetType(NA_IP);
  packet->received = NET_GetTime();
  packet->source = sock;
  packet->data = scratch;
  packet->size = 0;
  packet->wiresize = 0;
  packet->stream = false;
  packet->pNext = nullptr;

  bool bGot = NET_GetLoopPacket(packet);
  if (!bGot) {
    if (!g_Net.bMultiplayer)
      return nullptr;
    if (NET_SplitScreenUserCount() > 1 || NET_LocalServerIsSinglePlayer())
      return nullptr;
    bGot = NET_ReceiveDatagram(sock, packet);
    if (!bGot)
      bGot = NET_LagPacket(false, packet);
  }
  if (!bGot)
    return nullptr;

  packet->message.StartReading(packet->data, packet->size);
  packet->message.SetDebugName("inpacket.message");
  return packet;
}

void NET_ProcessSocket(int sock, IConnectionlessPacketHandler *handler) {
  // Before the socket layer starts there is nothing to read.
  if (sock < 0 || sock >= g_Net.sockets.Count())
    return;
  NET_ProcessStreams(sock);
  ReceiveBuffer_t *pBuffer = nullptr;
  if (!s_ReceiveBuffers.PopItem(&pBuffer))
    pBuffer = new ReceiveBuffer_t;
  // Back to the pool also when a host error unwinds out of a handler.
  struct CReturnBuffer {
    ReceiveBuffer_t *m_pBuffer;
    ~CReturnBuffer() { s_ReceiveBuffers.PushItem(m_pBuffer); }
  } returnBuffer{pBuffer};

  while (recvpacket_t *packet = NET_GetPacket(sock, pBuffer->data)) {
    if (ReadMarker(packet->data, packet->size) != NET_HEADER_FLAG_QUERY) {
      if (INetSocketChannel *chan = NET_FindNetChannel(sock, packet->from))
        chan->ProcessPacket(packet, true);
      continue;
    }
    packet->message.ReadLong(); // the marker
    if (net_showudp.GetInt() && net_showudp_oob.GetInt()) {
      Msg("UDP <- %s: sz=%d OOB '0x%02X' wire=%d\n", packet->from.ToString(), packet->size,
          packet->size > 4 ? packet->data[4] : 0, packet->wiresize);
    }
    if (handler)
      handler->ProcessConnectionlessPacket(packet);
  }
}

void NET_FreeReceiveBuffers() {
  ReceiveBuffer_t *pBuffer = nullptr;
  while (s_ReceiveBuffers.PopItem(&pBuffer))
    delete pBuffer;
}

bool NET_BufferToBufferDecompress(char *dest, unsigned int &destLen, const char *source, unsigned int sourceLen) {
  const unsigned char *pIn = reinterpret_cast<const unsigned char *>(source);
  if (CLZSS::IsCompressed(pIn, sourceLen)) {
    const unsigned int needed = CLZSS::GetActualSize(pIn, sourceLen);
    if (needed > destLen) {
      Warning("NET_BufferToBufferDecompress with improperly sized dest buffer (%u in, %u needed)\n", destLen, needed);
      return false;
    }
    // A container that does not decode to the size it states is damaged.
    const unsigned int decoded =
        CLZSS::SafeUncompress(pIn, sourceLen, reinterpret_cast<unsigned char *>(dest), destLen);
    if (decoded != needed)
      return false;
    destLen = decoded;
    return true;
  }
  if (sourceLen > destLen) {
    Warning("NET_BufferToBufferDecompress with improperly sized dest buffer (%u in, %u needed)\n", destLen,
            sourceLen);
    return false;
  }
  if (sourceLen)
    memmove(dest, source, sourceLen);
  destLen = sourceLen;
  return true;
}
