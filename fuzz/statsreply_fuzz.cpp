// The statistics server's answer to a game-stats report, as the engine reads
// it from a UDP datagram. Whatever the bytes, the reader either refuses,
// skips the upload, or names an upload address it read from inside them.
#include "fuzz_support.h"
#include "server/sv_uploadgamestats.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<uint8_t> copy(data, data + size);
  StatsReportReply reply;
  const int nResult = StatsParseReportReply(copy.data(), static_cast<int>(copy.size()), &reply);
  FUZZ_CHECK(nResult == kStatsUploadOK || nResult == kStatsUploadBadReply);
  if (reply.m_bSendBlob) {
    FUZZ_CHECK(nResult == kStatsUploadOK && size >= 13);
    FUZZ_CHECK(reply.m_UploadAddress.GetPort() == (data[7] | data[8] << 8));
  }
  return 0;
}

// --- Seeds: a request for the blob, a skip, a wrong type and a short one.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  const std::vector<uint8_t> upload = {'l', 1, 2, 127, 0, 0, 1, 0x87, 0x69, 0xcd, 0xab, 0x34, 0x12};
  return {{"upload", upload},
          {"skip", {'l', 1, 1}},
          {"wrongtype", {'m', 1, 2, 127, 0, 0, 1, 0x87, 0x69, 0, 0, 0, 0}},
          {"short", {'l', 1, 2, 127, 0}}};
}
