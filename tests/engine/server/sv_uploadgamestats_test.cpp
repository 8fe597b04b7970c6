// The game-statistics service: the switches that turn statistics off, the
// machine identity kept in the user's registry, uploads refused while no
// statistics server is known, and the report/upload exchange with a
// statistics server on loopback.
#include "iuploadgamestats.h"
#include "server/sv_plexoutils.h"
#include "server/sv_uploadgamestats.h"

#include "os/os_socket.h"

#include "host/sys_registry.h"

#include "basis0/icommandline.h"
#include "basis0/threadtools.h"
#include "basis1/convar.h"
#include "basis1/icekey.h"
#include "basis1/interface.h"
#include "basis1/keyvalues.h"
#include "outside/filesystem_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern ConVar bench_upload_key;

namespace {

class UploadGameStatsTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QUARN_REGISTRY_FILE", (m_Dir / "registry.txt").c_str(), 1);
    m_pStats = static_cast<IUploadGameStats *>(CreateInterfaceInternal("ServerUploadGameStats001", nullptr));
    ASSERT_NE(m_pStats, nullptr);
  }
  void TearDown() override {
    CommandLine()->CreateCmdLine("test");
    unsetenv("QUARN_REGISTRY_FILE");
  }

  ScratchFolder m_Dir;
  IUploadGameStats *m_pStats = nullptr;
};

TEST_F(UploadGameStatsTest, StatisticsAreOnUnlessSwitchedOff) {
  const struct {
    const char *pCommandLine;
    int nDisableGameStats; // -1: no value stored
    bool bEnabled;
  } cases[] = {
      {"test", -1, true},
      {"test", 0, true},
      {"test", 1, false},
      {"test -nogamestats", 0, false},
      {"test -nogamestats", -1, false},
  };
  for (const auto &c : cases) {
    CommandLine()->CreateCmdLine(c.pCommandLine);
    std::unique_ptr<IRegistry> pRegistry(CreateRegistryAccess("Plexo"));
    pRegistry->SetInt("DisableGameStats", c.nDisableGameStats < 0 ? 0 : c.nDisableGameStats);
    EXPECT_EQ(m_pStats->IsGameStatsLoggingEnabled(), c.bEnabled)
        << c.pCommandLine << " " << c.nDisableGameStats;
  }
}

TEST_F(UploadGameStatsTest, TheMachineIdentityIsMadeOnceAndKept) {
  char first[64], second[64];
  m_pStats->GetPseudoUniqueId(first, sizeof(first));
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{16}"))) << first;
  m_pStats->GetPseudoUniqueId(second, sizeof(second));
  EXPECT_STREQ(first, second);
  std::unique_ptr<IRegistry> pRegistry(CreateRegistryAccess("Plexo"));
  EXPECT_STREQ(pRegistry->GetString("PseudoUUID", ""), first);

  char small[5];
  m_pStats->GetPseudoUniqueId(small, sizeof(small));
  EXPECT_EQ(std::string(small), std::string(first, 4)) << "cut to the buffer";
  m_pStats->GetPseudoUniqueId(nullptr, 0); // nothing to fill
}

TEST_F(UploadGameStatsTest, UploadsAreRefusedWithoutAStatisticsServer) {
  const char blob[] = "stats";
  m_pStats->InitConnection();
  m_pStats->UpdateConnection();
  EXPECT_FALSE(m_pStats->UploadGameStats("boxroom", 1, sizeof(blob), blob));
  EXPECT_FALSE(m_pStats->ReservedQuery());
  EXPECT_FALSE(m_pStats->IsHDREnabled());
}

// The platform's answers: a statistics server on loopback.
class LoopbackUtils final : public IPlexoUtils {
public:
  uint32_t GetAppID() override { return 420; }
  int GetConnectedUniverse() override { return 1; }
  void GetCSERIPPort(uint32_t *pIP, uint16_t *pPort) override {
    *pIP = 0x7f000001;
    *pPort = m_nPort;
  }
  uint16_t m_nPort = 0;
};

SOCKET BoundLoopback(int type, uint16_t *pPort) {
  SOCKET s = socket(AF_INET, type, 0);
  sockaddr_in adr{};
  adr.sin_family = AF_INET;
  adr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(adr);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr *>(&adr), sizeof(adr)), 0);
  getsockname(s, reinterpret_cast<sockaddr *>(&adr), &length);
  *pPort = ntohs(adr.sin_port);
  return s;
}

std::vector<uint8_t> ReceiveExactly(SOCKET s, size_t n) {
  std::vector<uint8_t> data;
  uint8_t buffer[256];
  while (data.size() < n) {
    const ssize_t got = recv(s, buffer, std::min(sizeof(buffer), n - data.size()), 0);
    if (got <= 0)
      break;
    data.insert(data.end(), buffer, buffer + got);
  }
  return data;
}

// One datagram, waited for.
std::vector<uint8_t> ReceiveExactlyDatagram(SOCKET s) {
  uint8_t buffer[4096];
  const ssize_t got = recv(s, buffer, sizeof(buffer), 0);
  return std::vector<uint8_t>(buffer, buffer + std::max<ssize_t>(got, 0));
}

// One report answered with the given reply head; with disposition 2 the
// TCP side acknowledges the protocol with protocolAck and, when accepted,
// takes the blob. What arrived is kept for the checks.
struct FakeStatsServer {
  uint8_t m_Type = 'l', m_Disposition = 2, m_ProtocolAck = 1;
  std::vector<uint8_t> m_Report, m_Handshake, m_Request, m_Blob, m_Close;
  bool m_bTcpEnded = false;

  void Serve(SOCKET udp, SOCKET tcp, uint16_t nTcpPort) {
    uint8_t buffer[4096];
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    const ssize_t got =
        recvfrom(udp, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr *>(&from), &length);
    m_Report.assign(buffer, buffer + std::max<ssize_t>(got, 0));
    const uint8_t reply[13] = {
        m_Type, 1,    m_Disposition, 127, 0, 0, 1, uint8_t(nTcpPort), uint8_t(nTcpPort >> 8),
        0xcd,   0xab, 0x34,          0x12};
    sendto(udp, reply, sizeof(reply), 0, reinterpret_cast<sockaddr *>(&from), length);
    if (m_Type != 'l' || m_Disposition != 2)
      return;
    SOCKET conn = accept(tcp, nullptr, nullptr);
    m_Handshake = ReceiveExactly(conn, 4);
    send(conn, &m_ProtocolAck, 1, 0);
    if (m_ProtocolAck) {
      m_Request = ReceiveExactly(conn, 21);
      const uint8_t permit = 0, ok = 1;
      send(conn, &permit, 1, 0);
      m_Blob = ReceiveExactly(conn, 5);
      send(conn, &ok, 1, 0);
      m_Close = ReceiveExactly(conn, 5);
    }
    m_bTcpEnded = ReceiveExactly(conn, 1).empty(); // nothing more, then closed
    closesocket(conn);
  }
};

TEST_F(UploadGameStatsTest, ReportAndUploadWithAStatisticsServer) {
  const struct {
    const char *pName;
    uint8_t type, disposition, protocolAck;
    bool bResult;
  } cases[] = {
      {"the blob uploaded", 'l', 2, 1, true},
      {"the blob not wanted: no TCP", 'l', 1, 1, true},
      {"an answer of the wrong type", 'm', 2, 1, false},
      {"the protocol refused before the request", 'l', 2, 0, false},
  };
  LoopbackUtils utils;
  PlexoUtils_SetForTest(&utils);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pName);
    uint16_t nTcpPort = 0;
    SOCKET udp = BoundLoopback(SOCK_DGRAM, &utils.m_nPort);
    SOCKET tcp = BoundLoopback(SOCK_STREAM, &nTcpPort);
    ASSERT_EQ(listen(tcp, 1), 0);
    FakeStatsServer server;
    server.m_Type = c.type;
    server.m_Disposition = c.disposition;
    server.m_ProtocolAck = c.protocolAck;
    std::thread thread([&] { server.Serve(udp, tcp, nTcpPort); });

    m_pStats->InitConnection();
    const char blob[] = "abcd";
    EXPECT_EQ(m_pStats->UploadGameStats("boxroom", 3, 5, blob), c.bResult);
    thread.join();
    closesocket(udp);
    closesocket(tcp);

    const std::vector<uint8_t> report = {'k', '\n', 2, 0xa4, 1, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(server.m_Report, report);
    if (c.type == 'l' && c.disposition == 2) {
      EXPECT_EQ(server.m_Handshake, (std::vector<uint8_t>{0, 0, 0, 1}));
      EXPECT_TRUE(server.m_bTcpEnded);
    }
    if (c.bResult && c.disposition == 2) {
      const std::vector<uint8_t> request = {0, 0, 0, 17, 1, 0x12, 0x34, 0xab, 0xcd, 0, 0,
                                            0, 5, 0, 0,  0, 0,    0,    0,    0,    0};
      EXPECT_EQ(server.m_Request, request);
      EXPECT_EQ(server.m_Blob, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 0}));
      EXPECT_EQ(server.m_Close, (std::vector<uint8_t>{0, 0, 0, 1, 0}));
    }
    if (!c.protocolAck) {
      EXPECT_TRUE(server.m_Request.empty());
    }
  }
  PlexoUtils_SetForTest(nullptr);
  m_pStats->InitConnection();
}

TEST_F(UploadGameStatsTest, ReportRepliesOfAnyBytesAreReadOrRefused) {
  const struct {
    std::vector<uint8_t> bytes;
    int nResult;
    bool bSendBlob;
  } cases[] = {
      {{}, kStatsUploadBadReply, false},
      {{'l'}, kStatsUploadBadReply, false},
      {{'l', 2, 2}, kStatsUploadBadReply, false},
      {{'l', 1}, kStatsUploadOK, false},
      {{'l', 1, 0}, kStatsUploadOK, false},
      // Asked for the blob without saying where to: refused, nothing read past the end.
      {{'l', 1, 2, 127, 0, 0, 1}, kStatsUploadBadReply, false},
      {{'l', 1, 2, 10, 1, 2, 3, 0x87, 0x69, 1, 0, 0, 0}, kStatsUploadOK, true},
  };
  for (const auto &c : cases) {
    StatsReportReply reply;
    EXPECT_EQ(StatsParseReportReply(c.bytes.data(), int(c.bytes.size()), &reply), c.nResult)
        << c.bytes.size();
    EXPECT_EQ(reply.m_bSendBlob, c.bSendBlob);
    if (reply.m_bSendBlob) {
      EXPECT_STREQ(reply.m_UploadAddress.ToString(), "10.1.2.3:27015");
      EXPECT_EQ(reply.m_nContext, 1u);
    }
  }
  std::mt19937 rng(5135);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bytes(rng() % 20);
    for (uint8_t &b : bytes)
      b = uint8_t(rng());
    if (!bytes.empty() && (i & 1))
      bytes[0] = 'l';
    StatsReportReply reply;
    const int nResult = StatsParseReportReply(bytes.data(), int(bytes.size()), &reply);
    EXPECT_TRUE(nResult == kStatsUploadOK || nResult == kStatsUploadBadReply);
  }
}

// Records each upload it is asked for, with the queue's clock at the time.
class RecordingUploader final : public IUploadGameStats {
public:
  struct Call {
    std::string m_MapName;
    unsigned m_nVersion;
    std::vector<uint8_t> m_Blob;
    unsigned m_nAtMs;
  };
  bool UploadGameStats(const char *pMapName, unsigned int version, unsigned int size, const void *pBlob) override {
    const auto *pBytes = static_cast<const uint8_t *>(pBlob);
    m_Calls.push_back({pMapName, version, std::vector<uint8_t>(pBytes, pBytes + size), m_nNowMs});
    m_Uploaded.Set();
    return true;
  }
  void InitConnection() override {}
  void UpdateConnection() override {}
  bool IsGameStatsLoggingEnabled() override { return true; }
  void GetPseudoUniqueId(char *, int) override {}
  bool ReservedQuery() override { return false; }
  bool IsHDREnabled() override { return false; }

  std::vector<Call> m_Calls;
  unsigned m_nNowMs = 0;
  CThreadEvent m_Uploaded;
};

TEST(AsyncUploadQueue, UploadsRunOneAtATimeTenSecondsApartOldestFirst) {
  RecordingUploader uploader;
  CAsyncUploadQueue queue(&uploader, false);
  uint8_t first[] = {1, 2, 3};
  queue.Queue("boxroom", 7, sizeof(first), first);
  first[0] = 99; // the queue holds its own copy
  queue.Queue(nullptr, 8, 0, nullptr);
  queue.Queue("ignored", 9, 4, nullptr); // a size without bytes is refused
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_FALSE(queue.HasWorker());

  // The worker's turns, each followed by the rest it asks for.
  std::vector<unsigned> rests;
  for (int i = 0; i < 3; ++i) {
    const unsigned nRest = queue.ServiceOne();
    rests.push_back(nRest);
    uploader.m_nNowMs += nRest;
  }
  EXPECT_EQ(rests, (std::vector<unsigned>{10000, 10000, 60000}));
  ASSERT_EQ(uploader.m_Calls.size(), 2u);
  EXPECT_EQ(uploader.m_Calls[0].m_MapName, "boxroom");
  EXPECT_EQ(uploader.m_Calls[0].m_nVersion, 7u);
  EXPECT_EQ(uploader.m_Calls[0].m_Blob, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(uploader.m_Calls[1].m_MapName, "");
  EXPECT_TRUE(uploader.m_Calls[1].m_Blob.empty());
  EXPECT_EQ(uploader.m_Calls[1].m_nAtMs - uploader.m_Calls[0].m_nAtMs, 10000u);

  // Queued while the worker rests on an empty queue: taken at its next turn.
  queue.Queue("late", 1, 1, "x");
  EXPECT_EQ(queue.ServiceOne(), 10000u);
  EXPECT_EQ(uploader.m_Calls.back().m_MapName, "late");
  EXPECT_EQ(uploader.m_Calls.back().m_nAtMs, 80000u);
}

TEST(AsyncUploadQueue, TheWorkerStartsWithTheFirstUploadAndStopsWithTheQueue) {
  RecordingUploader uploader;
  {
    CAsyncUploadQueue queue(&uploader);
    EXPECT_FALSE(queue.HasWorker());
    queue.Queue("first", 1, 2, "ab");
    EXPECT_TRUE(queue.HasWorker());
    ASSERT_TRUE(uploader.m_Uploaded.Wait(60000)) << "the first upload runs at once";
    // The worker now rests 10 s; this one waits, and is dropped with the queue.
    queue.Queue("second", 2, 2, "cd");
    EXPECT_EQ(queue.Count(), 1);
  } // the resting worker is woken and joined here; nothing runs on
  ASSERT_EQ(uploader.m_Calls.size(), 1u);
  EXPECT_EQ(uploader.m_Calls[0].m_MapName, "first");
}

TEST_F(UploadGameStatsTest, AStatRecordOfTheClientReachesTheStatisticsServer) {
  LoopbackUtils utils;
  PlexoUtils_SetForTest(&utils);
  uint16_t nTcpPort = 0;
  SOCKET udp = BoundLoopback(SOCK_DGRAM, &utils.m_nPort);
  SOCKET tcp = BoundLoopback(SOCK_STREAM, &nTcpPort);
  ASSERT_EQ(listen(tcp, 1), 0);
  m_pStats->InitConnection();
  FakeStatsServer server;
  std::thread thread([&] { server.Serve(udp, tcp, nTcpPort); });

  // The engine's queue: its worker uploads through the engine's service.
  AsyncUpload("boxroom", 3, 5, "abcd");
  thread.join();
  closesocket(udp);
  closesocket(tcp);
  EXPECT_EQ(server.m_Blob, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 0}));
  EXPECT_TRUE(server.m_bTcpEnded);
  PlexoUtils_SetForTest(nullptr);
}

// The enciphered block of a datagram, deciphered with the key.
std::vector<uint8_t> Decipher(const std::vector<uint8_t> &datagram, const uint8_t key[8]) {
  std::vector<uint8_t> block(datagram.begin() + 5, datagram.end());
  CIceKey cipher(1);
  cipher.Set(key);
  for (size_t i = 0; i + 8 <= block.size(); i += 8)
    cipher.Decrypt(&block[i], &block[i]);
  return block;
}

std::string Hex(const std::vector<uint8_t> &bytes) {
  std::string text;
  char digits[3];
  for (uint8_t b : bytes) {
    std::snprintf(digits, sizeof(digits), "%02x", b);
    text += digits;
  }
  return text;
}

constexpr uint8_t kTestKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

TEST(BenchmarkDatagram, TheBlockIsPaddedToWholeCipherBlocksAndEnciphered) {
  // 1 1, "ab\0", count, "x\0" "yz\0", "cdefghi\0" "\0": 20 bytes, padded to 24.
  KeyValues *pFields = new KeyValues("benchmark");
  pFields->SetString("x", "yz");
  pFields->SetString("cdefghi", "");
  std::vector<uint8_t> datagram;
  ASSERT_TRUE(BuildBenchmarkDatagram("ab", pFields, kTestKey, &datagram));
  pFields->deleteThis();
  ASSERT_EQ(datagram.size(), 29u);
  EXPECT_EQ(std::vector<uint8_t>(datagram.begin(), datagram.begin() + 5), (std::vector<uint8_t>{'q', '\n', 1, 24, 0}));
  const std::vector<uint8_t> plain = {1, 1, 'a', 'b', 0, 2, 'x', 0, 'y', 'z', 0, 'c', 'd', 'e', 'f', 'g', 'h', 'i',
                                      0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Decipher(datagram, kTestKey), plain);
  EXPECT_NE(std::vector<uint8_t>(datagram.begin() + 5, datagram.end()), plain);
}

// The same bytes the independent reader (tests/wire/bench_datagram.py)
// deciphers and checks field by field.
TEST(BenchmarkDatagram, MatchesTheBytesTheIndependentReaderChecks) {
  KeyValues *pFields = new KeyValues("benchmark");
  pFields->SetString("framerate", "61.5");
  pFields->SetString("cpu", "");
  std::vector<uint8_t> datagram;
  ASSERT_TRUE(BuildBenchmarkDatagram("benchmark", pFields, kTestKey, &datagram));
  pFields->deleteThis();
  EXPECT_EQ(Hex(datagram), "710a01280086ba3f283912d98e287eaa4e377d80ab7ec42fce7253e4112f837899b098d2369efd2e6529b7a459");
}

TEST(BenchmarkDatagram, FieldCountAndSizeLimits) {
  const struct {
    int nFields;
    size_t nValueLength;
    bool bBuilt;
  } cases[] = {
      {0, 1, true},
      {255, 1, true},
      {256, 1, false}, // more than a count byte holds
      {1, 2000, true},
      {1, 2100, false}, // beyond the 2048-byte block: not sent cut off
  };
  for (const auto &c : cases) {
    KeyValues *pFields = new KeyValues("benchmark");
    const std::string value(c.nValueLength, 'v');
    for (int i = 0; i < c.nFields; ++i)
      pFields->SetString(("f" + std::to_string(i)).c_str(), value.c_str());
    std::vector<uint8_t> datagram;
    EXPECT_EQ(BuildBenchmarkDatagram("t", pFields, kTestKey, &datagram), c.bBuilt) << c.nFields << " " << c.nValueLength;
    if (c.bBuilt) {
      const std::vector<uint8_t> block = Decipher(datagram, kTestKey);
      EXPECT_EQ(block.size() % 8, 0u);
      EXPECT_EQ(block[4], c.nFields);
    } else {
      EXPECT_TRUE(datagram.empty());
    }
    pFields->deleteThis();
  }
}

TEST(BenchmarkDatagram, UploadDataSendsUnderTheKeySetting) {
  uint16_t nPort = 0;
  SOCKET udp = BoundLoopback(SOCK_DGRAM, &nPort);
  const std::string address = "127.0.0.1:" + std::to_string(nPort);
  KeyValues *pFields = new KeyValues("benchmark");
  pFields->SetString("framerate", "61.5");
  auto Receive = [&] {
    uint8_t buffer[4096];
    const ssize_t got = recv(udp, buffer, sizeof(buffer), MSG_DONTWAIT);
    return std::vector<uint8_t>(buffer, buffer + std::max<ssize_t>(got, 0));
  };
  const std::string defaultKey = bench_upload_key.GetDefault();

  const struct {
    const char *pKey;
    const char *pAddress;
    bool bSent;
  } cases[] = {
      {nullptr, address.c_str(), true}, // the default key
      {"0123456789ABCDEF", address.c_str(), true},
      {"0123456789abcde", address.c_str(), false},  // too short
      {"0123456789abcdeg", address.c_str(), false}, // not hexadecimal
      {nullptr, "not an address", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pKey ? c.pKey : "default");
    bench_upload_key.SetValue(c.pKey ? c.pKey : defaultKey.c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(UploadData(c.pAddress, "benchmark", pFields), c.bSent) << c.pAddress;
    testing::internal::GetCapturedStdout();
    const std::vector<uint8_t> got = c.bSent ? ReceiveExactlyDatagram(udp) : Receive();
    if (!c.bSent) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    uint8_t key[8];
    for (int i = 0; i < 8; ++i)
      key[i] = uint8_t(std::stoi(std::string(bench_upload_key.GetString() + 2 * i, 2), nullptr, 16));
    std::vector<uint8_t> expected;
    ASSERT_TRUE(BuildBenchmarkDatagram("benchmark", pFields, key, &expected));
    EXPECT_EQ(got, expected);
  }
  bench_upload_key.SetValue(defaultKey.c_str());

  // 256 fields raise the engine error and send nothing.
  for (int i = 0; i < 256; ++i)
    pFields->SetString(("f" + std::to_string(i)).c_str(), "1");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(UploadData(address.c_str(), "benchmark", pFields));
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Too many fields in uploaddata (257 max = 255)"), std::string::npos) << said;
  EXPECT_TRUE(Receive().empty());
  pFields->deleteThis();
  closesocket(udp);
}

} // namespace
