// A network channel: one end of a connection, turning queued messages into
// sequenced datagrams and back. The server keeps one per client, the client
// state one to its server. INetChannelHandler is the owner's side: the
// channel reports connection events and file transfers through it.
#pragma once

#include "basis0/platform.h"
#include "inetchannelinfo.h"

class bf_write;
class INetMessage;
class IDemoRecorder;
struct netadr_t;
struct recvpacket_t;

class INetChannel;

class INetChannelHandler {
public:
  virtual ~INetChannelHandler() = default;
  virtual void ConnectionStart(INetChannel *chan) = 0; // at the end of Setup
  virtual void ConnectionClosing(const char *reason) = 0; // peer disconnected, or Shutdown
  virtual void ConnectionCrashed(const char *reason) = 0; // the channel must be dropped
  virtual void PacketStart(int incoming_sequence, int outgoing_acknowledged) = 0;
  virtual void PacketEnd() = 0;
  virtual void FileRequested(const char *fileName, unsigned int transferID, bool isDemoFile) = 0;
  virtual void FileReceived(const char *fileName, unsigned int transferID, bool isDemoFile) = 0;
  virtual void FileDenied(const char *fileName, unsigned int transferID, bool isDemoFile) = 0;
  virtual void FileSent(const char *fileName, unsigned int transferID, bool isDemoFile) = 0;
};

class INetChannel : public INetChannelInfo {
public:
  virtual ~INetChannel() = default;

  virtual void SetDataRate(float rate) = 0; // clamped to 1000..30000
  // The channel takes ownership; false when the type is registered already.
  virtual bool RegisterMessage(INetMessage *msg) = 0;
  virtual bool StartStreaming(unsigned int challengeNr) = 0;
  virtual void ResetStreaming() = 0;
  virtual void SetTimeout(float seconds, bool bForceExact = false) = 0;
  virtual void SetDemoRecorder(IDemoRecorder *recorder) = 0;
  virtual void SetChallengeNr(unsigned int chnr) = 0;

  virtual void Reset() = 0;
  virtual void Clear() = 0;
  virtual void Shutdown(const char *reason) = 0;

  virtual void ProcessPlayback() = 0;
  virtual bool ProcessStream() = 0;
  virtual void ProcessPacket(recvpacket_t *packet, bool bHasHeader) = 0;

  virtual bool SendNetMsg(INetMessage &msg, bool bForceReliable = false, bool bVoice = false) = 0;
  virtual bool SendData(bf_write &msg, bool bReliable = true) = 0;
  virtual bool SendFile(const char *filename, unsigned int transferID, bool isDemoFile) = 0;
  virtual void DenyFile(const char *filename, unsigned int transferID, bool isDemoFile) = 0;
  virtual void RequestFile_OLD(const char *filename, unsigned int transferID) = 0; // fatal
  virtual void SetChoked() = 0;
  // The sequence number used.
  virtual int SendDatagram(bf_write *data) = 0;
  virtual bool Transmit(bool onlyReliable = false) = 0;

  virtual const netadr_t &GetRemoteAddress() const = 0;
  virtual INetChannelHandler *GetMsgHandler() const = 0;
  virtual int GetDropNumber() const = 0;
  virtual int GetSocket() const = 0;
  virtual unsigned int GetChallengeNr() const = 0;
  virtual void GetSequenceData(int &nOutSequenceNr, int &nInSequenceNr,
                               int &nOutSequenceNrAck) = 0;
  virtual void SetSequenceData(int nOutSequenceNr, int nInSequenceNr, int nOutSequenceNrAck) = 0;

  virtual void UpdateMessageStats(int msggroup, int bits) = 0;
  virtual bool CanPacket() const = 0;
  virtual bool IsOverflowed() const = 0;
  virtual bool IsTimedOut() const = 0;
  virtual bool HasPendingReliableData() = 0;

  virtual void SetFileTransmissionMode(bool bBackgroundMode) = 0;
  virtual void SetCompressionMode(bool bUseCompression) = 0;
  // The new transfer ID.
  virtual unsigned int RequestFile(const char *filename, bool isDemoFile) = 0;
  virtual void SetMaxBufferSize(bool bReliable, int nBytes, bool bVoice = false) = 0;

  virtual bool IsNull() const = 0; // the remote address has no type
  virtual int GetNumBitsWritten(bool bReliable) = 0;
  virtual void SetInterpolationAmount(float flInterpolationAmount) = 0;
  virtual void SetRemoteFramerate(float flFrameTime, float flFrameTimeStdDeviation) = 0;

  virtual void SetMaxRoutablePayloadSize(int nSplitSize) = 0;
  virtual int GetMaxRoutablePayloadSize() const = 0;

  // Split screen: the channel whose messages receive the next messages, and
  // the child channels of the extra players.
  virtual void SetActiveChannel(INetChannel *pNetChannel) = 0;
  virtual void AttachSplitPlayer(int nSplitPlayerSlot, INetChannel *pChannel) = 0;
  virtual void DetachSplitPlayer(int nSplitPlayerSlot) = 0;

  virtual bool IsRemoteDisconnected() const = 0;
};
