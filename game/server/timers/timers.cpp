#include "timers/timers.h"

#include "gameinterface/gameinterface.h"
#include "sendtables/dt_send_builders.h"
#include "sendtables/sendprop_server.h"

#include "globalvars.h"

#include <cstddef>

namespace {
float Now() { return gpGlobals ? gpGlobals->curtime : 0.0f; }
constexpr float kTimelineStartInterval = 1.0f;
} // namespace

BEGIN_DATADESC_NO_BASE(IntervalTimer)
END_DATADESC()

BEGIN_DATADESC(CTimeline)
DEFINE_ARRAY(m_flValues, FIELD_FLOAT, CTimeline::TIMELINE_ARRAY_SIZE),
    DEFINE_ARRAY(m_nValueCounts, FIELD_FLOAT, CTimeline::TIMELINE_ARRAY_SIZE),
    DEFINE_FIELD(m_nBucketCount, FIELD_INTEGER), DEFINE_FIELD(m_flInterval, FIELD_FLOAT),
    DEFINE_FIELD(m_flFinalValue, FIELD_FLOAT), DEFINE_FIELD(m_nCompressionType, FIELD_INTEGER),
    DEFINE_FIELD(m_bStopped, FIELD_BOOLEAN),
    END_DATADESC()

    // The timestamps go as raw floats: the client compares them with its own
    // copy of the server's time.
    BEGIN_SEND_TABLE_NOBASE(IntervalTimer, DT_IntervalTimer)
        SendPropFloat("m_timestamp", offsetof(IntervalTimer, m_timestamp), sizeof(float), 0, SPROP_RAWBITS),
    END_SEND_TABLE()

        BEGIN_SEND_TABLE_NOBASE(CountdownTimer, DT_CountdownTimer)
            SendPropFloat("m_duration", offsetof(CountdownTimer, m_duration), sizeof(float), 0,
                          SPROP_RAWBITS),
    SendPropFloat("m_timestamp", offsetof(CountdownTimer, m_timestamp), sizeof(float), 0, SPROP_RAWBITS),
    END_SEND_TABLE()

        BEGIN_SEND_TABLE_NOBASE(CTimeline, DT_Timeline)
            SendPropArray3("m_flValues", offsetof(CTimeline, m_flValues), sizeof(float),
                           CTimeline::TIMELINE_ARRAY_SIZE,
                           SendPropFloat("m_flValues", 0, sizeof(float), 0, SPROP_RAWBITS)),
    SendPropArray3("m_nValueCounts", offsetof(CTimeline, m_nValueCounts), sizeof(int),
                   CTimeline::TIMELINE_ARRAY_SIZE,
                   SendPropFloat("m_nValueCounts", 0, sizeof(int), 0, SPROP_RAWBITS)),
    SendPropInt("m_nBucketCount", offsetof(CTimeline, m_nBucketCount), sizeof(int), 7, SPROP_UNSIGNED),
    SendPropFloat("m_flInterval", offsetof(CTimeline, m_flInterval), sizeof(float), 0, SPROP_RAWBITS),
    SendPropFloat("m_flFinalValue", offsetof(CTimeline, m_flFinalValue), sizeof(float), 0, SPROP_RAWBITS),
    SendPropInt("m_nCompressionType", offsetof(CTimeline, m_nCompressionType), sizeof(int), 32,
                SPROP_UNSIGNED),
    SendPropBool("m_bStopped", offsetof(CTimeline, m_bStopped), sizeof(bool)),
    END_SEND_TABLE()

        void IntervalTimer::Reset() {
  m_timestamp = Now();
}

float IntervalTimer::GetElapsedTime() const { return HasStarted() ? Now() - m_timestamp : 99999.9f; }

void CountdownTimer::Start(float duration) {
  m_timestamp = Now() + duration;
  m_duration = duration;
}

bool CountdownTimer::IsElapsed() const { return Now() > m_timestamp; }

float CountdownTimer::GetRemainingTime() const { return m_timestamp - Now(); }

void CTimeline::ClearValues() {
  for (int i = 0; i < TIMELINE_ARRAY_SIZE; ++i) {
    m_flValues[i] = 0.0f;
    m_nValueCounts[i] = 0;
  }
  m_nBucketCount = 0;
  m_flInterval = kTimelineStartInterval;
  m_flFinalValue = 0.0f;
  m_bStopped = false;
}

void CTimeline::RecordValue(float flValue) {
  if (m_bStopped)
    return;
  if (!HasStarted())
    Start();
  int bucket = int(GetElapsedTime() / m_flInterval);
  while (bucket >= TIMELINE_ARRAY_SIZE) {
    Compress();
    bucket = int(GetElapsedTime() / m_flInterval);
  }
  if (bucket < 0)
    bucket = 0;
  m_flValues[bucket] += flValue;
  ++m_nValueCounts[bucket];
  if (bucket >= m_nBucketCount)
    m_nBucketCount = bucket + 1;
}

void CTimeline::Compress() {
  for (int i = 0; i < TIMELINE_ARRAY_SIZE / 2; ++i) {
    m_flValues[i] = m_flValues[2 * i] + m_flValues[2 * i + 1];
    m_nValueCounts[i] = m_nValueCounts[2 * i] + m_nValueCounts[2 * i + 1];
  }
  for (int i = TIMELINE_ARRAY_SIZE / 2; i < TIMELINE_ARRAY_SIZE; ++i) {
    m_flValues[i] = 0.0f;
    m_nValueCounts[i] = 0;
  }
  m_nBucketCount = (m_nBucketCount + 1) / 2;
  m_flInterval *= 2.0f;
}

float CTimeline::GetValue(int i) const {
  if (i < 0 || i >= m_nBucketCount)
    return 0.0f;
  switch (m_nCompressionType) {
  case TIMELINE_COMPRESSION_SUM:
    return m_flValues[i];
  case TIMELINE_COMPRESSION_COUNT_PER_INTERVAL:
    return float(m_nValueCounts[i]) / m_flInterval;
  default:
    return m_nValueCounts[i] ? m_flValues[i] / float(m_nValueCounts[i]) : 0.0f;
  }
}
