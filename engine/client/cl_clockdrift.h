// The clock drift manager: one per local client state. Each server tick
// message tells it the server's tick; it records how far the client's tick is
// from it, snaps the client's tick to the server's when the two drift too far
// apart, and otherwise stretches or shrinks the host frame time a little so
// that the client catches up smoothly. Main thread only.
#pragma once

// What the manager reads and writes of its client state and the host.
class IClockDriftClient {
public:
  virtual int GetClientTickCount() const = 0;
  virtual void SetClientTickCount(int nTick) = 0;
  // Ticks the client simulated in the current frame.
  virtual int GetSimulatedTicks() const = 0;
  // The oldest tick the client still keeps.
  virtual int GetOldestTick() const = 0;
  virtual void SetOldestTick(int nTick) = 0;
  // Seconds per tick.
  virtual float GetTickInterval() const = 0;
  virtual bool IsPlayingBackDemo() const = 0;
  // The host runs the server ticks as a thread-pool job this frame.
  virtual bool IsThreadedServerMode() const = 0;

protected:
  ~IClockDriftClient() = default;
};

class CClockDriftManager {
public:
  static constexpr int NUM_CLOCKDRIFT_SAMPLES = 16;

  explicit CClockDriftManager(IClockDriftClient &client) : m_Client(client) { Reset(); }

  // Clears the offsets, the write index, the last server tick and the client
  // tick.
  void Reset();
  // Called with the server's tick from each server tick message.
  void OnServerTick(int nTick);
  // The host frame time (seconds) with this frame's correction added.
  float AdjustFrameTime(float flInputFrameTime);
  // With cl_clock_showdebuginfo: the state, or that correction is off.
  void PrintDebugInfo(float flAdjustmentRate) const;

  // The mean of the recorded offsets, in ticks.
  float GetMeanOffset() const;
  // Off while the local server runs without simulated lag.
  bool IsCorrectionEnabled() const;
  // Seconds of correction per second for an offset in milliseconds.
  float GetAdjustmentRate(float flOffsetMs) const;
  // Scales the recorded offsets as if flSeconds had already been corrected.
  void ScaleOffsetsBy(float flSeconds);

  float GetClockOffset(int i) const { return m_ClockOffsets[i]; }
  int GetCurClockOffset() const { return m_iCurClockOffset; }
  int GetServerTick() const { return m_nServerTick; }

private:
  IClockDriftClient &m_Client;
  // Client tick minus server tick at each of the last server tick messages.
  float m_ClockOffsets[NUM_CLOCKDRIFT_SAMPLES];
  int m_iCurClockOffset;
  int m_nServerTick;
  int m_nClientTick;
};
