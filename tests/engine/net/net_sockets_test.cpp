// Opening the slots' sockets (busy ports, retries, the server slot's
// refusal to move), address text, mode switching and the bit-buffer error
// reporter.
#include "net_test_driver.h"

#include <unistd.h>

namespace {

// A UDP socket of the test's own on 127.0.0.1; port 0 lets the system pick.
int BindTestSocket(uint16 port, uint16 *pBound = nullptr) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(0x7f000001);
  sin.sin_port = htons(port);
  if (bind(s, reinterpret_cast<sockaddr *>(&sin), sizeof(sin)) != 0) {
    close(s);
    return -1;
  }
  socklen_t len = sizeof(sin);
  getsockname(s, reinterpret_cast<sockaddr *>(&sin), &len);
  if (pBound)
    *pBound = ntohs(sin.sin_port);
  return s;
}

// Holds ten consecutive ports on 127.0.0.1; answers the first.
uint16 HoldTenPorts(std::vector<int> *pHeld) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    uint16 first = 0;
    const int probe = BindTestSocket(0, &first);
    close(probe);
    if (first > 65000)
      continue;
    pHeld->clear();
    for (int i = 0; i < 10; ++i) {
      const int s = BindTestSocket(uint16(first + i));
      if (s < 0)
        break;
      pHeld->push_back(s);
    }
    if (pHeld->size() == 10)
      return first;
    for (int s : *pHeld)
      close(s);
  }
  return 0;
}

class NetSockets : public NetTest {
protected:
  void TearDown() override {
    for (int s : m_Held) {
      if (s >= 0)
        close(s);
    }
    NetTest::TearDown();
  }
  std::vector<int> m_Held;
};

TEST_F(NetSockets, BusyClientPortMovesUpToTenPortsThenAnyPort) {
  const uint16 first = HoldTenPorts(&m_Held);
  ASSERT_NE(first, 0);
  close(m_Held[3]);
  m_Held[3] = -1;

  Set("ip", "127.0.0.1");
  Set("hostport", "-1");
  Set("clientport", std::to_string(first).c_str());
  testing::internal::CaptureStdout();
  NET_SetMultiplayer(true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(NET_GetUDPPort(NS_CLIENT), first + 3);

  // All ten busy: any free port.
  NET_SetMultiplayer(false);
  m_Held[3] = BindTestSocket(uint16(first + 3));
  ASSERT_GE(m_Held[3], 0);
  testing::internal::CaptureStdout();
  NET_SetMultiplayer(true);
  testing::internal::GetCapturedStdout();
  const int port = NET_GetUDPPort(NS_CLIENT);
  EXPECT_NE(port, 0);
  EXPECT_TRUE(port < first || port >= first + 10) << port;
}

TEST_F(NetSockets, BusyServerPortEndsTheEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Ten busy ports, so that no retry can succeed.
  const uint16 first = HoldTenPorts(&m_Held);
  ASSERT_NE(first, 0);
  Set("ip", "127.0.0.1");
  Set("hostport", std::to_string(first).c_str());
  Set("clientport", "-1");
  EXPECT_EXIT(NET_SetMultiplayer(true), testing::ExitedWithCode(100),
              "Couldn't allocate any server IP port, tried 1 addresses");
}

TEST_F(NetSockets, AddressText) {
  g_Net.bNoDNS = true; // nothing here may reach a resolver
  const struct {
    const char *text;
    bool ok;
    const char *printed;
  } cases[] = {
      {"127.0.0.1:27015", true, "127.0.0.1:27015"},
      {"localhost", true, "127.0.0.1:0"},
      {"localhost:99", true, "127.0.0.1:99"},
      {"10.1.2.3", true, "10.1.2.3:0"},
      {"1.2.3", false, nullptr},
      {"1.2.3.4.5", false, nullptr},
      {"300.1.1.1", false, nullptr},
      {"myhost:27015", false, nullptr},
      {"", false, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    netadr_t adr;
    EXPECT_EQ(NET_StringToAdr(c.text, &adr), c.ok);
    if (c.ok) {
      EXPECT_STREQ(adr.ToString(), c.printed);
    }
  }
  const std::string longText = "1.2.3.4:" + std::string(300, '5');
  netadr_t adr;
  NET_StringToAdr(longText.c_str(), &adr); // cut, never overrun
  EXPECT_EQ(NET_GetUDPPort(-1), 0);
  EXPECT_EQ(NET_GetUDPPort(MAX_SOCKETS), 0);
}

TEST_F(NetSockets, ModeSwitchRefusals) {
  const struct {
    const char *cmdline;
    bool dedicated;
    bool ask;
    const char *message;
  } cases[] = {
      {"test -noip", false, true, "Warning! Multiplayer mode not available with -noip parameter.\n"},
      {"test -noip", true, true, "Warning! Dedicated not possible with -noip parameter.\n"},
      {"test -nogvtv", true, false, "Warning! Singleplayer mode not available on dedicated server.\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cmdline);
    NET_Shutdown();
    CommandLine()->CreateCmdLine(c.cmdline);
    Set("ip", "127.0.0.1");
    Set("hostport", "-1");
    Set("clientport", "-1");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    NET_Init(c.dedicated);
    NET_SetMultiplayer(c.ask);
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    EXPECT_FALSE(NET_IsMultiplayer());
  }
}

TEST_F(NetSockets, BitBufErrorsAreReportedOncePerNameAndKind) {
  InstallBitBufErrorHandler();
  unsigned char small[4];
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i) {
    bf_read reader("net_test_reader", small, sizeof(small));
    reader.ReadLongLong();
  }
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  SetBitBufErrorHandler(nullptr);
  const std::string line = "Error in bitbuf [net_test_reader]: buffer overrun. Debug in bitbuf_errorhandler";
  const size_t first = printed.find(line);
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find(line, first + 1), std::string::npos);
}

} // namespace
