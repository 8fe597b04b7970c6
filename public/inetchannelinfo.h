// The read-only view of a network channel that the game libraries get.
// Flows: 0 outgoing, 1 incoming. Times are network time in seconds.
#pragma once

#define FLOW_OUTGOING 0
#define FLOW_INCOMING 1
#define MAX_FLOWS 2

class INetChannelInfo {
public:
  virtual const char *GetName() const = 0;
  virtual const char *GetAddress() const = 0; // remote address with port
  virtual float GetTime() const = 0;
  virtual float GetTimeConnected() const = 0;
  virtual int GetBufferSize() const = 0; // flow history length
  virtual int GetDataRate() const = 0;   // bytes per second
  virtual bool IsLoopback() const = 0;
  virtual bool IsTimingOut() const = 0;
  virtual bool IsPlayingDemo() const = 0;

  virtual float GetLatency(int flow) const = 0;
  virtual float GetAvgLatency(int flow) const = 0;
  virtual float GetAvgLoss(int flow) const = 0;
  virtual float GetAvgChoke(int flow) const = 0;
  virtual float GetAvgData(int flow) const = 0;    // bytes per second
  virtual float GetAvgPackets(int flow) const = 0; // packets per second
  virtual int GetTotalData(int flow) const = 0;
  virtual int GetTotalPackets(int flow) const = 0;
  virtual int GetSequenceNr(int flow) const = 0;
  virtual bool IsValidPacket(int flow, int frame_number) const = 0;
  virtual float GetPacketTime(int flow, int frame_number) const = 0;
  // Group 15 (NET_GROUP_TOTAL) gives the datagram's wire size.
  virtual int GetPacketBytes(int flow, int frame_number, int group) const = 0;
  virtual bool GetStreamProgress(int flow, int *received, int *total) const = 0;
  virtual float GetTimeSinceLastReceived() const = 0;
  virtual float GetCommandInterpolationAmount(int flow, int frame_number) const = 0;
  // Null outputs are skipped.
  virtual void GetPacketResponseLatency(int flow, int frame_number, int *pnLatencyMsecs,
                                        int *pnChoke) const = 0;
  virtual void GetRemoteFramerate(float *pflFrameTime, float *pflFrameTimeStdDeviation) const = 0;
  virtual float GetTimeoutSeconds() const = 0;

protected:
  ~INetChannelInfo() = default;
};
