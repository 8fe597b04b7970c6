// Timer records that entities embed and send to their clients: a stopwatch
// (IntervalTimer), a countdown (CountdownTimer) and a sampled value curve
// (CTimeline). Times are the server's current time; main thread only. The
// embedding entity sends them through the tables DT_IntervalTimer,
// DT_CountdownTimer and DT_Timeline, which the client matches by name.
#pragma once

#include "datadesc/datadesc.h"

class IntervalTimer {
public:
  DECLARE_DATADESC();

  IntervalTimer() = default;
  virtual ~IntervalTimer() = default;
  // Hooks for an embedding class that tracks changes; nothing here.
  virtual void NetworkStateChanged() {}
  virtual void NetworkStateChanged(void *pVar) {}

  void Reset();
  void Start() { Reset(); }
  void Invalidate() { m_timestamp = -1.0f; }
  bool HasStarted() const { return m_timestamp > 0.0f; }
  // Seconds since the start; a large value when never started.
  float GetElapsedTime() const;
  bool IsLessThan(float duration) const { return GetElapsedTime() < duration; }
  bool IsGreaterThan(float duration) const { return GetElapsedTime() > duration; }

  float m_timestamp = -1.0f;
};

class CountdownTimer {
public:
  CountdownTimer() = default;
  virtual ~CountdownTimer() = default;
  virtual void NetworkStateChanged() {}
  virtual void NetworkStateChanged(void *pVar) {}

  void Start(float duration);
  void Reset() { Start(m_duration); }
  void Invalidate() { m_timestamp = -1.0f; }
  bool HasStarted() const { return m_timestamp > 0.0f; }
  bool IsElapsed() const;
  float GetRemainingTime() const;
  float GetCountdownDuration() const { return m_timestamp > 0.0f ? m_duration : 0.0f; }

  float m_duration = 0.0f;
  float m_timestamp = -1.0f;
};

// Values added over time, averaged per bucket of m_flInterval seconds from
// the start; when the buckets run out, neighbouring ones merge and the
// interval doubles.
class CTimeline : public IntervalTimer {
public:
  using BaseClass = IntervalTimer;
  DECLARE_DATADESC();

  static constexpr int TIMELINE_ARRAY_SIZE = 64;
  enum TimelineCompression_t {
    TIMELINE_COMPRESSION_SUM,
    TIMELINE_COMPRESSION_COUNT_PER_INTERVAL,
    TIMELINE_COMPRESSION_AVERAGE
  };

  CTimeline() { ClearValues(); }
  void ClearValues();
  void ClearAndStart() {
    ClearValues();
    Start();
  }
  void StopRecording() { m_bStopped = true; }
  void RecordValue(float flValue);
  void RecordFinalValue(float flValue) { RecordValue(flValue), m_flFinalValue = flValue, StopRecording(); }
  int Count() const { return m_nBucketCount; }
  // A bucket's value by the compression type (its sum, its count per
  // interval or its mean).
  float GetValue(int i) const;
  float GetInterval() const { return m_flInterval; }

  float m_flValues[TIMELINE_ARRAY_SIZE];
  int m_nValueCounts[TIMELINE_ARRAY_SIZE];
  int m_nBucketCount;
  float m_flInterval;
  float m_flFinalValue;
  int m_nCompressionType = TIMELINE_COMPRESSION_AVERAGE;
  bool m_bStopped;

private:
  void Compress();
};
