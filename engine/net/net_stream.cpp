// A channel's reliable stream over TCP: the receiving state machine and
// the sending of blocks and acknowledgements (format in net_stream.h).
#include "net_stream.h"

#include "net_local.h"

#include <cstring>

namespace {

constexpr int DATA_HEADER_BYTES = 6;  // after the command byte: length, sequence
constexpr int ACKN_HEADER_BYTES = 4;  // after the command byte: sequence
constexpr int MAX_UNSENT = 2 * NET_MAX_MESSAGE; // a peer that stops reading fails the stream
constexpr int MAX_COMMANDS_PER_CALL = 64;       // a flooding peer cannot hold the frame

} // namespace

CNetStream::CNetStream(INetStreamHandler *pHandler) : m_pHandler(pHandler) { Assert(pHandler); }

CNetStream::~CNetStream() { CloseSocket(); }

void CNetStream::ResetStreaming() {
  m_nCommand = STREAM_CMD_NONE;
  m_nSequence = 0;
  m_nLength = 0;
  m_bHaveLength = false;
  m_nBytesReceived = 0;
  m_nHeaderBytes = 0;
}

void CNetStream::CloseSocket() {
  if (m_hSocket) {
    // The connecting side's socket is also its slot's TCP handle.
    const bool bSlotHandle =
        m_nSlot >= 0 && m_nSlot < g_Net.sockets.Count() && g_Net.sockets[m_nSlot].hTCP == m_hSocket;
    NET_CloseSocket(m_hSocket, bSlotHandle ? m_nSlot : -1);
  }
  m_hSocket = 0;
  m_bActive = false;
  m_bBroken = false;
  m_Unsent.Purge();
}

bool CNetStream::StartStreaming(int sock, const netadr_t &remote, uint32 challengeNr) {
  ResetStreaming();
  m_nChallengeNr = challengeNr;
  m_nSlot = sock;
  m_Remote = remote;
  CloseSocket();
  if (!NET_IsMultiplayer())
    return true; // loopback traffic never streams
  m_hSocket = NET_ConnectSocket(sock, remote);
  m_Data.SetCount(NET_STREAM_MAX_DATA);
  return m_hSocket != 0;
}

void CNetStream::Attach(int sock, int hSocket, const netadr_t &remote) {
  CloseSocket();
  m_nSlot = sock;
  m_Remote = remote;
  m_hSocket = hSocket;
  m_bActive = true;
  ResetStreaming();
}

bool CNetStream::ProcessStream() {
  if (!m_hSocket)
    return true;
  if (m_bBroken || !FlushUnsent())
    return false;
  for (int i = 0; i < MAX_COMMANDS_PER_CALL; ++i) {
    switch (ProcessOneCommand()) {
    case STEP_WAIT:
    case STEP_GONE:
      return true;
    case STEP_FAIL:
      return false;
    case STEP_NEXT:
      break;
    }
  }
  return true;
}

CNetStream::Step CNetStream::ReadHeader(int want) {
  Assert(want <= int(sizeof(m_Header)) && m_nHeaderBytes < want);
  const int n = NET_ReceiveStream(m_hSocket, m_Header + m_nHeaderBytes, want - m_nHeaderBytes, 0);
  if (n < 0)
    return STEP_FAIL;
  m_nHeaderBytes += n;
  return m_nHeaderBytes == want ? STEP_NEXT : STEP_WAIT;
}

CNetStream::Step CNetStream::ProcessOneCommand() {
  if (m_nCommand == STREAM_CMD_NONE) {
    unsigned char cmd = 0;
    const int n = NET_ReceiveStream(m_hSocket, &cmd, 1, 0);
    if (n < 0)
      return STEP_FAIL;
    if (n == 0)
      return STEP_WAIT;
    ResetStreaming();
    m_nCommand = cmd;
  }

  switch (m_nCommand) {
  case STREAM_CMD_AUTH:
    m_bActive = true;
    ResetStreaming();
    return SendStreamAck(int(m_nChallengeNr)) ? STEP_NEXT : STEP_FAIL;

  case STREAM_CMD_DATA:
    if (!m_bHaveLength) {
      const Step step = ReadHeader(DATA_HEADER_BYTES);
      if (step != STEP_NEXT)
        return step;
      m_nLength = int(m_Header[0]) | int(m_Header[1]) << 8;
      m_nSequence = int(NET_StreamReadU32(m_Header + 2));
      m_bHaveLength = true;
      if (m_nLength > NET_STREAM_MAX_DATA) {
        Msg("ERROR! Stream indata too big (%i)", m_nLength);
        return STEP_FAIL;
      }
    }
    return ReadData();

  case STREAM_CMD_FILE:
    return STEP_FAIL; // no file is ever sent this way

  case STREAM_CMD_ACKN: {
    const Step step = ReadHeader(ACKN_HEADER_BYTES);
    if (step != STEP_NEXT)
      return step;
    const uint32 sequence = NET_StreamReadU32(m_Header);
    if (m_pHandler->StreamAcknowledged(sequence)) {
      if (net_showtcp.GetInt())
        Msg("TCP <- %s: ACKN seq=%i\n", m_Remote.ToString(), int(sequence));
    } else {
      Msg("TCP <- %s: invalid ACKN streamlen %d seqnr %i\n", m_Remote.ToString(), m_nLength, int(sequence));
    }
    ResetStreaming();
    return STEP_NEXT;
  }

  default:
    // Nothing after an unknown byte can be framed again.
    DevMsg("TCP <- %s: unknown stream command %i.\n", m_Remote.ToString(), m_nCommand);
    return STEP_FAIL;
  }
}

CNetStream::Step CNetStream::ReadData() {
  Assert(m_nLength >= 0 && m_nLength <= NET_STREAM_MAX_DATA);
  // The listening side never ran StartStreaming, so room is made here.
  if (m_Data.Count() < m_nLength)
    m_Data.SetCount(NET_STREAM_MAX_DATA);
  const int missing = m_nLength - m_nBytesReceived;
  if (missing > 0) {
    const int n = NET_ReceiveStream(m_hSocket, m_Data.Base() + m_nBytesReceived, missing, 0);
    if (n < 0)
      return STEP_FAIL;
    if (n > missing) {
      Msg("ERROR! Stream indata oversize.");
      return STEP_FAIL;
    }
    m_nBytesReceived += n;
    if (m_nBytesReceived < m_nLength)
      return STEP_WAIT;
  }

  const int sequence = m_nSequence;
  const int length = m_nLength;
  ResetStreaming();
  // The channel may shut down, and so destroy this stream, while it runs the
  // block's messages.
  if (!m_pHandler->StreamDataReceived(m_Data.Base(), length))
    return STEP_GONE;
  return SendStreamAck(sequence) ? STEP_NEXT : STEP_FAIL;
}

bool CNetStream::SendReliableViaStream(const unsigned char *pData, int nBytes, int nSequence) {
  if (!m_hSocket || nBytes < 0 || nBytes > NET_STREAM_MAX_BLOCK)
    return false;
  alignas(4) unsigned char header[8]; // the bit writer works in whole words
  bf_write buf("outDataHeader", header, sizeof(header));
  buf.WriteByte(STREAM_CMD_DATA);
  buf.WriteWord(nBytes);
  buf.WriteLong(nSequence);
  Assert(!buf.IsOverflowed() && buf.GetNumBytesWritten() == 1 + DATA_HEADER_BYTES);
  if (net_showtcp.GetInt())
    Msg("TCP -> %s: sz=%i seq=%i\n", m_Remote.ToString(), nBytes, nSequence);
  return SendBytes(header, buf.GetNumBytesWritten()) && SendBytes(pData, nBytes);
}

bool CNetStream::SendStreamAck(int nSequence) {
  if (!m_hSocket)
    return false;
  alignas(4) unsigned char msg[8];
  bf_write buf("outAcknHeader", msg, sizeof(msg));
  buf.WriteByte(STREAM_CMD_ACKN);
  buf.WriteLong(nSequence);
  Assert(!buf.IsOverflowed() && buf.GetNumBytesWritten() == 1 + ACKN_HEADER_BYTES);
  if (net_showtcp.GetInt())
    Msg("TCP -> %s: ACKN seq=%i\n", m_Remote.ToString(), nSequence);
  return SendBytes(msg, buf.GetNumBytesWritten());
}

// What the socket does not take now goes out first next time, so a partly
// sent block never interleaves with another command.
bool CNetStream::SendBytes(const unsigned char *pData, int nBytes) {
  if (nBytes <= 0)
    return true;
  if (m_bBroken)
    return false;
  int sent = 0;
  if (m_Unsent.Count() == 0) {
    sent = NET_SendStream(m_hSocket, pData, nBytes, 0);
    if (sent < 0) {
      m_bBroken = true;
      return false;
    }
  }
  const int rest = nBytes - sent;
  if (rest > 0) {
    if (m_Unsent.Count() > MAX_UNSENT - rest) {
      DevMsg("TCP -> %s: peer is not reading.\n", m_Remote.ToString());
      m_bBroken = true;
      return false;
    }
    m_Unsent.AddMultipleToTail(rest, pData + sent);
  }
  return FlushUnsent();
}

bool CNetStream::FlushUnsent() {
  if (m_Unsent.Count() == 0)
    return true;
  const int sent = NET_SendStream(m_hSocket, m_Unsent.Base(), m_Unsent.Count(), 0);
  if (sent < 0) {
    m_bBroken = true;
    return false;
  }
  if (sent > 0)
    m_Unsent.RemoveMultiple(0, sent);
  return true;
}
