// The remote console server over real TCP on 127.0.0.1, and the
// remote-access service's request interpreter behind it.
#include "engine/console/cbuf_test_util.h"
#include "engine/console/console_fixture.h"
#include "engine/server/game_server_reset.h"
#include "engine/server/tcp_test_client.h"
#include "net/rcon_framing.h"
#include "server/server.h"
#include "server/sv_cvars.h"
#include "server/sv_filter.h"
#include "server/sv_rcon.h"
#include "server/sv_remoteaccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const std::vector<uint8> &v) { return std::string(v.begin(), v.end()); }

std::string Packet(int32 id, int32 type, const char *pFirst, const char *pSecond = "") {
  const std::vector<uint8> body = Rcon_Body(id, type, pFirst, pSecond);
  std::vector<uint8> packet;
  Rcon_AppendPacket(packet, body.data(), int(body.size()));
  return Bytes(packet);
}

struct Response {
  int32 id;
  int32 type;
  std::string rest;
};

// Splits a received stream into its packets.
std::vector<Response> Responses(const std::string &stream) {
  std::vector<Response> out;
  const auto *p = reinterpret_cast<const uint8 *>(stream.data());
  int offset = 0;
  int32 size;
  while (Rcon_ReadInt32(p, int(stream.size()), offset, &size) && size >= 8 &&
         int(stream.size()) - offset - 4 >= size) {
    Response r;
    Rcon_ReadInt32(p, int(stream.size()), offset + 4, &r.id);
    Rcon_ReadInt32(p, int(stream.size()), offset + 8, &r.type);
    r.rest = stream.substr(size_t(offset) + 12, size_t(size) - 8);
    out.push_back(r);
    offset += 4 + size;
  }
  return out;
}

class RconServerTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    ServerRemoteAccess().Reset();
    g_IPFilters.RemoveAll();
    m_nPort = FreeTcpPort();
    ASSERT_TRUE(m_Server.SetAddress(("127.0.0.1:" + std::to_string(m_nPort)).c_str()));
    ASSERT_TRUE(m_Server.CreateListenSocket());
    m_Server.SetPassword("secret");
  }
  void TearDown() override {
    g_IPFilters.RemoveAll();
    ServerRemoteAccess().Reset();
    for (ConVar *pVar : {&sv_rcon_minfailures, &sv_rcon_maxfailures, &sv_rcon_minfailuretime})
      pVar->Revert();
    ResetGameServer();
    EngineCommandTest::TearDown();
  }
  // A few frames: accept, read, answer.
  std::string Pump() {
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
      m_Server.RunFrame();
    return testing::internal::GetCapturedStdout();
  }
  void SetServerTime(float flSeconds) {
    sv.m_flTickInterval = 0.5f;
    sv.m_nTickCount = int(flSeconds * 2.0f);
  }

  CRConServer m_Server;
  int m_nPort = 0;
};

TEST_F(RconServerTest, AuthenticatesThenRunsCommands) {
  TcpTestClient tool(m_nPort);
  ASSERT_TRUE(tool.IsConnected());
  tool.Send(Packet(7, RCON_REQUEST_EXECCOMMAND, "echo before")); // not yet authenticated
  tool.Send(Packet(8, RCON_REQUEST_AUTH, "wrong"));
  Pump();
  std::vector<Response> got = Responses(tool.Receive());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, -1);
  EXPECT_EQ(got[0].type, RCON_RESPONSE_AUTH);
  EXPECT_EQ(got[0].rest, std::string("\0\0", 2));

  ConVar target("rcon_test_target", "0");
  tool.Send(Packet(9, RCON_REQUEST_AUTH, "secret"));
  tool.Send(Packet(10, RCON_REQUEST_EXECCOMMAND, "rcon_test_target 5"));
  Pump();
  got = Responses(tool.Receive());
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0].id, 9);
  EXPECT_EQ(got[0].type, RCON_RESPONSE_AUTH);
  EXPECT_EQ(target.GetInt(), 5);
}

TEST_F(RconServerTest, PacketsAreCutFromTheStreamWhateverTheSegments) {
  TcpTestClient tool(m_nPort);
  const std::string first = Packet(1, RCON_REQUEST_AUTH, "secret");
  const std::string second = Packet(2, RCON_REQUEST_VALUE, "rcon_test_value");
  ConVar value("rcon_test_value", "42");
  // Three bytes: not even read until more arrive.
  tool.Send(first.substr(0, 3));
  Pump();
  EXPECT_TRUE(Responses(tool.Receive(50)).empty());
  // The first packet split over two segments, the second in the same write.
  tool.Send(first.substr(3, 6));
  Pump();
  EXPECT_TRUE(Responses(tool.Receive(50)).empty());
  tool.Send(first.substr(9) + second);
  Pump();
  const std::vector<Response> got = Responses(tool.Receive());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, 1);
  EXPECT_EQ(got[1].id, 2);
  EXPECT_EQ(got[1].type, RCON_RESPONSE_VALUE);
  EXPECT_EQ(got[1].rest, std::string("rcon_test_value\0\x02\0\0\0" "42", 22));
}

TEST_F(RconServerTest, OversizedRequestCountsAsFailedLoginAndCloses) {
  TcpTestClient tool(m_nPort);
  std::vector<uint8> header;
  Rcon_AppendInt32(header, RCON_MAX_REQUEST_BODY + 1);
  tool.Send(Bytes(header) + "xy");
  Pump();
  EXPECT_TRUE(tool.PeerClosed());
  EXPECT_EQ(m_Server.GetConnectionCount(), 0);

  // A body of exactly the limit is a request.
  TcpTestClient other(m_nPort);
  // Its second text is over that text's limit: the rest of the body goes.
  const std::string filler(RCON_MAX_REQUEST_BODY - 8 - 7 - 1, 'x');
  std::vector<uint8> body = Rcon_Body(3, RCON_REQUEST_AUTH, "secret", filler.c_str());
  ASSERT_EQ(body.size(), size_t(RCON_MAX_REQUEST_BODY));
  std::vector<uint8> packet;
  Rcon_AppendPacket(packet, body.data(), int(body.size()));
  other.Send(Bytes(packet));
  Pump();
  const std::vector<Response> got = Responses(other.Receive());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, 3);
}

TEST_F(RconServerTest, SixFailuresWithinThirtySecondsBanTheAddress) {
  TcpTestClient tool(m_nPort);
  for (int i = 0; i < 5; ++i) {
    SetServerTime(float(i * 5));
    tool.Send(Packet(i, RCON_REQUEST_AUTH, "guess"));
    EXPECT_EQ(Pump(), "");
    const std::vector<Response> got = Responses(tool.Receive());
    ASSERT_EQ(got.size(), 1u) << i;
    EXPECT_EQ(got[0].id, -1);
  }
  EXPECT_TRUE(g_IPFilters.IsEmpty());
  SetServerTime(29.0f);
  tool.Send(Packet(5, RCON_REQUEST_AUTH, "guess"));
  EXPECT_NE(Pump().find("Banning 127.0.0.1 for rcon hacking attempts\n"), std::string::npos);
  EXPECT_TRUE(tool.PeerClosed());
  ASSERT_EQ(g_IPFilters.Count(), 1);
  netadr_t adr;
  adr.SetFromString("127.0.0.1:5000");
  EXPECT_TRUE(Filter_ShouldDiscard(adr));
  // The banned address gets no new connection.
  TcpTestClient again(m_nPort);
  Pump();
  EXPECT_TRUE(again.PeerClosed());
  EXPECT_EQ(m_Server.GetConnectionCount(), 0);
}

TEST_F(RconServerTest, FailureCountsByWindowTotalAndSwappedLimits) {
  netadr_t a;
  a.SetFromString("10.0.0.1:1");
  // Spread out, the 11th failure bans regardless of timing.
  for (int i = 0; i < 10; ++i) {
    SetServerTime(float(i * 100));
    EXPECT_FALSE(m_Server.RecordFailedLogin(a)) << i;
  }
  SetServerTime(1000.0f);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(m_Server.RecordFailedLogin(a));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Banning 10.0.0.1 for rcon hacking attempts\n");

  sv_rcon_minfailures.SetValue(15);
  sv_rcon_maxfailures.SetValue(10);
  netadr_t b;
  b.SetFromString("10.0.0.2:1");
  m_Server.RecordFailedLogin(b);
  EXPECT_EQ(sv_rcon_minfailures.GetInt(), 10);
  EXPECT_EQ(sv_rcon_maxfailures.GetInt(), 15);
}

TEST_F(RconServerTest, ThirtyThirdAddressPushesOutTheOldestRecord) {
  netadr_t first;
  first.SetFromString("10.1.0.1:1");
  SetServerTime(0.0f);
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(m_Server.RecordFailedLogin(first));
  for (int i = 0; i < 32; ++i) {
    SetServerTime(float(i + 1));
    netadr_t other;
    other.SetFromString(("10.2.0." + std::to_string(i + 1) + ":1").c_str());
    m_Server.RecordFailedLogin(other);
  }
  // Its five failures were forgotten with its record: a sixth does not ban.
  SetServerTime(20.0f);
  EXPECT_FALSE(m_Server.RecordFailedLogin(first));
}

TEST_F(RconServerTest, NewPasswordDropsEveryConnection) {
  TcpTestClient tool(m_nPort);
  tool.Send(Packet(1, RCON_REQUEST_AUTH, "secret"));
  Pump();
  ASSERT_EQ(Responses(tool.Receive()).size(), 1u);
  m_Server.SetPassword("other");
  EXPECT_TRUE(tool.PeerClosed());
  EXPECT_FALSE(m_Server.IsPassword("secret"));
  EXPECT_TRUE(m_Server.IsPassword("other"));
  m_Server.SetPassword("");
  EXPECT_FALSE(m_Server.IsPassword(""));
}

// The interpreter alone: bodies in, responses out.
class RemoteAccessTest : public RconServerTest {
protected:
  ra_listener_id NewListener() {
    netadr_t adr;
    adr.SetFromString("127.0.0.1:4000");
    return ServerRemoteAccess().NewListener(true, &adr);
  }
  void Write(ra_listener_id listener, const std::string &body) {
    testing::internal::CaptureStdout();
    ServerRemoteAccess().WriteRequest(m_Server, listener, body.data(), int(body.size()));
    m_Output = testing::internal::GetCapturedStdout();
  }
  std::vector<Response> Read(ra_listener_id listener) {
    std::string stream;
    char buffer[4096];
    while (int n = ServerRemoteAccess().ReadResponse(listener, buffer, sizeof(buffer))) {
      std::vector<uint8> packet;
      Rcon_AppendPacket(packet, reinterpret_cast<uint8 *>(buffer), n);
      stream += Bytes(packet);
    }
    return Responses(stream);
  }
  static std::string Body(int32 id, int32 type, const char *a, const char *b = "") {
    return Bytes(Rcon_Body(id, type, a, b));
  }
  std::string m_Output;
};

TEST_F(RemoteAccessTest, ValueRequestsAreAnsweredOnlyAfterTheRightPassword) {
  ConVar value("ra_test_value", "seven");
  const ra_listener_id listener = NewListener();
  Write(listener, Body(1, RCON_REQUEST_VALUE, "ra_test_value"));
  EXPECT_TRUE(Read(listener).empty());

  Write(listener, Body(2, RCON_REQUEST_AUTH, "wrong") + Body(3, RCON_REQUEST_VALUE, "ra_test_value"));
  std::vector<Response> got = Read(listener);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, -1);

  Write(listener, Body(4, RCON_REQUEST_AUTH, "secret") + Body(5, RCON_REQUEST_VALUE, "ra_test_value"));
  got = Read(listener);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, 4);
  EXPECT_EQ(got[1].id, 5);
  EXPECT_EQ(got[1].rest, std::string("ra_test_value\0\x05\0\0\0seven", 23));
}

TEST_F(RemoteAccessTest, CommandsRunOnlyWhenAuthenticatedAndTruncatedBodiesStop) {
  ConVar target("ra_test_target", "0");
  const ra_listener_id listener = NewListener();
  Write(listener, Body(1, RCON_REQUEST_EXECCOMMAND, "ra_test_target 1"));
  EXPECT_EQ(target.GetInt(), 0);
  EXPECT_EQ(m_Output, "rcon from \"127.0.0.1:4000\": Bad Password\n");

  Write(listener, Body(2, RCON_REQUEST_AUTH, "secret"));
  Read(listener);
  // An id, a command type and one byte of an unterminated text: nothing runs.
  Write(listener, Body(3, RCON_REQUEST_EXECCOMMAND, "x").substr(0, 9));
  EXPECT_EQ(m_Output, "");
  Write(listener, Body(4, RCON_REQUEST_EXECCOMMAND, "ra_test_target 2"));
  EXPECT_EQ(target.GetInt(), 2);
  EXPECT_EQ(m_Output, "rcon from \"127.0.0.1:4000\": command \"ra_test_target 2\"\n");
  // A text over its limit drops the rest of the body.
  Write(listener, Body(5, RCON_REQUEST_EXECCOMMAND, std::string(600, 'x').c_str()) +
                      Body(6, RCON_REQUEST_EXECCOMMAND, "ra_test_target 3"));
  EXPECT_EQ(target.GetInt(), 2);
  // Set-value runs "<name> <value>".
  Write(listener, Body(7, RCON_REQUEST_SETVALUE, "ra_test_target", "4"));
  EXPECT_EQ(target.GetInt(), 4);
}

TEST_F(RemoteAccessTest, SpecialValuesAndOversizedReads) {
  const ra_listener_id listener = NewListener();
  Write(listener, Body(1, RCON_REQUEST_AUTH, "secret"));
  Read(listener);
  Run("addip 0 1.2.3.4\n");
  EXPECT_EQ(ServerRemoteAccess().GetValue("banlist"), "1 1.2.3.4 : 0.000 min\n");
  const std::string address = ServerRemoteAccess().GetValue("ipaddress");
  EXPECT_NE(address.find(':'), std::string::npos) << address;
  EXPECT_EQ(ServerRemoteAccess().GetValue("no_such_value"), "");
  EXPECT_EQ(ServerRemoteAccess().GetValue("uptime").size(), 4u);

  // A response larger than the reader's buffer is dropped.
  Write(listener, Body(2, RCON_REQUEST_VALUE, "banlist"));
  char small[8];
  EXPECT_EQ(ServerRemoteAccess().ReadResponse(listener, small, sizeof(small)), 0);
  EXPECT_EQ(ServerRemoteAccess().GetResponseSize(listener), 0);
}

} // namespace
