// The game-statistics service the game libraries reach by name. The
// statistics server's address comes from the platform's utilities; without
// a platform connection none is ever learnt, so uploads refuse at once.
// An upload announces the blob in one UDP report; when the server asks for
// it, the blob goes over TCP to the address the answer names. Uploads the
// client library hands over wait in a queue served by a worker thread.
#include "sv_uploadgamestats.h"

#include "iuploadgamestats.h"
#include "sv_plexoutils.h"
#include "ui/blockingudpsocket.h"

#include "os/os_socket.h"

#include "host/host.h"
#include "net/net.h"
#include "host/sys_registry.h"

#include "basis0/dbg.h"
#include "basis0/icommandline.h"
#include "basis0/platform.h"
#include "basis0/threadtools.h"
#include "basis1/bitbuf.h"
#include "basis1/convar.h"
#include "basis1/icekey.h"
#include "basis1/interface.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "os/os_uuid.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

int StatsParseReportReply(const uint8_t *pData, int nLength, StatsReportReply *pReply) {
  *pReply = StatsReportReply();
  pReply->m_UploadAddress.SetType(NA_IP);
  if (!pData || nLength < 1 || pData[0] != 'l')
    return kStatsUploadBadReply; // "Request denied, invalid message type."
  if (nLength < 2 || pData[1] != 1)
    return kStatsUploadBadReply; // "Request denied, invalid message protocol."
  if (nLength < 3 || pData[2] != 2)
    return kStatsUploadOK; // "Stats report accepted, data upload skipped."
  // A request for the blob must say where to send it.
  if (nLength < 13)
    return kStatsUploadBadReply;
  pReply->m_bSendBlob = true;
  pReply->m_UploadAddress.SetIP(pData[3], pData[4], pData[5], pData[6]);
  pReply->m_UploadAddress.SetPort(static_cast<uint16_t>(pData[7] | pData[8] << 8));
  pReply->m_nContext =
      uint32_t(pData[9]) | uint32_t(pData[10]) << 8 | uint32_t(pData[11]) << 16 | uint32_t(pData[12]) << 24;
  return kStatsUploadOK;
}

namespace {

void PutLE32(std::vector<uint8_t> &out, uint32_t n) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}
void PutBE32(std::vector<uint8_t> &out, uint32_t n) {
  for (int i = 3; i >= 0; --i)
    out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

// The TCP half: protocol handshake, upload request, the blob, the verdict
// and a polite close. The socket closes with the object.
class CStatsUploadConnection {
public:
  ~CStatsUploadConnection() {
    if (m_Socket != INVALID_SOCKET)
      closesocket(m_Socket);
  }

  int Run(const netadr_t &to, uint32_t nContext, const uint8_t *pBlob, uint32_t nBlobSize) {
    m_Socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_Socket == INVALID_SOCKET)
      return kStatsUploadFailed;
    sockaddr address;
    std::memset(&address, 0, sizeof(address));
    to.ToSockadr(&address);
    if (connect(m_Socket, &address, sizeof(sockaddr_in)) != 0)
      return kStatsUploadNoConnection;

    std::vector<uint8_t> out;
    PutBE32(out, 1); // harvester protocol version
    if (!Send(out))
      return kStatsUploadFailed;
    uint8_t answer = 0;
    if (!ReceiveByte(&answer) || answer == 0)
      return kStatsUploadFailed; // no acknowledgement, or the protocol refused

    out.clear();
    PutBE32(out, 17); // upload command
    out.push_back(1);
    PutBE32(out, nContext);
    PutBE32(out, nBlobSize);
    PutBE32(out, 0);
    PutBE32(out, 0);
    if (!Send(out))
      return kStatsUploadFailed;
    if (!ReceiveByte(&answer) || answer != 0)
      return kStatsUploadFailed; // the upload command refused

    out.assign(pBlob, pBlob + nBlobSize);
    if (!Send(out))
      return kStatsUploadFailed;
    if (!ReceiveByte(&answer) || answer != 1)
      return kStatsUploadFailed; // the server reports the upload failed

    out.clear();
    PutBE32(out, 1);
    out.push_back(0);
    if (!Send(out))
      return kStatsUploadFailed;
    closesocket(m_Socket);
    m_Socket = INVALID_SOCKET;
    return kStatsUploadOK;
  }

private:
  bool Send(const std::vector<uint8_t> &data) {
    size_t nSent = 0;
    while (nSent < data.size()) {
      const ssize_t n = send(m_Socket, data.data() + nSent, data.size() - nSent, MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      nSent += size_t(n);
    }
    return true;
  }
  // Collects reads until a byte is there; an empty read or an error fails.
  bool ReceiveByte(uint8_t *pByte) {
    if (m_Pending.empty()) {
      uint8_t buffer[8192];
      const ssize_t n = recv(m_Socket, buffer, sizeof(buffer), 0);
      if (n <= 0)
        return false;
      m_Pending.assign(buffer, buffer + n);
    }
    *pByte = m_Pending.front();
    m_Pending.erase(m_Pending.begin());
    return true;
  }

  SOCKET m_Socket = INVALID_SOCKET;
  std::vector<uint8_t> m_Pending;
};

constexpr const char *kRegistryKey = "Plexo";

std::unique_ptr<IRegistry> OpenUserRegistry() {
  return std::unique_ptr<IRegistry>(CreateRegistryAccess(kRegistryKey));
}

class CUploadGameStats final : public IUploadGameStats {
public:
  CUploadGameStats() { InitConnection(); }

  // The map name and blob version are accepted but not sent.
  bool UploadGameStats(const char *, unsigned int, unsigned int blobSize, const void *pBlob) override {
    UpdateConnection();
    netadr_t to;
    {
      AUTO_LOCK(m_ConnectionMutex);
      if (!m_bConnected)
        return false;
      to = m_StatsServerAddress;
    }
    IPlexoUtils *pUtils = PlexoUtils();
    const uint32_t nAppId = pUtils ? pUtils->GetAppID() : 0;
    if (nAppId == 0 || (blobSize && !pBlob))
      return false;
    return Upload(to, nAppId, blobSize, static_cast<const uint8_t *>(pBlob)) == kStatsUploadOK;
  }

  void InitConnection() override {
    AUTO_LOCK(m_ConnectionMutex);
    m_bConnected = false;
    m_StatsServerAddress.Clear();
    m_StatsServerAddress.SetType(NA_IP);
    m_flNextConnectAttempt = 0;
  }

  // Asks the platform at most once a second until it knows the address.
  void UpdateConnection() override {
    AUTO_LOCK(m_ConnectionMutex);
    IPlexoUtils *pUtils = PlexoUtils();
    if (m_bConnected || !pUtils || Plat_FloatTime() < m_flNextConnectAttempt)
      return;
    uint32_t nIP = 0;
    uint16_t nPort = 0;
    pUtils->GetCSERIPPort(&nIP, &nPort);
    if (nIP == 0) {
      m_flNextConnectAttempt = Plat_FloatTime() + 1.0;
      return;
    }
    m_StatsServerAddress.SetType(NA_IP);
    m_StatsServerAddress.SetIP(nIP);
    m_StatsServerAddress.SetPort(nPort);
    m_bConnected = true;
  }

  bool IsGameStatsLoggingEnabled() override {
    if (CommandLine()->FindParm("-nogamestats"))
      return false;
    std::unique_ptr<IRegistry> pRegistry = OpenUserRegistry();
    return pRegistry->GetInt("DisableGameStats", 0) == 0;
  }

  void GetPseudoUniqueId(char *pBuffer, int nSize) override {
    if (!pBuffer || nSize <= 0)
      return;
    std::memset(pBuffer, 0, static_cast<size_t>(nSize));
    char id[64] = "unknown";
    // No platform user is ever logged on here, so the identity is the
    // machine's own, made once and kept in the user's registry.
    std::unique_ptr<IRegistry> pRegistry = OpenUserRegistry();
    const char *pStored = pRegistry->GetString("PseudoUUID", "");
    if (pStored && *pStored) {
      Q_strncpy(id, pStored, sizeof(id));
    } else {
      uint8_t uuid[os::kUuidBytes];
      os::CreateUuid(uuid);
      Q_binarytohex(uuid, 8, id, sizeof(id));
      pRegistry->SetString("PseudoUUID", id);
    }
    if (Host_IsDedicatedServer() && !id[0])
      Q_strncpy(id, "unknown", sizeof(id));
    Q_strncpy(pBuffer, id, nSize);
  }

  bool ReservedQuery() override { return false; }

  // The null renderer draws no high-dynamic-range scene.
  bool IsHDREnabled() override { return false; }

private:
  int Upload(const netadr_t &to, uint32_t nAppId, uint32_t nBlobSize, const uint8_t *pBlob) {
    std::vector<uint8_t> report = {'k', '\n', 2};
    PutLE32(report, nAppId);
    PutLE32(report, nBlobSize);
    CBlockingUDPSocket udp;
    if (!udp.IsValid())
      return kStatsUploadFailed;
    if (!udp.SendSocketMessage(to, report.data(), int(report.size())) ||
        !udp.WaitForMessage(2.0f))
      return kStatsUploadOK; // no answer
    uint8_t answer[4096];
    netadr_t from;
    const int nLength = udp.ReceiveSocketMessage(&from, answer, sizeof(answer));
    StatsReportReply reply;
    const int nResult = StatsParseReportReply(answer, nLength, &reply);
    if (nResult != kStatsUploadOK || !reply.m_bSendBlob)
      return nResult;
    CStatsUploadConnection connection;
    return connection.Run(reply.m_UploadAddress, reply.m_nContext, pBlob, nBlobSize);
  }

  // The queue's worker uploads while the main thread may upload or forget
  // the address; uploads run on a copy of it, outside the lock.
  CThreadFastMutex m_ConnectionMutex;
  netadr_t m_StatsServerAddress;
  double m_flNextConnectAttempt = 0;
  bool m_bConnected = false;
};

CUploadGameStats s_UploadGameStats;

} // namespace

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CUploadGameStats, IUploadGameStats, INTERFACEVERSION_GAMESTATSUPLOADER,
                                  s_UploadGameStats);

struct CAsyncUploadQueue::State {
  struct Record {
    std::string m_MapName;
    unsigned int m_nBlobVersion = 0;
    std::vector<uint8_t> m_Blob;
  };

  IUploadGameStats *m_pUploader = nullptr;
  bool m_bStartWorker = true;
  mutable CThreadFastMutex m_Mutex; // guards the records and the worker handle
  std::vector<std::unique_ptr<Record>> m_Records; // oldest first
  ThreadHandle_t m_hWorker = nullptr;
  CThreadManualEvent m_Stop;
};

namespace {

// An upload in progress may block on the network for a while; past this
// the worker is left to finish on its own.
constexpr unsigned kWorkerStopWaitMs = 10000;

struct WorkerStart {
  std::shared_ptr<CAsyncUploadQueue::State> m_pState;
};

unsigned AsyncUploadWorker(void *pParam) {
  // The worker holds its own reference so the state outlives an owner that
  // stopped waiting for it.
  std::unique_ptr<WorkerStart> pStart(static_cast<WorkerStart *>(pParam));
  CAsyncUploadQueue::State &state = *pStart->m_pState;
  for (;;) {
    std::unique_ptr<CAsyncUploadQueue::State::Record> pRecord;
    {
      AUTO_LOCK(state.m_Mutex);
      if (!state.m_Records.empty()) {
        pRecord = std::move(state.m_Records.front());
        state.m_Records.erase(state.m_Records.begin());
      }
    }
    if (pRecord)
      state.m_pUploader->UploadGameStats(pRecord->m_MapName.c_str(), pRecord->m_nBlobVersion,
                                         static_cast<unsigned int>(pRecord->m_Blob.size()),
                                         pRecord->m_Blob.data());
    const unsigned nRest = pRecord ? CAsyncUploadQueue::kRestAfterUploadMs : CAsyncUploadQueue::kRestWhenEmptyMs;
    if (state.m_Stop.Wait(nRest))
      return 0;
  }
}

} // namespace

CAsyncUploadQueue::CAsyncUploadQueue(IUploadGameStats *pUploader, bool bStartWorker)
    : m_pState(std::make_shared<State>()) {
  m_pState->m_pUploader = pUploader;
  m_pState->m_bStartWorker = bStartWorker;
}

CAsyncUploadQueue::~CAsyncUploadQueue() {
  ThreadHandle_t hWorker;
  {
    AUTO_LOCK(m_pState->m_Mutex);
    hWorker = m_pState->m_hWorker;
    m_pState->m_hWorker = nullptr;
  }
  m_pState->m_Stop.Set();
  if (hWorker) {
    ThreadJoin(hWorker, kWorkerStopWaitMs);
    ReleaseThreadHandle(hWorker);
  }
}

void CAsyncUploadQueue::Queue(const char *pMapName, unsigned int blobVersion, unsigned int blobSize,
                              const void *pBlob) {
  if (blobSize && !pBlob)
    return;
  auto pRecord = std::make_unique<State::Record>();
  pRecord->m_MapName = pMapName ? pMapName : "";
  pRecord->m_nBlobVersion = blobVersion;
  const auto *pBytes = static_cast<const uint8_t *>(pBlob);
  pRecord->m_Blob.assign(pBytes, pBytes + blobSize);

  AUTO_LOCK(m_pState->m_Mutex);
  m_pState->m_Records.push_back(std::move(pRecord));
  if (m_pState->m_bStartWorker && !m_pState->m_hWorker && !m_pState->m_Stop.Check()) {
    m_pState->m_hWorker = CreateSimpleThread(AsyncUploadWorker, new WorkerStart{m_pState});
    if (m_pState->m_hWorker)
      ThreadSetDebugName(m_pState->m_hWorker, "StatsUpload");
  }
}

unsigned CAsyncUploadQueue::ServiceOne() {
  std::unique_ptr<State::Record> pRecord;
  {
    AUTO_LOCK(m_pState->m_Mutex);
    if (m_pState->m_Records.empty())
      return kRestWhenEmptyMs;
    pRecord = std::move(m_pState->m_Records.front());
    m_pState->m_Records.erase(m_pState->m_Records.begin());
  }
  m_pState->m_pUploader->UploadGameStats(pRecord->m_MapName.c_str(), pRecord->m_nBlobVersion,
                                         static_cast<unsigned int>(pRecord->m_Blob.size()),
                                         pRecord->m_Blob.data());
  return kRestAfterUploadMs;
}

int CAsyncUploadQueue::Count() const {
  AUTO_LOCK(m_pState->m_Mutex);
  return static_cast<int>(m_pState->m_Records.size());
}

bool CAsyncUploadQueue::HasWorker() const {
  AUTO_LOCK(m_pState->m_Mutex);
  return m_pState->m_hWorker != nullptr;
}

namespace {
CAsyncUploadQueue s_AsyncUploadQueue(&s_UploadGameStats);
} // namespace

void AsyncUpload(const char *pMapName, unsigned int blobVersion, unsigned int blobSize, const void *pBlob) {
  s_AsyncUploadQueue.Queue(pMapName, blobVersion, blobSize, pBlob);
}

// The receiving statistics server holds the same key; it is a setting so
// that a server with another key can be reached.
ConVar bench_upload_key("bench_upload_key", "7b3e91d4a05c62f8", FCVAR_PROTECTED | FCVAR_DONTRECORD,
                        "ICE key (16 hexadecimal digits) that enciphers uploaded benchmark results.");

namespace {

constexpr int kMaxBenchmarkFields = 255;
constexpr int kBenchmarkBlockBytes = 2048;

int CountFields(KeyValues *pFields) {
  int nFields = 0;
  for (KeyValues *pField = pFields ? pFields->GetFirstSubKey() : nullptr; pField; pField = pField->GetNextKey())
    ++nFields;
  return nFields;
}

// Exactly 16 hexadecimal digits, or false.
bool ParseIceKey(const char *pText, uint8_t key[8]) {
  if (!pText || std::strlen(pText) != 16 || std::strspn(pText, "0123456789abcdefABCDEF") != 16)
    return false;
  Q_hextobinary(pText, 16, key, 8);
  return true;
}

} // namespace

bool BuildBenchmarkDatagram(const char *pTableName, KeyValues *pFields, const uint8_t key[8],
                            std::vector<uint8_t> *pOut) {
  pOut->clear();
  const int nFields = CountFields(pFields);
  if (nFields > kMaxBenchmarkFields)
    return false;

  uint8_t block[kBenchmarkBlockBytes];
  bf_write inner(block, sizeof(block));
  inner.WriteByte(1);
  inner.WriteByte(1);
  inner.WriteString(pTableName ? pTableName : "");
  inner.WriteByte(nFields);
  for (KeyValues *pField = pFields ? pFields->GetFirstSubKey() : nullptr; pField; pField = pField->GetNextKey()) {
    inner.WriteString(pField->GetName());
    inner.WriteString(pField->GetFirstSubKey() ? "" : pField->GetString(nullptr, ""));
  }
  while (inner.GetNumBytesWritten() % CIceKey::BlockSize() != 0)
    inner.WriteByte(0);
  // A cut-off block would reach the server as a different, garbled record.
  if (inner.IsOverflowed())
    return false;

  const int nBlockBytes = inner.GetNumBytesWritten();
  CIceKey cipher(1);
  cipher.Set(key);
  for (int i = 0; i < nBlockBytes; i += CIceKey::BlockSize())
    cipher.Encrypt(block + i, block + i);

  *pOut = {'q', '\n', 1, static_cast<uint8_t>(nBlockBytes & 0xff), static_cast<uint8_t>(nBlockBytes >> 8)};
  pOut->insert(pOut->end(), block, block + nBlockBytes);
  return true;
}

bool UploadData(const char *pAddress, const char *pTableName, KeyValues *pFields) {
  const int nFields = CountFields(pFields);
  if (nFields > kMaxBenchmarkFields) {
    Host_Error("Too many fields in uploaddata (%i max = %i)\n", nFields, kMaxBenchmarkFields);
    return false;
  }
  uint8_t key[8];
  if (!ParseIceKey(bench_upload_key.GetString(), key)) {
    Warning("bench_upload_key must be 16 hexadecimal digits; nothing uploaded.\n");
    return false;
  }
  std::vector<uint8_t> datagram;
  if (!BuildBenchmarkDatagram(pTableName, pFields, key, &datagram)) {
    Warning("Benchmark results do not fit in one upload; nothing uploaded.\n");
    return false;
  }
  netadr_t to;
  if (!pAddress || !NET_StringToAdr(pAddress, &to))
    return false;
  CBlockingUDPSocket udp;
  if (!udp.IsValid())
    return false;
  udp.SendSocketMessage(to, datagram.data(), static_cast<int>(datagram.size()));
  return true;
}
