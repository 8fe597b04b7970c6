// The per-address rate limiter for connectionless packets: the server
// counts requests per IPv4 address (ports share one record) and in total
// over a window of "sv_max_queries_window" seconds, and refuses a request
// when either average rate passes its limit ("sv_max_queries_sec",
// "sv_max_queries_sec_global"). Main thread only.
#pragma once

#include "basis1/netadr.h"

#include <cstdint>
#include <map>

class CAddressRateLimiter {
public:
  // Counts one request from the address at nNow (whole seconds of the
  // engine clock) and answers whether it may be answered.
  bool Allow(uint32_t unIP, int nNow);
  int NumRecords() const { return int(m_Records.size()); }
  void Reset();

private:
  struct AddressRateRecord {
    int m_nWindowStart = 0;
    int m_nCount = 0;
  };
  void CleanUp(uint32_t unKeep, int nNow);

  std::map<uint32_t, AddressRateRecord> m_Records; // ordered by address
  int m_nGlobalCount = 0;
  int m_nGlobalWindowStart = 0;
  int m_nLastCleanUp = -1; // second of the last walk: at most one a second
};

extern CAddressRateLimiter g_AddressRateLimiter;

// The limiter's verdict for a sender, at the engine clock; a refusal is
// written to the server log while "sv_logblocks" is set.
bool SV_CheckConnectionlessRateLimit(const netadr_t &adr);
