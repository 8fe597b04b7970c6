// The network channel: one end of a connection. It turns queued messages
// into sequenced datagrams (header, reliable subchannel block, unreliable
// messages) and received datagrams back into messages for its owner's
// handler, keeps per-direction flow statistics, paces sending by rate, and
// carries reliable data and files in 256-byte fragments over up to eight
// subchannels.
//
// A channel is created by NET_CreateNetChannel and lives in the socket
// layer's channel list until Shutdown. One thread uses a channel at a time.
//
// Datagram layout (bits, least significant first; the header is byte-aligned):
//   32 sequence, 32 acknowledgement, 8 flags,
//   16 checksum (multiplayer only: CRC-32 of bytes 11..end, folded),
//   8 incoming reliable state, [8 choked count when flag 0x10],
//   [subchannel block when flag 0x01], messages (6-bit type + fields),
//   padding: 6-bit zeros up to the minimum size, then one-bits filling the
//   last byte, their number in flag bits 5-7.
#pragma once

#include "net.h"
#include "net_stream.h"

#include "inetchannel.h"
#include "netmessage.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

constexpr int NET_FRAMES_BACKUP = 128; // flow history
constexpr int NET_FRAMES_MASK = NET_FRAMES_BACKUP - 1;
constexpr int MAX_SUBCHANNELS = 8;
constexpr int MAX_STREAMS = 2;
constexpr int FRAG_NORMAL_STREAM = 0;
constexpr int FRAG_FILE_STREAM = 1;
constexpr int FRAGMENT_BITS = 8;
constexpr int FRAGMENT_SIZE = 1 << FRAGMENT_BITS;
constexpr int MAX_FILE_SIZE_BITS = 26;
constexpr int MAX_FILE_SIZE = (1 << MAX_FILE_SIZE_BITS) - 1;
constexpr int MAX_FRAGMENT_START_BITS = 18;
constexpr int MAX_FRAGMENT_COUNT_BITS = 3;
constexpr int MAX_MULTIBLOCK_FRAGMENTS = (1 << MAX_FRAGMENT_COUNT_BITS) - 1;
constexpr int SINGLE_BLOCK_SIZE_BITS = 17;
constexpr int NET_MAX_RELIABLE_PAYLOAD = 96000;
constexpr int NET_MIN_STREAM_BUFFER = 4000;
constexpr int NET_MAX_DATAGRAM_BUFFER = 96016;
constexpr int NET_MAX_FILENAME = 260;
constexpr int NET_CONTROL_TEXT_SIZE = 1024;
constexpr int NET_CHECKSUM_OFFSET = 9;     // after sequence, acknowledgement and flags
// Block buffers are kept in whole 32-bit words.
constexpr int RoundUp4(int n) { return (n + 3) & ~3; }
constexpr float NET_TIMING_OUT_SECONDS = 4.0f;

enum {
  PACKET_FLAG_RELIABLE = 0x01,
  PACKET_FLAG_CHOKED = 0x10,
  PACKET_FLAG_PADDING_SHIFT = 5,
};

// One block of reliable data: queued messages or a file, sent in fragments.
// Outgoing files are read whole when queued (the file system has no seek),
// so every block keeps its bytes in `buffer`.
struct ReliableBlock {
  char filename[NET_MAX_FILENAME] = {}; // empty for message data
  std::vector<unsigned char> buffer;    // bytes, rounded up to a multiple of 4
  int bytes = 0;                        // after compression when compressed
  int bits = 0;                         // message data may end inside a byte
  uint32_t transferID = 0;
  bool compressed = false;
  int uncompressedSize = 0;
  bool asTCP = false; // goes whole over the channel's TCP stream
  bool isDemo = false;
  int numFragments = 0;
  int ackedFragments = 0;   // confirmed by the peer, or received
  int pendingFragments = 0; // in subchannels awaiting acknowledgement

  bool IsFile() const { return filename[0] != 0; }
};

enum SubChannelState {
  SUBCHANNEL_FREE = 0,
  SUBCHANNEL_TOSEND = 1,
  SUBCHANNEL_WAITING = 2,
  SUBCHANNEL_DIRTY = 3, // was waiting when the channel was cleared
};

struct SubChannel {
  int startFragment[MAX_STREAMS] = {-1, -1};
  int numFragments[MAX_STREAMS] = {0, 0};
  int sendSeqNr = -1;
  int state = SUBCHANNEL_FREE;
  int index = 0;

  void Free() {
    state = SUBCHANNEL_FREE;
    sendSeqNr = -1;
    for (int i = 0; i < MAX_STREAMS; ++i) {
      numFragments[i] = 0;
      startFragment[i] = -1;
    }
  }
};

struct netframe_header_t {
  float time = 0.0f;
  int size = 0; // bytes on the wire, IP and UDP headers included
  uint16_t choked = 0;
  uint8_t valid = 0;
  float latency = -1.0f; // -1 until acknowledged
};

struct netframe_t {
  int dropped = 0;
  float avg_latency = 0.0f;
  float m_flInterpolationAmount = 0.0f;
  uint16_t msggroups[NET_GROUP_TOTAL] = {};
};

struct netflow_t {
  float nextcompute = 0.0f;
  float avgbytespersec = 0.0f;
  float avgpacketspersec = 0.0f;
  float avgloss = 0.0f;
  float avgchoke = 0.0f;
  float avglatency = 0.0f;
  float latency = 0.0f;
  int totalpackets = 0;
  int totalbytes = 0;
  int currentindex = 0;
  netframe_header_t frame_headers[NET_FRAMES_BACKUP];
  netframe_t frames[NET_FRAMES_BACKUP];
  netframe_t *currentframe = nullptr;
};

class Color;

class CNetChan final : public INetChannel, public INetSocketChannel, private INetStreamHandler {
public:
  CNetChan();
  ~CNetChan() override;

  void Setup(int sock, const netadr_t *adr, const char *name, INetChannelHandler *handler);

  // INetChannelInfo
  const char *GetName() const override { return m_Name; }
  const char *GetAddress() const override { return m_remote_address.ToString(); }
  float GetTime() const override { return float(NET_GetTime()); }
  float GetTimeConnected() const override;
  int GetBufferSize() const override { return NET_FRAMES_BACKUP; }
  int GetDataRate() const override { return m_Rate; }
  bool IsLoopback() const override { return m_remote_address.IsLoopback(); }
  bool IsTimingOut() const override;
  bool IsPlayingDemo() const override;
  float GetLatency(int flow) const override;
  float GetAvgLatency(int flow) const override;
  float GetAvgLoss(int flow) const override;
  float GetAvgChoke(int flow) const override;
  float GetAvgData(int flow) const override;
  float GetAvgPackets(int flow) const override;
  int GetTotalData(int flow) const override;
  int GetTotalPackets(int flow) const override;
  int GetSequenceNr(int flow) const override;
  bool IsValidPacket(int flow, int frame_number) const override;
  float GetPacketTime(int flow, int frame_number) const override;
  int GetPacketBytes(int flow, int frame_number, int group) const override;
  bool GetStreamProgress(int flow, int *received, int *total) const override;
  float GetTimeSinceLastReceived() const override;
  float GetCommandInterpolationAmount(int flow, int frame_number) const override;
  void GetPacketResponseLatency(int flow, int frame_number, int *pnLatencyMsecs, int *pnChoke) const override;
  void GetRemoteFramerate(float *pflFrameTime, float *pflFrameTimeStdDeviation) const override;
  float GetTimeoutSeconds() const override { return m_Timeout; }

  // INetChannel (and, where the signatures meet, INetSocketChannel)
  void SetDataRate(float rate) override;
  bool RegisterMessage(INetMessage *msg) override;
  bool StartStreaming(unsigned int challengeNr) override;
  void ResetStreaming() override;
  void SetTimeout(float seconds, bool bForceExact = false) override;
  void SetDemoRecorder(IDemoRecorder *recorder) override { m_DemoRecorder = recorder; }
  void SetChallengeNr(unsigned int chnr) override { m_Stream.SetChallengeNr(chnr); }
  void Reset() override;
  void Clear() override;
  void Shutdown(const char *reason) override;
  void ProcessPlayback() override;
  bool ProcessStream() override;
  void ProcessPacket(recvpacket_t *packet, bool bHasHeader) override;
  bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false) override;
  bool SendData(bf_write &msg, bool bReliable = true) override;
  bool SendFile(const char *filename, unsigned int transferID, bool isDemoFile) override;
  void DenyFile(const char *filename, unsigned int transferID, bool isDemoFile) override;
  void RequestFile_OLD(const char *filename, unsigned int transferID) override;
  void SetChoked() override;
  int SendDatagram(bf_write *data) override;
  bool Transmit(bool onlyReliable = false) override;
  const netadr_t &GetRemoteAddress() const override { return m_remote_address; }
  INetChannelHandler *GetMsgHandler() const override { return m_MessageHandler; }
  int GetDropNumber() const override { return m_PacketDrop; }
  int GetSocket() const override { return m_Socket; }
  unsigned int GetChallengeNr() const override { return m_Stream.GetChallengeNr(); }
  void GetSequenceData(int &nOutSequenceNr, int &nInSequenceNr, int &nOutSequenceNrAck) override;
  void SetSequenceData(int nOutSequenceNr, int nInSequenceNr, int nOutSequenceNrAck) override;
  void UpdateMessageStats(int msggroup, int bits) override;
  bool CanPacket() const override;
  bool IsOverflowed() const override { return m_StreamReliable.IsOverflowed(); }
  bool IsTimedOut() const override;
  bool HasPendingReliableData() override;
  void SetFileTransmissionMode(bool bBackgroundMode) override { m_bFileBackgroundTranmission = bBackgroundMode; }
  void SetCompressionMode(bool bUseCompression) override { m_bUseCompression = bUseCompression; }
  unsigned int RequestFile(const char *filename, bool isDemoFile) override;
  void SetMaxBufferSize(bool bReliable, int nBytes, bool bVoice = false) override;
  bool IsNull() const override { return m_remote_address.GetType() == NA_NULL; }
  int GetNumBitsWritten(bool bReliable) override;
  void SetInterpolationAmount(float flInterpolationAmount) override { m_flInterpolationAmount = flInterpolationAmount; }
  void SetRemoteFramerate(float flFrameTime, float flFrameTimeStdDeviation) override;
  void SetMaxRoutablePayloadSize(int nSplitSize) override;
  int GetMaxRoutablePayloadSize() const override { return m_nMaxRoutablePayloadSize; }
  void SetActiveChannel(INetChannel *pNetChannel) override;
  void AttachSplitPlayer(int nSplitPlayerSlot, INetChannel *pChannel) override;
  void DetachSplitPlayer(int nSplitPlayerSlot) override;
  bool IsRemoteDisconnected() const override;

  // INetSocketChannel
  int IncrementSplitPacketSequence() override { return ++m_nSplitPacketSequence; }
  void IncrementQueuedPackets() override { ++m_nQueuedPackets; }
  void DecrementQueuedPackets() override;
  INetChannel *GetNetChannel() override { return this; }
  CNetStream *GetNetStream() override { return &m_Stream; }

  // The split-screen answer: false when the channel is null.
  bool SetActiveChannelChecked(INetChannel *pNetChannel);
  // Stream kinds: 0 reliable, 1 unreliable, 2 voice.
  bf_write &GetStreamBuffer(int stream);

  // Processes the messages of a reader against the active channel's
  // registered messages. False ends the packet; the channel may have been
  // deleted then (only the caller's own locals may be touched).
  bool ProcessMessages(bf_read &buf);

private:
  // Flow statistics (net_chan_flow.cpp).
  void FlowReset();
  void FlowNewPacket(int flow, int seqnr, int acknr, int nChoked, int nDropped, int nSize);
  void FlowUpdate(int flow, int addbytes);
  const netframe_header_t *FrameHeader(int flow, int frame_number) const;
  const netframe_t *Frame(int flow, int frame_number) const;

  // Receiving (net_chan_receive.cpp).
  int ProcessPacketHeader(bf_read &message, int nWireSize); // the flags, or -1 when rejected
  bool ProcessControlMessage(int cmd, bf_read &buf);
  INetMessage *FindMessage(int type);
  // "net_showudp" traces: on unless it is 0 or nSkipLevel (2 skips sent,
  // 3 skips received datagrams); the label and colour of this remote.
  bool ShouldTrace(int nSkipLevel) const;
  void TraceLabel(char *pOut, int nSize, Color *pColor) const;

  // Sending (net_chan_send.cpp).
  void MergeSplitScreenStreams();
  void PadDatagram(bf_write &send, int &flags) const;

  // Reliable data (net_chan_reliable.cpp).
  void QueueReliableBits(bf_write &buf);
  bool CreateFragmentsFromFile(const char *filename, int stream, unsigned int transferID, bool isDemoFile);
  void CompressFragments();
  void UpdateSubChannels();
  bool SendSubChannelData(bf_write &buf);
  // Reads one stream's fragments; the count received goes to nReceived and
  // is added by the caller once the whole subchannel block was read.
  bool ReadSubChannelData(bf_read &buf, int stream, ReliableBlock &fresh, int &nReceived);
  bool CheckReceivingList(int stream);
  bool ApplyReliableAcknowledgement(int reliableState, int sequenceAck);
  void RemoveAcknowledgedBlocks();
  bool HandleReceivedFile(ReliableBlock &data);
  void RemoveHeadDataBlock(int stream);
  bool ReadReliableBlocks(bf_read &buf); // the subchannel block of one datagram

  // The TCP stream (net_chan_stream.cpp).
  void SendHeadBlockViaStream();
  bool StreamDataReceived(const unsigned char *pData, int nBytes) override;
  bool StreamAcknowledged(uint32 nSequence) override;

  // Calls the owner with deletion deferred, as during a message; false when
  // the owner shut the channel down meanwhile (it is deleted then).
  template <class Fn> bool CallHandler(Fn fn) {
    if (!m_MessageHandler)
      return true;
    {
      CProcessingScope processing(*this);
      fn(m_MessageHandler);
    }
    if (!m_bShouldDelete)
      return true;
    delete this;
    return false;
  }

  // Brackets a call into the owner or a message's handler, during which a
  // shutdown only marks the channel for deletion. The caller deletes it
  // after a normal return; when a host error unwinds the call, no caller is
  // left to do so and the scope deletes it.
  class CProcessingScope {
  public:
    explicit CProcessingScope(CNetChan &chan) : m_Chan(chan), m_nUncaught(std::uncaught_exceptions()) {
      m_Chan.m_bProcessingMessages = true;
    }
    ~CProcessingScope() {
      m_Chan.m_bProcessingMessages = false;
      if (m_Chan.m_bShouldDelete && std::uncaught_exceptions() > m_nUncaught)
        delete &m_Chan;
    }
    CProcessingScope(const CProcessingScope &) = delete;
    CProcessingScope &operator=(const CProcessingScope &) = delete;

  private:
    CNetChan &m_Chan;
    int m_nUncaught;
  };

  void ShutdownInternal(const char *reason, bool bAllowDelete);
  void DeleteRegisteredMessages();

  bool m_bProcessingMessages = false;
  bool m_bShouldDelete = false;
  bool m_bStopProcessing = false;

  int m_nOutSequenceNr = 1;
  int m_nInSequenceNr = 0;
  int m_nOutSequenceNrAck = 0;
  int m_nOutReliableState = 0;
  int m_nInReliableState = 0;
  int m_nChokedPackets = 0;

  std::vector<unsigned char> m_ReliableDataBuffer;
  std::vector<unsigned char> m_UnreliableDataBuffer;
  std::vector<unsigned char> m_VoiceDataBuffer;
  // Where each datagram is built; bit writes mask their fields, so it is
  // reused without clearing.
  std::vector<unsigned char> m_DatagramBuffer = std::vector<unsigned char>(NET_MAX_DATAGRAM_BUFFER);
  bf_write m_StreamReliable;
  bf_write m_StreamUnreliable;
  bf_write m_StreamVoice;

  int m_Socket = -1; // -1 once shut down
  int m_MaxReliablePayloadSize = NET_MAX_RELIABLE_PAYLOAD;
  netadr_t m_remote_address;
  float last_received = 0.0f;
  double connect_time = 0.0;
  int m_Rate = 10000;
  double m_fClearTime = 0.0;

  // Reliable data.
  std::vector<std::unique_ptr<ReliableBlock>> m_WaitingList[MAX_STREAMS];
  ReliableBlock m_ReceiveList[MAX_STREAMS];
  SubChannel m_SubChannels[MAX_SUBCHANNELS];
  unsigned int m_FileRequestCounter = 0;
  bool m_bFileBackgroundTranmission = true;
  bool m_bUseCompression = false;

  // Large reliable blocks over TCP beside the datagrams; it also keeps the
  // challenge number that names this channel to the peer's listener.
  CNetStream m_Stream{this};
  // Set while the stream runs a block's messages: the destructor clears
  // it, so the stream learns that the channel went away.
  bool *m_pAliveWhileStreaming = nullptr;

  netflow_t m_DataFlow[MAX_FLOWS];
  int m_MsgStats[NET_GROUP_TOTAL] = {};
  int m_PacketDrop = 0;
  char m_Name[32] = {};
  float m_Timeout = 300.0f;
  INetChannelHandler *m_MessageHandler = nullptr;
  std::vector<INetMessage *> m_NetMessages; // owned
  IDemoRecorder *m_DemoRecorder = nullptr;
  int m_nQueuedPackets = 0;
  float m_flInterpolationAmount = 0.0f;
  float m_flRemoteFrameTime = 0.0f;
  float m_flRemoteFrameTimeStdDeviation = 0.0f;
  int m_nMaxRoutablePayloadSize = MAX_ROUTABLE_PAYLOAD;
  int m_nSplitPacketSequence = 1;
  CNetChan *m_pActiveChannel = this;
  std::map<int, CNetChan *> m_SplitPlayers;
};

// Creates a channel, or clears and reuses the live one of that slot and
// remote address unless bForceNew (or no address) is given; the channel is
// listed and set up.
INetChannel *NET_CreateNetChannel(int socket, const netadr_t *adr, const char *name,
                                  INetChannelHandler *handler, bool bForceNew = false);

// The 16-bit datagram checksum of multiplayer mode: CRC-32 folded as
// (crc ^ crc >> 16) & 0xFFFF.
uint16 NET_DatagramChecksum(const unsigned char *data, int length);

// Test and tooling hook: sees every datagram a channel hands to the socket
// layer, exactly as built (before compression and splitting). Null removes it.
using NetDatagramCaptureFn = void (*)(const CNetChan *chan, const unsigned char *data, int length);
void NET_SetDatagramCaptureHook(NetDatagramCaptureFn fn);
NetDatagramCaptureFn NET_GetDatagramCaptureHook();
