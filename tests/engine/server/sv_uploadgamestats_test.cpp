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
#include "basis1/interface.h"
#include "outside/filesystem_test_util.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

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

} // namespace
