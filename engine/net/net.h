// The engine's datagram layer: the UDP sockets of the three socket slots,
// the in-process loopback queues of a single-player game, split packets,
// packet compression, the test-only loss and lag simulation, the delayed
// send queues, and the network clock every channel reads.
//
// Threads: everything here belongs to the main thread, except that
// NET_SendPacket (and so NET_OutOfBandPrintf) may also be called from the
// server's worker job; the loopback queues and the per-slot split counters
// are safe for that.
//
// Time: network time moves only through NET_SetTime and NET_RunFrame, which
// take the caller's real time; nothing here reads a clock of its own (the
// queued sender thread, which paces in real milliseconds, is the one
// exception).
//
// Wire markers: the first four bytes of a datagram, a little-endian int32.
//   -1  connectionless packet: the marker, then the packet's own fields
//   -2  one piece of a split packet (12-byte header, see net_split.cpp)
//   -3  compressed packet: the marker, then one LZSS container holding the
//       whole packet
//   any other value starts a network-channel datagram.
#pragma once

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/netadr.h"

#include <cstdarg>
#include <type_traits>

class CNetStream;
class INetChannel;

// Socket slots. Every socket, channel and split counter belongs to one.
enum {
  NS_CLIENT = 0,
  NS_SERVER = 1,
  NS_GVTV = 2, // the relay (broadcast) server
  MAX_SOCKETS = 3,
};

constexpr int NET_MAX_PAYLOAD = 96000; // largest packet after reassembly and decompression
constexpr int NET_MAX_MESSAGE = 96016; // receive and assembly buffers
constexpr int MAX_ROUTABLE_PAYLOAD = 1200;
constexpr int MIN_ROUTABLE_PAYLOAD = 576;
constexpr int NET_SPLIT_HEADER_SIZE = 12;
constexpr int MAX_SPLIT_SIZE = MAX_ROUTABLE_PAYLOAD - NET_SPLIT_HEADER_SIZE; // 1188
constexpr int MIN_SPLIT_SIZE = MIN_ROUTABLE_PAYLOAD - NET_SPLIT_HEADER_SIZE; // 564
constexpr int MAX_SPLITPACKET_SPLITS = NET_MAX_PAYLOAD / MIN_SPLIT_SIZE;     // 170
constexpr int MAX_SPLIT_INDEX = 127;       // piece indexes above this are refused
constexpr int UDP_HEADER_SIZE = 28;        // IP and UDP headers, for split pacing
constexpr int NET_OOB_TEXT_SIZE = 1196;    // connectionless text: 1195 characters and a zero
constexpr int NET_QUEUE_TRACE_MAGIC = 581304; // the one working value of "net_queue_trace"

constexpr int32 NET_HEADER_FLAG_QUERY = -1;
constexpr int32 NET_HEADER_FLAG_SPLITPACKET = -2;
constexpr int32 NET_HEADER_FLAG_COMPRESSEDPACKET = -3;

constexpr int PROTO_TCP = 6;
constexpr int PROTO_UDP = 17;

// One received packet. The record of each slot is reused for every packet,
// so its payload is valid only until the next NET_GetPacket of that slot.
struct recvpacket_t {
  netadr_t from;          // loopback type for loopback packets
  int source = 0;         // the slot it arrived on
  double received = 0.0;  // network time
  unsigned char *data = nullptr; // NET_MAX_MESSAGE bytes of room
  bf_read message;        // over data and size, debug name "inpacket.message"
  int size = 0;           // after reassembly and decompression
  int wiresize = 0;       // as received
  bool stream = false;    // came over the TCP stream
  recvpacket_t *pNext = nullptr; // link in a lag list; null when unlinked
};

// The receiver of connectionless (-1) packets: the base server, the client
// connection state, the relay. The reader stands after the marker.
class IConnectionlessPacketHandler {
public:
  virtual ~IConnectionlessPacketHandler() = default;
  virtual bool ProcessConnectionlessPacket(recvpacket_t *packet) = 0;
};

// What the socket layer needs of a network channel: where it talks, how it
// paces split packets, and where its datagrams go. The channel proper
// implements this and registers with NET_AddNetChannel when it is created.
class INetSocketChannel {
public:
  virtual ~INetSocketChannel() = default;
  virtual int GetSocket() const = 0;
  virtual const netadr_t &GetRemoteAddress() const = 0;
  // A datagram of this channel's remote, header included.
  virtual void ProcessPacket(recvpacket_t *packet, bool bHasHeader) = 0;
  // The channel's split sequence, pre-incremented: the new value.
  virtual int IncrementSplitPacketSequence() = 0;
  virtual int GetDataRate() const = 0; // bytes per second
  virtual int GetMaxRoutablePayloadSize() const = 0;
  // Pieces of this channel waiting in the in-frame send queue.
  virtual void IncrementQueuedPackets() = 0;
  virtual void DecrementQueuedPackets() = 0; // never below 0
  // The full channel interface, for the status commands and the stream
  // pump; null for a socket-level stand-in that is no INetChannel.
  virtual INetChannel *GetNetChannel() { return nullptr; }
  // The channel's TCP stream, which the listener attaches accepted
  // connections to; null when the channel has none.
  virtual CNetStream *GetNetStream() { return nullptr; }
};

// Start-up and shutdown (the host).
void NET_Init(bool bDedicated);
void NET_Shutdown();
// Registers the engine's reporter of bit-buffer errors (once per name and kind).
void InstallBitBufErrorHandler();

// Mode. Switching runs the reconfiguration: sockets closed and, in
// multiplayer, opened again; network time back to 0; loopback emptied.
void NET_SetMultiplayer(bool bMultiplayer);
bool NET_IsMultiplayer();
bool NET_IsDedicated();
void NET_Config();

// The clock. NET_SetTime advances network time by the step since the last
// real time given (clamped to 0..1 s, scaled by the time scale);
// NET_RunFrame does that once per host frame and runs the frames of the
// remote consoles.
void NET_SetTime(double flRealtime);
void NET_RunFrame(double flRealtime);
double NET_GetTime();

// Sockets.
int NET_GetUDPPort(int sock);     // 0 when closed or outside the table
void NET_ListenSocket(int sock, bool bListen);
bool NET_StringToAdr(const char *s, netadr_t *a);
// "a.b.c.d[:port]" or "host[:port]" into an IPv4 socket address (16 bytes).
bool NET_StringToSockaddr(const char *s, struct sockaddr *sadr);
void NET_GetLocalAddress();
const netadr_t &NET_LocalAddress();
bool NET_GetPublicAdr(netadr_t *pAdr);
void NET_Sleep(int msec);
void NET_CloseAllSockets();

// Receiving.
void NET_ProcessSocket(int sock, IConnectionlessPacketHandler *handler);
recvpacket_t *NET_GetPacket(int sock, unsigned char *scratch);
// Everything after the socket read: oversize check, split reassembly,
// decompression and the lag simulation. True when the record now holds a
// whole packet to deliver. The record's data, size and wiresize describe
// the bytes as read.
bool NET_ProcessDatagram(int sock, recvpacket_t *packet);

// The channel list.
void NET_AddNetChannel(INetSocketChannel *chan);
INetSocketChannel *NET_FindNetChannel(int sock, const netadr_t &adr);
void NET_CloseNetChannel(INetSocketChannel *chan, bool bDelete);
// Calls fn(chan, ctx) for every listed channel while holding the channel-list
// lock, first to last or last to first, until fn returns false. The lock is
// recursive and the walk is by index, so fn may close the channel it was
// given.
void NET_ForEachNetChannel(bool (*fn)(INetSocketChannel *chan, void *ctx), void *ctx, bool bLastToFirst = false);
template <typename Fn> void NET_ForEachNetChannel(Fn &&fn, bool bLastToFirst = false) {
  using F = std::remove_reference_t<Fn>;
  NET_ForEachNetChannel([](INetSocketChannel *chan, void *ctx) { return bool((*static_cast<F *>(ctx))(chan)); },
                        const_cast<void *>(static_cast<const void *>(&fn)), bLastToFirst);
}

// Sending. Results: bytes sent, 0 when the socket would block, or the
// length when the packet was dropped, looped back or ignored.
int NET_SendPacket(INetSocketChannel *chan, int sock, const netadr_t &to, const unsigned char *data,
                   int length, bf_write *pVoicePayload = nullptr, bool bUseCompression = false,
                   uint32 unMillisecondsDelay = 0u);
void NET_OutOfBandPrintf(int sock, const netadr_t &adr, const char *format, ...) FMTFUNC(3, 4);
void NET_OutOfBandDelayedPrintf(int sock, const netadr_t &adr, uint32 unMillisecondsDelay,
                                const char *format, ...) FMTFUNC(4, 5);
// Once per host frame: up to "net_splitrate" entries of the in-frame queue.
void NET_SendQueuedPackets();
void NET_ClearQueuedPacketsForChannel(INetSocketChannel *chan);
// Delay of split piece i: ((threshold + 28) * i) / rate * 1000 + 0.5 ms, truncated.
uint32 NET_SplitPieceDelay(int nThreshold, int nPiece, int nRate);

// Compression helpers for fragments and baselines. Decompress takes an LZSS
// container or plain bytes; false when the output is too small.
bool NET_BufferToBufferCompress(char *dest, unsigned int *destLen, const char *source, unsigned int sourceLen);
bool NET_BufferToBufferDecompress(char *dest, unsigned int &destLen, const char *source, unsigned int sourceLen);

// Loopback queues and the lag simulation.
void NET_SendLoopPacket(int sock, int length, const unsigned char *data);
bool NET_GetLoopPacket(recvpacket_t *packet);
void NET_ClearLoopbackBuffers();
float NET_GetFakeLag();

// The queued packet sender thread, unless "-NoQueuedPacketThread".
void NET_InitQueuedPacketSender();
