// The channel's life: creation, set-up, shutdown and deletion, its settings
// and the simple answers of its interfaces.
#include "net_chan.h"

#include "host/host_systems.h"
#include "host/sys.h"
#include "net_local.h"
#include "net_socketmgr.h"

#include "basis1/strtools.h"

#include <algorithm>
#include <cstring>

namespace {

NetDatagramCaptureFn s_pfnCapture = nullptr;

} // namespace

void NET_SetDatagramCaptureHook(NetDatagramCaptureFn fn) { s_pfnCapture = fn; }
NetDatagramCaptureFn NET_GetDatagramCaptureHook() { return s_pfnCapture; }

CNetChan::CNetChan() {
  m_remote_address.Clear();
  m_remote_address.SetType(NA_NULL);
  for (int i = 0; i < MAX_SUBCHANNELS; ++i) {
    m_SubChannels[i].index = i;
    m_SubChannels[i].Free();
  }
  FlowReset();
}

CNetChan::~CNetChan() {
  if (m_pAliveWhileStreaming)
    *m_pAliveWhileStreaming = false;
  // Already shut down (the usual way here) makes this a no-op; a live
  // channel is shut down without deleting itself a second time.
  ShutdownInternal("NetChannel removed.", false);
  DeleteRegisteredMessages();
}

void CNetChan::Setup(int sock, const netadr_t *adr, const char *name, INetChannelHandler *handler) {
  Assert(name && handler);
  m_Socket = sock;
  m_Stream.CloseSocket(); // a TCP stream the channel still held

  if (adr) {
    m_remote_address = *adr;
  } else {
    m_remote_address.Clear();
    m_remote_address.SetType(NA_NULL);
  }

  last_received = float(NET_GetTime());
  connect_time = NET_GetTime();
  Q_strncpy(m_Name, name ? name : "", int(sizeof(m_Name)));
  m_MessageHandler = handler;
  m_DemoRecorder = nullptr;

  SetMaxBufferSize(false, NET_MIN_STREAM_BUFFER);
  SetMaxBufferSize(false, NET_MIN_STREAM_BUFFER, true);
  SetMaxBufferSize(true, NET_MAX_RELIABLE_PAYLOAD);

  m_Timeout = 300.0f;
  m_Rate = 10000;
  m_nOutSequenceNr = 1;
  m_nInSequenceNr = 0;
  m_nOutSequenceNrAck = 0;
  m_nOutReliableState = 0;
  m_nInReliableState = 0;
  m_nChokedPackets = 0;
  m_fClearTime = 0.0;
  m_Stream.SetChallengeNr(0);
  m_Stream.ResetStreaming();
  m_PacketDrop = 0;
  for (ReliableBlock &data : m_ReceiveList)
    data = ReliableBlock();
  for (SubChannel &sub : m_SubChannels)
    sub.Free();

  m_MaxReliablePayloadSize = NET_IsMultiplayer() ? net_maxfragments.GetInt() : NET_MAX_RELIABLE_PAYLOAD;

  FlowReset();
  memset(m_MsgStats, 0, sizeof(m_MsgStats));
  m_MessageHandler->ConnectionStart(this);
}

void CNetChan::Shutdown(const char *reason) { ShutdownInternal(reason, true); }

void CNetChan::ShutdownInternal(const char *reason, bool bAllowDelete) {
  if (m_Socket < 0)
    return;

  Clear();
  if (reason) {
    m_StreamUnreliable.WriteUBitLong(net_Disconnect, NETMSG_TYPE_BITS);
    m_StreamUnreliable.WriteString(reason);
    Transmit();
  }
  m_Stream.CloseSocket();

  m_Socket = -1;
  m_remote_address.Clear();
  m_remote_address.SetType(NA_NULL);

  if (m_MessageHandler) {
    INetChannelHandler *handler = m_MessageHandler;
    m_MessageHandler = nullptr;
    handler->ConnectionClosing(reason);
  }
  // A message handler may be running on one of them: they go with the
  // channel then, after Process returns.
  if (!m_bProcessingMessages)
    DeleteRegisteredMessages();
  m_DemoRecorder = nullptr;

  if (!bAllowDelete) {
    NET_CloseNetChannel(this, false);
    return;
  }
  if (m_bProcessingMessages) {
    NET_CloseNetChannel(this, false);
    m_bShouldDelete = true;
  } else {
    NET_CloseNetChannel(this, true); // deletes this
  }
}

void CNetChan::DeleteRegisteredMessages() {
  for (INetMessage *msg : m_NetMessages)
    delete msg;
  m_NetMessages.clear();
}

bool CNetChan::RegisterMessage(INetMessage *msg) {
  Assert(msg);
  if (FindMessage(msg->GetType()))
    return false;
  m_NetMessages.push_back(msg);
  msg->SetNetChannel(this);
  return true;
}

INetMessage *CNetChan::FindMessage(int type) {
  for (INetMessage *msg : m_NetMessages) {
    if (msg->GetType() == type)
      return msg;
  }
  return nullptr;
}

bool CNetChan::StartStreaming(unsigned int challengeNr) {
  return m_Stream.StartStreaming(m_Socket, m_remote_address, challengeNr);
}

void CNetChan::ResetStreaming() { m_Stream.ResetStreaming(); }

bool CNetChan::ProcessStream() { return m_Stream.ProcessStream(); }

void CNetChan::SetDataRate(float rate) { m_Rate = int(std::clamp(rate, 1000.0f, 30000.0f)); }

void CNetChan::SetTimeout(float seconds, bool bForceExact) {
  m_Timeout = seconds;
  if (bForceExact)
    return;
  if (m_Timeout > 3600.0f)
    m_Timeout = 3600.0f;
  else if (m_Timeout <= 0.0f)
    m_Timeout = -1.0f;
  else if (m_Timeout < NET_TIMING_OUT_SECONDS)
    m_Timeout = NET_TIMING_OUT_SECONDS;
}

bool CNetChan::IsTimedOut() const {
  if (m_Timeout == -1.0f)
    return false;
  return NET_GetTime() > double(last_received) + double(m_Timeout);
}

bool CNetChan::IsTimingOut() const {
  if (m_Timeout == -1.0f)
    return false;
  return NET_GetTime() - double(last_received) > double(NET_TIMING_OUT_SECONDS);
}

bool CNetChan::IsPlayingDemo() const { return HostSystems().DemoIsPlayingBack(); }

float CNetChan::GetTimeConnected() const { return std::max(0.0f, float(NET_GetTime() - connect_time)); }

float CNetChan::GetTimeSinceLastReceived() const {
  return std::max(0.0f, float(NET_GetTime() - double(last_received)));
}

void CNetChan::GetRemoteFramerate(float *pflFrameTime, float *pflFrameTimeStdDeviation) const {
  if (pflFrameTime)
    *pflFrameTime = m_flRemoteFrameTime;
  if (pflFrameTimeStdDeviation)
    *pflFrameTimeStdDeviation = m_flRemoteFrameTimeStdDeviation;
}

void CNetChan::SetRemoteFramerate(float flFrameTime, float flFrameTimeStdDeviation) {
  m_flRemoteFrameTime = flFrameTime;
  m_flRemoteFrameTimeStdDeviation = flFrameTimeStdDeviation;
}

void CNetChan::SetMaxRoutablePayloadSize(int nSplitSize) {
  if (m_nMaxRoutablePayloadSize != nSplitSize) {
    DevMsg("Setting max routable payload size from %d to %d for %s\n", m_nMaxRoutablePayloadSize, nSplitSize,
           GetName());
  }
  m_nMaxRoutablePayloadSize = nSplitSize;
}

void CNetChan::DecrementQueuedPackets() {
  if (m_nQueuedPackets > 0)
    --m_nQueuedPackets;
}

void CNetChan::GetSequenceData(int &nOutSequenceNr, int &nInSequenceNr, int &nOutSequenceNrAck) {
  nOutSequenceNr = m_nOutSequenceNr;
  nInSequenceNr = m_nInSequenceNr;
  nOutSequenceNrAck = m_nOutSequenceNrAck;
}

void CNetChan::SetSequenceData(int nOutSequenceNr, int nInSequenceNr, int nOutSequenceNrAck) {
  m_nOutSequenceNr = nOutSequenceNr;
  m_nInSequenceNr = nInSequenceNr;
  m_nOutSequenceNrAck = nOutSequenceNrAck;
}

bf_write &CNetChan::GetStreamBuffer(int stream) {
  Assert(stream >= 0 && stream <= 2);
  switch (stream) {
  case 0:
    return m_StreamReliable;
  case 1:
    return m_StreamUnreliable;
  default:
    return m_StreamVoice;
  }
}

int CNetChan::GetNumBitsWritten(bool bReliable) {
  return bReliable ? m_StreamReliable.GetNumBitsWritten() : m_StreamUnreliable.GetNumBitsWritten();
}

void CNetChan::SetMaxBufferSize(bool bReliable, int nBytes, bool bVoice) {
  nBytes = std::clamp(nBytes, NET_MIN_STREAM_BUFFER, NET_MAX_RELIABLE_PAYLOAD);
  bf_write *stream;
  std::vector<unsigned char> *buffer;
  const char *pDebugName;
  if (bReliable) {
    stream = &m_StreamReliable;
    buffer = &m_ReliableDataBuffer;
    pDebugName = "netchan_t::reliabledata";
  } else if (bVoice) {
    stream = &m_StreamVoice;
    buffer = &m_VoiceDataBuffer;
    pDebugName = "netchan_t::voicedata";
  } else {
    stream = &m_StreamUnreliable;
    buffer = &m_UnreliableDataBuffer;
    pDebugName = "netchan_t::unreliabledata";
  }
  if (int(buffer->size()) == nBytes)
    return;
  const int nBitsWritten = stream->GetNumBitsWritten();
  if (nBitsWritten > 0 && ((nBitsWritten + 7) >> 3) >= nBytes) {
    ConMsg("CNetChan::SetMaxBufferSize: cant preserve exiting data %i>%i.\n", (nBitsWritten + 7) >> 3, nBytes);
    return;
  }
  std::vector<unsigned char> resized(size_t(RoundUp4(nBytes)), 0);
  if (nBitsWritten > 0)
    memcpy(resized.data(), buffer->data(), size_t((nBitsWritten + 7) >> 3));
  buffer->swap(resized);
  buffer->resize(size_t(nBytes));
  stream->StartWriting(buffer->data(), nBytes, nBitsWritten);
  stream->SetDebugName(pDebugName);
}

void CNetChan::Reset() {
  m_StreamUnreliable.Reset();
  m_StreamReliable.Reset();
  m_fClearTime = 0.0;
  m_nChokedPackets = 0;
  m_nSplitPacketSequence = 1;
}

void CNetChan::UpdateMessageStats(int msggroup, int bits) {
  if (msggroup < 0 || msggroup >= NET_GROUP_TOTAL)
    return;
  m_MsgStats[msggroup] += bits;
  netframe_t *frame = m_DataFlow[FLOW_INCOMING].currentframe;
  if (frame)
    frame->msggroups[msggroup] = uint16_t(frame->msggroups[msggroup] + bits);
}

void CNetChan::RequestFile_OLD(const char *, unsigned int) { Sys_Error("Called RequestFile_OLD"); }

bool CNetChan::SetActiveChannelChecked(INetChannel *pNetChannel) {
  m_pActiveChannel = static_cast<CNetChan *>(pNetChannel);
  return m_pActiveChannel != nullptr;
}

void CNetChan::SetActiveChannel(INetChannel *pNetChannel) { SetActiveChannelChecked(pNetChannel); }

void CNetChan::AttachSplitPlayer(int nSplitPlayerSlot, INetChannel *pChannel) {
  if (pChannel)
    m_SplitPlayers.emplace(nSplitPlayerSlot, static_cast<CNetChan *>(pChannel));
}

void CNetChan::DetachSplitPlayer(int nSplitPlayerSlot) { m_SplitPlayers.erase(nSplitPlayerSlot); }

bool CNetChan::IsRemoteDisconnected() const {
  // The platform socket manager marks its own connections with port 1.
  if (!m_remote_address.IsValid() || m_remote_address.GetPort() != 1)
    return false;
  return !g_pPlexoSocketMgr || g_pPlexoSocketMgr->GetPlatformID(m_remote_address) == 0;
}

INetChannel *NET_CreateNetChannel(int socket, const netadr_t *adr, const char *name, INetChannelHandler *handler,
                                  bool bForceNew) {
  CNetChan *chan = nullptr;
  if (!bForceNew && adr) {
    // Every listed channel of the engine is a CNetChan.
    chan = dynamic_cast<CNetChan *>(NET_FindNetChannel(socket, *adr));
    if (chan)
      chan->Clear();
  }
  if (!chan) {
    chan = new CNetChan();
    NET_AddNetChannel(chan);
  }
  if (socket >= 0 && socket < MAX_SOCKETS)
    NET_ClearLaggedList(socket);
  chan->Setup(socket, adr, name, handler);
  return chan;
}
