// The game-statistics service's pieces that callers outside it use: the
// statistics server's answer to an upload report (read apart from the
// socket so that any bytes can be checked), the queue of uploads the client
// library hands over, and the enciphered benchmark-results datagram.
#pragma once

#include "basis1/netadr.h"

#include <cstdint>
#include <memory>
#include <vector>

class IUploadGameStats;
class KeyValues;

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

// Uploads run one at a time by a worker thread, oldest first, each through
// the uploader's blocking UploadGameStats. After an upload the worker rests
// 10 seconds; finding nothing, it rests a minute. The worker starts with the
// first queued upload. Destroying the queue stops the worker (waiting for an
// upload in progress, within a bound) and drops what is still queued, so no
// thread is left running in an unloaded engine.
class CAsyncUploadQueue {
public:
  static constexpr unsigned kRestAfterUploadMs = 10000;
  static constexpr unsigned kRestWhenEmptyMs = 60000;

  // Without bStartWorker nothing runs by itself: the owner calls
  // ServiceOne (tests drive the queue this way).
  explicit CAsyncUploadQueue(IUploadGameStats *pUploader, bool bStartWorker = true);
  ~CAsyncUploadQueue();
  CAsyncUploadQueue(const CAsyncUploadQueue &) = delete;
  CAsyncUploadQueue &operator=(const CAsyncUploadQueue &) = delete;

  // Copies the map name and the blob. Any thread.
  void Queue(const char *pMapName, unsigned int blobVersion, unsigned int blobSize, const void *pBlob);
  // One turn of the worker: uploads the oldest record, if any, and gives
  // how long to rest before the next turn.
  unsigned ServiceOne();
  int Count() const;
  bool HasWorker() const;

  struct State;

private:
  std::shared_ptr<State> m_pState;
};

// Hands a blob to the engine's queue (the engine client's stat records).
void AsyncUpload(const char *pMapName, unsigned int blobVersion, unsigned int blobSize, const void *pBlob);

// The benchmark-results datagram: 'q' '\n' 1, then the length (16-bit,
// little-endian) and bytes of an ICE-enciphered block holding the table
// name and each field's name and value as text. False, with nothing built,
// for more than 255 fields or a block beyond 2048 bytes.
bool BuildBenchmarkDatagram(const char *pTableName, KeyValues *pFields, const uint8_t key[8],
                            std::vector<uint8_t> *pOut);
// Sends that datagram to the address text, enciphered under the key the
// setting "bench_upload_key" holds. More than 255 fields is an engine error.
// False when the address, the key or the block is unusable, or no socket
// can be had.
bool UploadData(const char *pAddress, const char *pTableName, KeyValues *pFields);
