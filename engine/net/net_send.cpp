// Sending: loopback or socket, the test-only send loss, compression into a
// -3 packet, split pieces for datagrams beyond the routable size, and the
// delayed-send paths (the queued sender thread, or without it an in-frame
// queue drained once per host frame).
#include "net_local.h"

#include "net_queuedsender.h"
#include "net_socketmgr.h"

#include "basis1/lzss.h"
#include "basis1/socketcreator.h"
#include "basis1/strtools.h"
#include "mstdlib/random.h"
#include "os/os_socket.h"

#include <algorithm>
#include <atomic>
#include <cstring>


namespace {

// Split sequences of packets sent without a channel; the server's worker
// job may send too.
std::atomic<int> s_SplitPacketSequence[MAX_SOCKETS];

// The in-frame send queue, used while the queued sender thread is off.
struct SendQueueItem_t {
  INetSocketChannel *pChannel;
  int hSocket;
  CUtlVector<unsigned char> data;
  CUtlVector<unsigned char> to;
};
CUtlVector<SendQueueItem_t *> s_SendQueue;
int s_nLastSendQueueFrame = -1;

bool IsZeroAddress(const sockaddr *to) {
  sockaddr_in sin;
  memcpy(&sin, to, sizeof(sin));
  return sin.sin_addr.s_addr == 0 && sin.sin_port == 0;
}

void NET_QueuePacketForSend(int length, INetSocketChannel *chan, int hSocket, const unsigned char *data,
                            const sockaddr *to, int tolen, uint32 msecDelay) {
  if (net_queued_packet_thread.GetInt() && g_pQueuedPacketSender->IsRunning()) {
    g_pQueuedPacketSender->QueuePacket(chan, hSocket, data, length, to, tolen, msecDelay);
    return;
  }
  SendQueueItem_t *pItem = new SendQueueItem_t;
  pItem->pChannel = chan;
  pItem->hSocket = hSocket;
  pItem->data.CopyArray(data, length);
  pItem->to.CopyArray(reinterpret_cast<const unsigned char *>(to), tolen);
  s_SendQueue.AddToTail(pItem);
  if (chan)
    chan->IncrementQueuedPackets();
}

int NET_SendTo(const sockaddr *to, int length, int hSocket, const unsigned char *data, int tolen, int gameDataLength) {
  if (IsZeroAddress(to))
    return length;
  return NET_SendToImpl(hSocket, data, length, to, tolen, gameDataLength);
}

int NET_NextSplitSequence(INetSocketChannel *chan, int sock) {
  if (chan)
    return chan->IncrementSplitPacketSequence();
  return ++s_SplitPacketSequence[sock];
}

void WriteInt32LE(unsigned char *p, int32 value) {
  const uint32 v = uint32(value);
  p[0] = uint8(v);
  p[1] = uint8(v >> 8);
  p[2] = uint8(v >> 16);
  p[3] = uint8(v >> 24);
}

int NET_SendLong(INetSocketChannel *chan, int sock, int hSocket, const unsigned char *data, int length,
                 const sockaddr *to, int tolen, int nMaxRoutableSize, const netadr_t &adr) {
  const int splitSize = nMaxRoutableSize - NET_SPLIT_HEADER_SIZE;
  const int count = (length + splitSize - 1) / splitSize;
  const int sequence = NET_NextSplitSequence(chan, sock);
  const bool bTrace = NET_IsQueueTraceOn();
  const int sendAtOnce = chan ? (bTrace ? 0 : net_splitrate.GetInt()) : count;
  const int rate = chan ? std::min(net_splitpacket_maxrate.GetInt(), chan->GetDataRate()) : 0;

  unsigned char piece[MAX_ROUTABLE_PAYLOAD];
  int sent = 0;
  int remaining = length;
  for (int i = 0; i < count; ++i) {
    const int size = std::min(remaining, splitSize);
    WriteInt32LE(piece, NET_HEADER_FLAG_SPLITPACKET);
    WriteInt32LE(piece + 4, sequence);
    piece[8] = uint8(count);
    piece[9] = uint8(i);
    piece[10] = uint8(splitSize);
    piece[11] = uint8(splitSize >> 8);
    memcpy(piece + NET_SPLIT_HEADER_SIZE, data + length - remaining, size_t(size));
    const int pieceLength = size + NET_SPLIT_HEADER_SIZE;

    int ret;
    if (i >= sendAtOnce) {
      NET_QueuePacketForSend(pieceLength, chan, hSocket, piece, to, tolen,
                             NET_SplitPieceDelay(nMaxRoutableSize, i, rate));
      ret = size;
    } else {
      ret = NET_SendTo(to, pieceLength, hSocket, piece, tolen, pieceLength);
    }
    if (ret < 0)
      return ret;
    if (ret >= size)
      sent += size;

    if (net_showsplits.GetInt() && net_showsplits.GetInt() != 2) {
      Msg("--> [%s] Split packet %4i/%4i seq %5i size %4i mtu %4i to %s [ total %4i ]\n", NET_SocketShortName(sock),
          i + 1, count, sequence, size, nMaxRoutableSize, adr.ToString(), length);
    }
    remaining -= size;
  }
  return sent;
}

int SplitThreshold(INetSocketChannel *chan) {
  if (!chan)
    return MAX_ROUTABLE_PAYLOAD;
  const int serverMax = std::min(sv_maxroutable.GetInt(), MAX_ROUTABLE_PAYLOAD);
  const int channelMax = std::max(chan->GetMaxRoutablePayloadSize(), MIN_ROUTABLE_PAYLOAD);
  return std::min(serverMax, channelMax);
}

// Whether another socket slot of this process holds the port: only then is
// a 127.0.0.1 destination our own listen server (or its local player), whose
// packets take the loopback queue. A server in another process on this
// machine is reached over the socket like any other address.
bool NET_IsOwnPeerPort(int sock, int nPort) {
  if (sock >= g_Net.sockets.Count() || !g_Net.sockets[sock].hUDP)
    return true; // no socket to send on: only the loopback queue can carry it
  for (int i = 0; i < g_Net.sockets.Count(); ++i) {
    if (i != sock && g_Net.sockets[i].hUDP && g_Net.sockets[i].nPort == nPort)
      return true;
  }
  return false;
}

} // namespace

uint32 NET_SplitPieceDelay(int nThreshold, int nPiece, int nRate) {
  if (nRate <= 0)
    return 0;
  return uint32(double((nThreshold + UDP_HEADER_SIZE) * nPiece) / double(nRate) * 1000.0 + 0.5);
}

int NET_SendToImpl(int hSocket, const unsigned char *data, int length, const sockaddr *to, int tolen, int) {
  return g_pPlexoSocketMgr->SendTo(hSocket, data, length, 0, to, tolen);
}

int NET_SendPacket(INetSocketChannel *chan, int sock, const netadr_t &to, const unsigned char *data, int length,
                   bf_write *, bool bUseCompression, uint32 unMillisecondsDelay) {
  if (sock < 0 || sock >= MAX_SOCKETS || length < 0 || (length > 0 && !data))
    return length;
  if (net_showudp.GetInt() && net_showudp_oob.GetInt() && length >= 4 &&
      int32(uint32(data[0]) | uint32(data[1]) << 8 | uint32(data[2]) << 16 | uint32(data[3]) << 24) ==
          NET_HEADER_FLAG_QUERY &&
      (!net_showudp_remoteonly.GetInt() || !(to.IsLocalhost() || to.IsLoopback()))) {
    Msg("UDP -> %s: sz=%d OOB '0x%02X'\n", to.ToString(), length, length > 4 ? data[4] : 0);
  }

  if (!g_Net.bMultiplayer || to.IsLoopback() ||
      (to.IsLocalhost() && !net_usesocketsforloopback.GetInt() && NET_IsOwnPeerPort(sock, to.GetPort()))) {
    NET_SendLoopPacket(sock, length, data);
    return length;
  }

  if (to.GetType() != NA_IP && to.GetType() != NA_BROADCAST) {
    DevMsg("NET_SendPacket: bad address type (%i)\n", int(to.GetType()));
    return length;
  }
  const int hSocket = sock < g_Net.sockets.Count() ? g_Net.sockets[sock].hUDP : 0;
  if (!hSocket)
    return length;

  if (net_droppackets.GetInt() < 0 && sock == NS_CLIENT) {
    net_droppackets.SetValue(net_droppackets.GetInt() + 1);
    return length;
  }
  if (net_fakeloss.GetFloat() > 0.0f && RandomInt(0, 100) <= int(net_fakeloss.GetFloat()))
    return length;

  sockaddr_storage addr;
  memset(&addr, 0, sizeof(addr));
  to.ToSockadr(reinterpret_cast<sockaddr *>(&addr));
  const sockaddr *pTo = reinterpret_cast<const sockaddr *>(&addr);
  const int tolen = sizeof(sockaddr_in);

  // The out-of-band voice block belongs to the console-station framing,
  // which this build keeps inert: a voice payload is not sent.
  CUtlVector<unsigned char> compressed;
  if (bUseCompression && length > 0) {
    compressed.SetCount(length + 4);
    unsigned int containerSize = unsigned(length);
    if (CLZSS().CompressNoAlloc(data, unsigned(length), compressed.Base() + 4, &containerSize) &&
        int(containerSize) < length) {
      WriteInt32LE(compressed.Base(), NET_HEADER_FLAG_COMPRESSEDPACKET);
      data = compressed.Base();
      length = int(containerSize) + 4;
    }
  }

  const int threshold = SplitThreshold(chan);
  if (unMillisecondsDelay) {
    if (length <= threshold) {
      NET_QueuePacketForSend(length, chan, hSocket, data, pTo, tolen, unMillisecondsDelay);
      return length;
    }
    Warning("Can't delay send a packet larger than maxroutable size %d/%d\n", length, threshold);
  }

  int ret;
  if (length > threshold || (chan && NET_IsQueueTraceOn()))
    ret = NET_SendLong(chan, sock, hSocket, data, length, pTo, tolen, threshold, to);
  else
    ret = NET_SendTo(pTo, length, hSocket, data, tolen, -1);

  if (ret == -1) {
    const int err = WSAGetLastError();
    if (err == WSAEWOULDBLOCK || err == WSAECONNRESET)
      return 0;
    if (err == WSAEADDRNOTAVAIL && to.GetType() == NA_BROADCAST)
      return 0;
    DevMsg("NET_SendPacket Warning: %s : %s\n", SocketErrorString(err), to.ToString());
    return length;
  }
  return ret;
}

namespace {

void NET_OutOfBandSend(int sock, const netadr_t &adr, uint32 delay, const char *format, va_list args) {
  unsigned char packet[NET_OOB_TEXT_SIZE + 4];
  WriteInt32LE(packet, NET_HEADER_FLAG_QUERY);
  char *pText = reinterpret_cast<char *>(packet + 4);
  Q_vsnprintf(pText, NET_OOB_TEXT_SIZE, format, args);
  const int length = int(strlen(pText)) + 5; // the marker and the terminating zero
  NET_SendPacket(nullptr, sock, adr, packet, length, nullptr, false, delay);
}

} // namespace

void NET_OutOfBandPrintf(int sock, const netadr_t &adr, const char *format, ...) {
  va_list args;
  va_start(args, format);
  NET_OutOfBandSend(sock, adr, 0, format, args);
  va_end(args);
}

void NET_OutOfBandDelayedPrintf(int sock, const netadr_t &adr, uint32 unMillisecondsDelay, const char *format, ...) {
  va_list args;
  va_start(args, format);
  NET_OutOfBandSend(sock, adr, unMillisecondsDelay, format, args);
  va_end(args);
}

void NET_SendQueuedPackets() {
  if (g_Net.nFrameCount == s_nLastSendQueueFrame)
    return;
  s_nLastSendQueueFrame = g_Net.nFrameCount;
  const int budget = std::min(net_splitrate.GetInt(), s_SendQueue.Count());
  for (int i = 0; i < budget; ++i) {
    SendQueueItem_t *pItem = s_SendQueue[0];
    s_SendQueue.Remove(0);
    const sockaddr *pTo = reinterpret_cast<const sockaddr *>(pItem->to.Base());
    if (pItem->to.Count() >= int(sizeof(sockaddr_in)) && !IsZeroAddress(pTo))
      NET_SendToImpl(pItem->hSocket, pItem->data.Base(), pItem->data.Count(), pTo, pItem->to.Count(), -1);
    if (pItem->pChannel)
      pItem->pChannel->DecrementQueuedPackets();
    delete pItem;
  }
}

void NET_ClearQueuedPacketsForChannel(INetSocketChannel *chan) {
  for (int i = s_SendQueue.Count() - 1; i >= 0; --i) {
    if (s_SendQueue[i]->pChannel == chan) {
      delete s_SendQueue[i];
      s_SendQueue.Remove(i);
    }
  }
}

void NET_ClearQueuedPackets() {
  s_SendQueue.PurgeAndDeleteElements();
  s_nLastSendQueueFrame = -1;
}

bool NET_BufferToBufferCompress(char *dest, unsigned int *destLen, const char *source, unsigned int sourceLen) {
  Assert(dest && destLen && source);
  if (sourceLen > *destLen)
    return false; // no room even for the copy
  memmove(dest, source, sourceLen);
  CUtlVector<unsigned char> packed;
  packed.SetCount(int(sourceLen));
  unsigned int packedSize = sourceLen;
  if (!CLZSS().CompressNoAlloc(reinterpret_cast<const unsigned char *>(source), sourceLen, packed.Base(),
                               &packedSize) ||
      packedSize == 0 || packedSize > *destLen) {
    *destLen = sourceLen;
    return false;
  }
  memcpy(dest, packed.Base(), packedSize);
  *destLen = packedSize;
  return true;
}
