// The statistics server's answer to an upload report, read apart from the
// socket so that any bytes can be checked.
#pragma once

#include "basis1/netadr.h"

#include <cstdint>

enum EStatsUploadResult : int {
  kStatsUploadOK = 0,          // uploaded, not wanted, or no answer
  kStatsUploadFailed = 1,      // local failure or refusal during the TCP exchange
  kStatsUploadBadReply = 5,    // the report's answer was not understood
  kStatsUploadNoConnection = 9 // the upload server could not be reached
};

struct StatsReportReply {
  bool m_bSendBlob = false;
  netadr_t m_UploadAddress; // type IP
  uint32_t m_nContext = 0;
};

// kStatsUploadOK with m_bSendBlob telling whether the blob is wanted, or
// kStatsUploadBadReply.
int StatsParseReportReply(const uint8_t *pData, int nLength, StatsReportReply *pReply);
