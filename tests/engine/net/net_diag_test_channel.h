// A network channel for the diagnostics and stream tests: both channel
// interfaces with fixed statistics per flow, an optional TCP stream, and a
// handler that keeps the crash reasons it is told.
#pragma once

#include "net_test_driver.h"

#include "inetchannel.h"
#include "net/net_stream.h"

#include <string>
#include <vector>

class RecordingChannelHandler final : public INetChannelHandler {
public:
  void ConnectionStart(INetChannel *) override {}
  void ConnectionClosing(const char *) override {}
  void ConnectionCrashed(const char *reason) override { m_Crashes.emplace_back(reason); }
  void PacketStart(int, int) override {}
  void PacketEnd() override {}
  void FileRequested(const char *, unsigned int, bool) override {}
  void FileReceived(const char *, unsigned int, bool) override {}
  void FileDenied(const char *, unsigned int, bool) override {}
  void FileSent(const char *, unsigned int, bool) override {}
  std::vector<std::string> m_Crashes;
};

// Keeps the blocks that arrive; acknowledges the one head block it holds.
class RecordingStreamHandler final : public INetStreamHandler {
public:
  bool StreamDataReceived(const unsigned char *pData, int nBytes) override {
    m_Blocks.emplace_back(pData, pData + nBytes);
    return true;
  }
  bool StreamAcknowledged(uint32 nSequence) override {
    if (!m_bHasHead || nSequence != m_nHead)
      return false;
    m_bHasHead = false;
    m_Acked.push_back(nSequence);
    return true;
  }
  void SetHead(uint32 nSequence) {
    m_bHasHead = true;
    m_nHead = nSequence;
  }
  std::vector<Bytes> m_Blocks;
  std::vector<uint32> m_Acked;
  bool m_bHasHead = false;
  uint32 m_nHead = 0;
};

struct FlowStats_t {
  float latency = 0, loss = 0, choke = 0, data = 0, packets = 0;
  int total = 0;
};

class FakeNetChannel : public INetSocketChannel, public INetChannel {
public:
  FakeNetChannel(int sock, const netadr_t &remote, const char *pName = "test")
      : m_nSocket(sock), m_Remote(remote), m_Name(pName), m_Stream(&m_StreamHandler) {
    m_Address = remote.ToString();
  }

  // Both interfaces.
  int GetSocket() const override { return m_nSocket; }
  const netadr_t &GetRemoteAddress() const override { return m_Remote; }
  void ProcessPacket(recvpacket_t *, bool) override {}
  int GetDataRate() const override { return 10000; }
  int GetMaxRoutablePayloadSize() const override { return MAX_ROUTABLE_PAYLOAD; }

  // The socket layer's view.
  int IncrementSplitPacketSequence() override { return 1; }
  void IncrementQueuedPackets() override {}
  void DecrementQueuedPackets() override {}
  INetChannel *GetNetChannel() override { return this; }
  CNetStream *GetNetStream() override { return &m_Stream; }

  // INetChannelInfo.
  const char *GetName() const override { return m_Name.c_str(); }
  const char *GetAddress() const override { return m_Address.c_str(); }
  float GetTime() const override { return float(NET_GetTime()); }
  float GetTimeConnected() const override { return m_flConnected; }
  int GetBufferSize() const override { return 128; }
  bool IsLoopback() const override { return false; }
  bool IsTimingOut() const override { return false; }
  bool IsPlayingDemo() const override { return false; }
  float GetLatency(int flow) const override { return m_Flow[flow].latency; }
  float GetAvgLatency(int flow) const override { return m_Flow[flow].latency; }
  float GetAvgLoss(int flow) const override { return m_Flow[flow].loss; }
  float GetAvgChoke(int flow) const override { return m_Flow[flow].choke; }
  float GetAvgData(int flow) const override { return m_Flow[flow].data; }
  float GetAvgPackets(int flow) const override { return m_Flow[flow].packets; }
  int GetTotalData(int flow) const override { return m_Flow[flow].total; }
  int GetTotalPackets(int) const override { return 0; }
  int GetSequenceNr(int) const override { return 0; }
  bool IsValidPacket(int, int) const override { return false; }
  float GetPacketTime(int, int) const override { return 0; }
  int GetPacketBytes(int, int, int) const override { return 0; }
  bool GetStreamProgress(int, int *, int *) const override { return false; }
  float GetTimeSinceLastReceived() const override { return 0; }
  float GetCommandInterpolationAmount(int, int) const override { return 0; }
  void GetPacketResponseLatency(int, int, int *, int *) const override {}
  void GetRemoteFramerate(float *, float *) const override {}
  float GetTimeoutSeconds() const override { return 0; }

  // INetChannel: the stream is real, the rest is inert.
  void SetDataRate(float) override {}
  bool RegisterMessage(INetMessage *) override { return false; }
  bool StartStreaming(unsigned int challengeNr) override {
    return m_Stream.StartStreaming(m_nSocket, m_Remote, challengeNr);
  }
  void ResetStreaming() override { m_Stream.ResetStreaming(); }
  void SetTimeout(float, bool) override {}
  void SetDemoRecorder(IDemoRecorder *) override {}
  void SetChallengeNr(unsigned int chnr) override { m_Stream.SetChallengeNr(chnr); }
  void Reset() override {}
  void Clear() override {}
  void Shutdown(const char *) override {}
  void ProcessPlayback() override {}
  bool ProcessStream() override { return m_Stream.ProcessStream(); }
  bool SendNetMsg(INetMessage &, bool, bool) override { return false; }
  bool SendData(bf_write &, bool) override { return false; }
  bool SendFile(const char *, unsigned int, bool) override { return false; }
  void DenyFile(const char *, unsigned int, bool) override {}
  void RequestFile_OLD(const char *, unsigned int) override {}
  void SetChoked() override {}
  int SendDatagram(bf_write *) override { return 0; }
  bool Transmit(bool) override { return false; }
  INetChannelHandler *GetMsgHandler() const override { return m_pHandler; }
  int GetDropNumber() const override { return 0; }
  unsigned int GetChallengeNr() const override { return m_Stream.GetChallengeNr(); }
  void GetSequenceData(int &, int &, int &) override {}
  void SetSequenceData(int, int, int) override {}
  void UpdateMessageStats(int, int) override {}
  bool CanPacket() const override { return true; }
  bool IsOverflowed() const override { return false; }
  bool IsTimedOut() const override { return false; }
  bool HasPendingReliableData() override { return m_bPendingReliable; }
  void SetFileTransmissionMode(bool) override {}
  void SetCompressionMode(bool) override {}
  unsigned int RequestFile(const char *, bool) override { return 0; }
  void SetMaxBufferSize(bool, int, bool) override {}
  bool IsNull() const override { return false; }
  int GetNumBitsWritten(bool) override { return 0; }
  void SetInterpolationAmount(float) override {}
  void SetRemoteFramerate(float, float) override {}
  void SetMaxRoutablePayloadSize(int) override {}
  void SetActiveChannel(INetChannel *) override {}
  void AttachSplitPlayer(int, INetChannel *) override {}
  void DetachSplitPlayer(int) override {}
  bool IsRemoteDisconnected() const override { return false; }

  int m_nSocket;
  netadr_t m_Remote;
  std::string m_Name;
  std::string m_Address;
  float m_flConnected = 0;
  bool m_bPendingReliable = false;
  FlowStats_t m_Flow[MAX_FLOWS];
  INetChannelHandler *m_pHandler = nullptr;
  RecordingStreamHandler m_StreamHandler;
  CNetStream m_Stream;
};
