// A channel's reliable stream over TCP ("-usetcp", multiplayer only).
// Wiring: the channel owns one CNetStream (handler = itself) and forwards StartStreaming(chnr) to
// StartStreaming(slot, remote, chnr), ResetStreaming and ProcessStream to the same names, SetChallengeNr to
// SetChallengeNr, Setup/Shutdown to CloseSocket; GetNetStream() returns it; the subchannel writer hands a
// head block of stream 0 flagged for TCP (IsActive() at queue time) to SendReliableViaStream.
//
// Wire format (multi-byte numbers little-endian); every command starts with one byte:
//   1 authenticate  listener -> connecting side, once after accept
//   2 data          uint16 length, uint32 sequence, then length bytes of messages
//   3 file          never sent; a receiver fails the stream
//   4 acknowledge   uint32 sequence; the connecting side's first one carries the challenge number
//
// Main thread only, like the channel that owns it.
#pragma once

#include "net.h"

#include "basis1/utlvector.h"

constexpr int NET_STREAM_MAX_BLOCK = 65535;           // what the 16-bit length field holds
constexpr int NET_STREAM_MAX_DATA = NET_MAX_PAYLOAD;   // largest data block a receiver takes
constexpr double NET_STREAM_PENDING_TIMEOUT = 4.0;    // seconds an accepted socket may take to authenticate
constexpr int NET_STREAM_LISTEN_BACKLOG = 8;

enum {
  STREAM_CMD_NONE = 0,
  STREAM_CMD_AUTH = 1,
  STREAM_CMD_DATA = 2,
  STREAM_CMD_FILE = 3,
  STREAM_CMD_ACKN = 4,
};

// A little-endian 32-bit field of a command.
inline uint32 NET_StreamReadU32(const unsigned char *p) {
  return uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24;
}

// What the stream needs of its channel.
class INetStreamHandler {
public:
  // A whole data block arrived: run the channel's message loop over it.
  // False when that shut the channel down or deleted it; the stream is then
  // not touched again.
  virtual bool StreamDataReceived(const unsigned char *pData, int nBytes) = 0;
  // The peer acknowledged a block: true when the head of reliable stream 0
  // carried this transfer ID and has been removed.
  virtual bool StreamAcknowledged(uint32 nSequence) = 0;

protected:
  ~INetStreamHandler() = default;
};

class CNetStream {
public:
  explicit CNetStream(INetStreamHandler *pHandler);
  ~CNetStream();
  CNetStream(const CNetStream &) = delete;
  CNetStream &operator=(const CNetStream &) = delete;

  // Connecting side: resets, stores the challenge and connects to the
  // remote's TCP listener. Single-player: forgets any socket and succeeds.
  bool StartStreaming(int sock, const netadr_t &remote, uint32 challengeNr);
  // Forgets the command being received (not the socket or the active flag).
  void ResetStreaming();
  // Reads what the socket has and acts on it; false when the stream failed
  // (the receive pump then drops the connection). True without a socket.
  bool ProcessStream();

  // Listening side: takes an accepted, authenticated socket.
  void Attach(int sock, int hSocket, const netadr_t &remote);
  void CloseSocket();

  // Sends a reliable block whole: the 7-byte data header, then the bytes.
  // The block stays queued by the channel until StreamAcknowledged. A send
  // that fails breaks the stream: ProcessStream fails from then on.
  bool SendReliableViaStream(const unsigned char *pData, int nBytes, int nSequence);
  bool SendStreamAck(int nSequence);

  void SetChallengeNr(uint32 challengeNr) { m_nChallengeNr = challengeNr; }
  uint32 GetChallengeNr() const { return m_nChallengeNr; }
  int GetSocket() const { return m_hSocket; }
  bool IsActive() const { return m_bActive; }

private:
  enum Step { STEP_WAIT, STEP_NEXT, STEP_FAIL, STEP_GONE };
  Step ProcessOneCommand();
  // Reads until `want` header bytes are in; STEP_NEXT once they are.
  Step ReadHeader(int want);
  Step ReadData();
  bool SendBytes(const unsigned char *pData, int nBytes);
  bool FlushUnsent();

  INetStreamHandler *m_pHandler;
  int m_nSlot = -1;
  netadr_t m_Remote;
  int m_hSocket = 0; // 0: none
  bool m_bActive = false;
  bool m_bBroken = false; // a send failed; the peer can no longer frame what follows
  uint32 m_nChallengeNr = 0;

  int m_nCommand = STREAM_CMD_NONE;
  int m_nSequence = 0;
  int m_nLength = 0;
  bool m_bHaveLength = false;
  int m_nBytesReceived = 0;
  unsigned char m_Header[6] = {};
  int m_nHeaderBytes = 0;
  CUtlVector<unsigned char> m_Data;
  // Bytes the socket did not take yet, sent before anything else.
  CUtlVector<unsigned char> m_Unsent;
};

// The socket side, beside the datagram layer (net.h). Handles are 0 when
// there is none.
int NET_ConnectSocket(int sock, const netadr_t &addr);
// Bytes sent, 0 when the socket would block, -1 on an error.
int NET_SendStream(int hSocket, const unsigned char *pData, int nBytes, int flags);
// Bytes read, 0 when nothing is there yet (or not yet connected), -1 on an
// error or when the peer closed the connection.
int NET_ReceiveStream(int hSocket, unsigned char *pBuffer, int nBytes, int flags);

// Listening side, each host frame in multiplayer with TCP on.
void NET_ProcessListen(int sock);
void NET_ProcessPending();
void NET_ClosePendingStreams();
int NET_PendingStreamCount();
// For every channel of the slot, last to first: a failing stream reports
// "TCP connection failed." to the channel's handler as a crash.
void NET_ProcessStreams(int sock);
