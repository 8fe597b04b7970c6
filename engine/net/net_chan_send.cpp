// Sending: queuing messages and raw bits into the channel's streams, and
// building, padding, checksumming and pacing the datagrams.
#include "net_chan.h"

#include "net_local.h"
#include "net_queuedsender.h"
#include "net_socketmgr.h"

#include "basis1/checksum_crc.h"
#include "basis1/strtools.h"
#include "color.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

constexpr int MIN_DATAGRAM_BYTES = 16;

// Writes a split-screen-user switch: the type only, since the slot field
// takes no bits with one split-screen player.
void WriteSplitScreenUser(bf_write &buf) { buf.WriteUBitLong(net_SplitScreenUser, NETMSG_TYPE_BITS); }

} // namespace

uint16 NET_DatagramChecksum(const unsigned char *data, int length) {
  CRC32_t crc;
  CRC32_Init(&crc);
  CRC32_ProcessBuffer(&crc, data, length);
  crc = CRC32_Final(crc);
  return uint16((crc ^ (crc >> 16)) & 0xFFFF);
}

bool CNetChan::SendNetMsg(INetMessage &msg, bool bForceReliable, bool bVoice) {
  if (IsNull())
    return true;
  bf_write *stream = &m_StreamUnreliable;
  if (bVoice)
    stream = &m_StreamVoice;
  else if (msg.IsReliable() || bForceReliable)
    stream = &m_StreamReliable;
  if (!msg.WriteToBuffer(*stream)) {
    Warning("SendNetMsg: stream[%s] buffer overflow (maxsize = %d)!\n", stream->GetDebugName(),
            (stream->GetMaxNumBits() + 7) / 8);
    return false;
  }
  return true;
}

bool CNetChan::SendData(bf_write &msg, bool bReliable) {
  if (IsNull() || msg.GetNumBitsWritten() <= 0)
    return true;
  if (msg.IsOverflowed() && !bReliable)
    return true;
  bf_write &stream = bReliable ? m_StreamReliable : m_StreamUnreliable;
  if (msg.GetNumBitsWritten() > stream.GetNumBitsLeft()) {
    if (bReliable)
      ConMsg("ERROR! SendData reliabe data too big (%i)", msg.GetNumBytesWritten());
    return false;
  }
  return stream.WriteBits(msg.GetBasePointer(), msg.GetNumBitsWritten());
}

bool CNetChan::Transmit(bool onlyReliable) {
  if (onlyReliable)
    m_StreamUnreliable.Reset();
  return SendDatagram(nullptr) != 0;
}

void CNetChan::SetChoked() {
  m_nOutSequenceNr++;
  m_nChokedPackets++;
}

bool CNetChan::CanPacket() const {
  if (m_remote_address.IsLoopback() && net_chokeloop.GetInt() == 0)
    return true;
  if (g_pQueuedPacketSender && g_pQueuedPacketSender->HasQueuedPackets(this))
    return false;
  if (m_nQueuedPackets > 0)
    return false;
  return m_fClearTime < NET_GetTime();
}

void CNetChan::MergeSplitScreenStreams() {
  for (int stream = 0; stream < 3; ++stream) {
    bf_write &target = GetStreamBuffer(stream);
    int lastSlot = 0;
    for (auto &[slot, child] : m_SplitPlayers) {
      bf_write &source = child->GetStreamBuffer(stream);
      if (source.GetNumBitsWritten() <= 0)
        continue;
      if (slot != lastSlot) {
        WriteSplitScreenUser(target);
        lastSlot = slot;
      }
      target.WriteBits(source.GetBasePointer(), source.GetNumBitsWritten());
      source.Reset();
    }
    if (lastSlot != 0)
      WriteSplitScreenUser(target);
  }
}

// Fills the datagram to its minimum size with no-op types, then the last
// byte with one-bits whose count goes into flag bits 5-7. A fill of 6 or 7
// bits would read as a message type, so such a tail gets one more no-op.
void CNetChan::PadDatagram(bf_write &send, int &flags) const {
  const int nMinBytes = m_Socket == NS_SERVER ? net_minroutable.GetInt() : MIN_DATAGRAM_BYTES;
  while (send.GetNumBytesWritten() < nMinBytes && !send.IsOverflowed())
    send.WriteUBitLong(net_NOP, NETMSG_TYPE_BITS);
  int nRemainder = send.GetNumBitsWritten() % 8;
  if (nRemainder == 1 || nRemainder == 2)
    send.WriteUBitLong(net_NOP, NETMSG_TYPE_BITS);
  nRemainder = send.GetNumBitsWritten() % 8;
  const int nPadBits = nRemainder ? 8 - nRemainder : 0;
  if (nPadBits > 0)
    send.WriteUBitLong((1u << nPadBits) - 1u, nPadBits);
  flags |= nPadBits << PACKET_FLAG_PADDING_SHIFT;
}

int CNetChan::SendDatagram(bf_write *datagram) {
  if (m_Socket == NS_CLIENT && net_maxroutable.GetInt() != GetMaxRoutablePayloadSize())
    SetMaxRoutablePayloadSize(net_maxroutable.GetInt());

  if (IsNull()) {
    m_fClearTime = 0.0;
    m_nChokedPackets = 0;
    m_StreamReliable.Reset();
    m_StreamUnreliable.Reset();
    return m_nOutSequenceNr++;
  }

  if (!m_SplitPlayers.empty())
    MergeSplitScreenStreams();

  if (m_StreamReliable.IsOverflowed()) {
    ConMsg("%s:send reliable stream overflow\n", m_remote_address.ToString());
    return 0;
  }
  if (m_StreamReliable.GetNumBitsWritten() > 0) {
    QueueReliableBits(m_StreamReliable);
    m_StreamReliable.Reset();
  }

  std::vector<unsigned char> &sendBuffer = m_DatagramBuffer;
  bf_write send("CNetChan_TransmitBits->send", sendBuffer.data(), NET_MAX_DATAGRAM_BUFFER);
  int flags = 0;
  const bool bChecksum = NET_IsMultiplayer();

  send.WriteLong(m_nOutSequenceNr);
  send.WriteLong(m_nInSequenceNr);
  bf_write flagsPos = send; // the flags byte goes here once known
  send.WriteByte(0);
  if (bChecksum)
    send.WriteUBitLong(0, 16);
  const int nCheckSumStart = send.GetNumBytesWritten();
  send.WriteByte(m_nInReliableState);
  if (m_nChokedPackets > 0) {
    flags |= PACKET_FLAG_CHOKED;
    send.WriteByte(m_nChokedPackets & 0xFF);
  }

  if (SendSubChannelData(send))
    flags |= PACKET_FLAG_RELIABLE;

  if (datagram) {
    if (datagram->GetNumBitsWritten() < send.GetNumBitsLeft())
      send.WriteBits(datagram->GetBasePointer(), datagram->GetNumBitsWritten());
    else
      DevMsg("CNetChan::SendDatagram:  data would overfow, ignoring\n");
  }
  if (m_StreamUnreliable.GetNumBitsWritten() < send.GetNumBitsLeft())
    send.WriteBits(m_StreamUnreliable.GetBasePointer(), m_StreamUnreliable.GetNumBitsWritten());
  else
    DevMsg("CNetChan::SendDatagram:  Unreliable would overfow, ignoring\n");
  m_StreamUnreliable.Reset();
  if (m_StreamVoice.GetNumBitsWritten() > 0 && m_StreamVoice.GetNumBitsWritten() < send.GetNumBitsLeft())
    send.WriteBits(m_StreamVoice.GetBasePointer(), m_StreamVoice.GetNumBitsWritten());

  PadDatagram(send, flags);
  Assert(!send.IsOverflowed());

  const int nLength = send.GetNumBytesWritten();
  const bool bCompress = net_compresspackets.GetBool() && nLength >= net_compresspackets_minsize.GetInt();

  flagsPos.WriteByte(flags);
  if (bChecksum) {
    const uint16 checksum =
        NET_DatagramChecksum(sendBuffer.data() + nCheckSumStart, nLength - nCheckSumStart);
    sendBuffer[NET_CHECKSUM_OFFSET] = uint8(checksum & 0xFF);
    sendBuffer[NET_CHECKSUM_OFFSET + 1] = uint8(checksum >> 8);
  }

  if (NetDatagramCaptureFn capture = NET_GetDatagramCaptureHook())
    capture(this, sendBuffer.data(), nLength);
  const int nBytesSent =
      NET_SendPacket(this, m_Socket, m_remote_address, sendBuffer.data(), nLength, nullptr, bCompress, 0);
  m_StreamVoice.Reset();

  if (ShouldTrace(2)) {
    char label[128];
    Color color;
    TraceLabel(label, int(sizeof(label)), &color);
    char note[64] = "";
    if (nBytesSent > 0 && nBytesSent < nLength) {
      Q_snprintf(note, int(sizeof(note)), " compression=%5u [%5.2f %%]", unsigned(nBytesSent),
                 100.0 * double(nBytesSent) / double(nLength));
    }
    ConColorMsg(color, "UDP -> %s: sz=%5i seq=%5i ack=%5i rel=%1i tm=%8.3f%s\n", label, nLength,
                m_nOutSequenceNr & 63, m_nInSequenceNr & 63, (flags & PACKET_FLAG_RELIABLE) ? 1 : 0, NET_GetTime(),
                note);
  }

  const int nWireBytes = nBytesSent + UDP_HEADER_SIZE;
  FlowNewPacket(FLOW_OUTGOING, m_nOutSequenceNr, m_nInSequenceNr, m_nChokedPackets, 0, nWireBytes);
  FlowUpdate(FLOW_OUTGOING, nWireBytes);

  if (m_fClearTime < NET_GetTime())
    m_fClearTime = NET_GetTime();
  m_fClearTime += double(nWireBytes) / double(m_Rate);
  if (net_maxcleartime.GetFloat() > 0.0f)
    m_fClearTime = std::min(m_fClearTime, NET_GetTime() + double(net_maxcleartime.GetFloat()));

  m_nChokedPackets = 0;
  return m_nOutSequenceNr++;
}
