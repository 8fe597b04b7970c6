// The clock drift manager (see cl_clockdrift.h) and its settings.
#include "cl_clockdrift.h"

#include "basis1/convar.h"
#include "net/net_cvars.h"
#include "server/server.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Registered here, where they are read; the rows are those of the
// command-system registrations.
ConVar cl_clock_correction("cl_clock_correction", "1", FCVAR_CHEAT,
                           "Enable/disable clock correction on the client.");
ConVar cl_clockdrift_max_ms(
    "cl_clockdrift_max_ms", "150", FCVAR_CHEAT,
    "Maximum number of milliseconds the clock is allowed to drift before the client snaps "
    "its clock to the server's.");
ConVar
    cl_clockdrift_max_ms_threadmode("cl_clockdrift_max_ms_threadmode", "0", FCVAR_CHEAT,
                                    "Maximum number of milliseconds the clock is allowed to drift before the "
                                    "client snaps its clock to the server's.");
ConVar cl_clock_showdebuginfo("cl_clock_showdebuginfo", "0", FCVAR_CHEAT,
                              "Show debugging info about the clock drift. ");
ConVar cl_clock_correction_force_server_tick("cl_clock_correction_force_server_tick", "999", FCVAR_CHEAT,
                                             "Force clock correction to match the server tick + this offset "
                                             "(-999 disables it).");
ConVar cl_clock_correction_adjustment_max_amount(
    "cl_clock_correction_adjustment_max_amount", "200", FCVAR_CHEAT,
    "Sets the maximum number of milliseconds per second it is allowed to correct the client clock. It will "
    "only "
    "correct this amount if the difference between the client and server clock is equal to or larger than "
    "cl_clock_correction_adjustment_max_offset.");
ConVar cl_clock_correction_adjustment_min_offset(
    "cl_clock_correction_adjustment_min_offset", "10", FCVAR_CHEAT,
    "If the clock offset is less than this amount (in milliseconds), then no clock correction is applied.");
ConVar cl_clock_correction_adjustment_max_offset(
    "cl_clock_correction_adjustment_max_offset", "90", FCVAR_CHEAT,
    "As the clock offset goes from cl_clock_correction_adjustment_min_offset to this value (in "
    "milliseconds), it "
    "moves towards applying cl_clock_correction_adjustment_max_amount of adjustment. That way, the response "
    "is "
    "small when the offset is small.");

// The value that leaves the client's tick to the drift correction.
constexpr int kNormalServerTickForce = 999;

// The simulated lag the network layer is asked for.
float FakeLag() { return net_fakelag.GetFloat(); }

} // namespace

void CClockDriftManager::Reset() {
  std::fill(std::begin(m_ClockOffsets), std::end(m_ClockOffsets), 0.0f);
  m_iCurClockOffset = 0;
  m_nServerTick = 0;
  m_nClientTick = 0;
}

void CClockDriftManager::OnServerTick(int nTick) {
  m_nServerTick = nTick;

  const float limitMs = m_Client.IsThreadedServerMode() ? cl_clockdrift_max_ms_threadmode.GetFloat()
                                                        : cl_clockdrift_max_ms.GetFloat();
  const int maxDrift = int(limitMs * 0.001f / m_Client.GetTickInterval() + 0.5f);
  const int simulatedTicks = m_Client.GetSimulatedTicks();
  const int clientTick = m_Client.GetClientTickCount() + simulatedTicks - 1;

  float offset = float(clientTick) - float(nTick);
  const int force = cl_clock_correction_force_server_tick.GetInt();
  if (force == kNormalServerTickForce) {
    // Compared wide: ticks from the wire may be anywhere in the int range.
    const long long drift = std::llabs((long long)nTick - clientTick);
    if (!IsCorrectionEnabled() || clientTick == 0 || drift > maxDrift) {
      const int snapped = nTick - simulatedTicks + 1;
      m_Client.SetClientTickCount(snapped);
      if (snapped < m_Client.GetOldestTick())
        m_Client.SetOldestTick(snapped);
      std::fill(std::begin(m_ClockOffsets), std::end(m_ClockOffsets), 0.0f);
      // The snap removed the drift; recording the old one would have the
      // correction push the client away from the tick it now shares.
      offset = 0.0f;
    }
  } else {
    m_Client.SetClientTickCount(nTick + force);
  }

  m_ClockOffsets[m_iCurClockOffset] = offset;
  m_iCurClockOffset = (m_iCurClockOffset + 1) % NUM_CLOCKDRIFT_SAMPLES;
}

float CClockDriftManager::AdjustFrameTime(float flInputFrameTime) {
  if (!IsCorrectionEnabled() || m_Client.IsPlayingBackDemo()) {
    PrintDebugInfo(0.0f);
    return flInputFrameTime;
  }

  const float offset = GetMeanOffset() * m_Client.GetTickInterval();
  const float offsetMs = offset * 1000.0f;
  const float minOffsetMs = cl_clock_correction_adjustment_min_offset.GetFloat();
  float rate = 0.0f;
  float adjust = 0.0f;
  if (offsetMs > minOffsetMs) {
    // Ahead of the server: slow down, never past the offset itself.
    rate = -GetAdjustmentRate(offsetMs);
    adjust = std::max(rate * flInputFrameTime, -offset);
  } else if (offsetMs < -minOffsetMs) {
    rate = GetAdjustmentRate(-offsetMs);
    adjust = std::min(rate * flInputFrameTime, -offset);
  }

  // The server job's ticks are picked up whole, so the whole offset goes.
  if (m_Client.IsThreadedServerMode())
    adjust = -offset;

  ScaleOffsetsBy(adjust);
  PrintDebugInfo(rate);
  return flInputFrameTime + adjust;
}

void CClockDriftManager::PrintDebugInfo(float flAdjustmentRate) const {
  if (!cl_clock_showdebuginfo.GetBool())
    return;
  if (!IsCorrectionEnabled()) {
    Msg("Clock drift disabled.\n");
    return;
  }
  float lo = 999.0f;
  float hi = -999.0f;
  for (float offset : m_ClockOffsets) {
    lo = std::min(lo, offset);
    hi = std::max(hi, offset);
  }
  Msg("Clock drift: adjustment (per sec): %.2fms, avg: %.3f, lo: %d, hi: %d, ex: %d\n",
      flAdjustmentRate * 1000.0f, GetMeanOffset(), int(lo), int(hi),
      m_Client.GetClientTickCount() - m_nServerTick);
}

float CClockDriftManager::GetMeanOffset() const {
  float total = 0.0f;
  for (float offset : m_ClockOffsets)
    total += offset;
  return total * (1.0f / NUM_CLOCKDRIFT_SAMPLES);
}

bool CClockDriftManager::IsCorrectionEnabled() const {
  if (sv.IsActive() && FakeLag() <= 0.0f)
    return false;
  return cl_clock_correction.GetBool();
}

float CClockDriftManager::GetAdjustmentRate(float flOffsetMs) const {
  const float minOffset = cl_clock_correction_adjustment_min_offset.GetFloat();
  const float maxOffset = cl_clock_correction_adjustment_max_offset.GetFloat();
  const float maxAmount = cl_clock_correction_adjustment_max_amount.GetFloat() * 0.001f;
  // Clamped by hand: the two settings may be set in either order.
  const float offset = std::min(std::max(flOffsetMs, minOffset), maxOffset);
  if (minOffset != maxOffset)
    return (offset - minOffset) * maxAmount / (maxOffset - minOffset);
  return offset >= maxOffset ? maxAmount : 0.0f;
}

void CClockDriftManager::ScaleOffsetsBy(float flSeconds) {
  const float mean = GetMeanOffset();
  if (mean < 0.05f)
    return;
  const float factor = flSeconds / m_Client.GetTickInterval() / mean + 1.0f;
  for (float &offset : m_ClockOffsets)
    offset *= factor;
}
