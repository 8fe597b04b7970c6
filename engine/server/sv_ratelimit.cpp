// Per-address and global request counting for connectionless packets.
#include "sv_ratelimit.h"

#include "host/engine.h"
#include "sv_cvars.h"
#include "sv_log.h"

#include <cmath>

namespace {

// Clean-up runs only above this many records and stops at two thirds of it.
constexpr size_t kCleanUpAbove = 1024;
constexpr size_t kCleanUpDownTo = 682;
// A record whose window began more than this long ago may go.
constexpr int kStaleSeconds = 120;

} // namespace

CAddressRateLimiter g_AddressRateLimiter;

void CAddressRateLimiter::Reset() {
  m_Records.clear();
  m_nGlobalCount = 0;
  m_nGlobalWindowStart = 0;
  m_nLastCleanUp = -1;
}

void CAddressRateLimiter::CleanUp(uint32_t unKeep, int nNow) {
  for (auto it = m_Records.begin(); it != m_Records.end() && m_Records.size() > kCleanUpDownTo;) {
    if (it->first != unKeep && nNow - it->second.m_nWindowStart > kStaleSeconds)
      it = m_Records.erase(it);
    else
      ++it;
  }
}

bool CAddressRateLimiter::Allow(uint32_t unIP, int nNow) {
  // Rates are compared as count > limit × window, the same test as
  // count / window > limit without dividing by a window set to 0.
  const float flWindow = sv_max_queries_window.GetFloat();
  // A flood from fresh addresses leaves nothing stale to drop, so the walk
  // runs once a second rather than for every packet.
  if (m_Records.size() > kCleanUpAbove && nNow != m_nLastCleanUp) {
    m_nLastCleanUp = nNow;
    CleanUp(unIP, nNow);
  }

  auto it = m_Records.find(unIP);
  if (it == m_Records.end()) {
    m_Records.emplace(unIP, AddressRateRecord{nNow, 1});
  } else {
    AddressRateRecord &record = it->second;
    ++record.m_nCount;
    if (float(nNow - record.m_nWindowStart) > flWindow) {
      record.m_nWindowStart = nNow;
      record.m_nCount = 1;
    } else if (float(record.m_nCount) > sv_max_queries_sec.GetFloat() * flWindow) {
      return false; // a refused request does not count toward the global rate
    }
  }

  ++m_nGlobalCount;
  if (float(nNow - m_nGlobalWindowStart) > flWindow) {
    m_nGlobalWindowStart = nNow;
    m_nGlobalCount = 1;
    return true;
  }
  return !(float(m_nGlobalCount) > sv_max_queries_sec_global.GetFloat() * flWindow);
}

bool SV_CheckConnectionlessRateLimit(const netadr_t &adr) {
  const bool bAllowed = g_AddressRateLimiter.Allow(adr.GetIPHostByteOrder(), int(std::floor(Engine_Time())));
  if (!bAllowed && sv_logblocks.GetBool())
    SV_LogPrintf("Traffic from %s was blocked for exceeding rate limits\n", adr.ToString());
  return bAllowed;
}
