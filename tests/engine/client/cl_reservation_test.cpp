// Lobby reservations: the request block (length, cipher, settings limit),
// the resends and the outcome handed to the caller.
#include "clientstate_test_util.h"

#include "client/cl_reservation.h"
#include "net/net_local.h"
#include "net/net_reservation.h"

#include "basis1/keyvalues.h"
#include "basis1/utlbuffer.h"

#include <string>

namespace {

// A settings tree whose binary form is exactly nBytes long.
KeyValues *SettingsOfSize(int nBytes) {
  KeyValues *pTree = new KeyValues("settings");
  pTree->SetString("map", "");
  CUtlBuffer empty;
  pTree->WriteAsBinary(empty);
  pTree->SetString("map", std::string(size_t(nBytes - empty.TellPut()), 'x').c_str());
  CUtlBuffer check;
  pTree->WriteAsBinary(check);
  EXPECT_EQ(check.TellPut(), nBytes);
  return pTree;
}

struct Outcome {
  int calls = 0;
  IMatchAsyncOperation *pOperation = nullptr;
};

void Finished(IMatchAsyncOperation *pOperation, void *pContext) {
  Outcome *pOutcome = static_cast<Outcome *>(pContext);
  ++pOutcome->calls;
  pOutcome->pOperation = pOperation;
}

class ClientReservation : public ClientStateTest {
protected:
  // Reserving switches networking to multiplayer: it is on from the start,
  // on ports the system picks. The server slot's own 127.0.0.1 port is this
  // process's server, reached over the loopback queues.
  void SetUp() override {
    ClientStateTest::SetUp();
    Set("ip", "127.0.0.1");
    Set("hostport", "-1");
    Set("clientport", "-1");
    Printed([] { NET_SetMultiplayer(true); });
    m_nPort = uint16(g_Net.sockets[NS_SERVER].nPort);
    m_Address = "127.0.0.1:" + std::to_string(m_nPort);
  }
  void TearDown() override {
    if (m_pOperation)
      m_pOperation->Release();
    ClientStateTest::TearDown();
  }

  void Reserve(KeyValues *pSettings, uint64_t cookie = 0x1122334455667788ull) {
    ServerReservationRequest request;
    request.m_pPublicAddress = m_Address.c_str();
    request.m_pPrivateAddress = m_Address.c_str();
    request.m_uiCookie = cookie;
    request.m_pSettings = pSettings;
    request.m_pfnCallback = Finished;
    request.m_pCallbackContext = &m_Outcome;
    request.m_ppOperation = &m_pOperation;
    Printed([&] { m_Client.ReserveServer(request); });
  }

  // The reservation request the server got last, its block deciphered.
  struct Request {
    int32 protocol = 0, length = -1;
    Bytes block;
  };
  static Request ReadRequest(const SeenRequest &seen, int32 challenge) {
    Request r;
    bf_read in(seen.body.data(), int(seen.body.size()));
    r.protocol = in.ReadLong();
    r.length = in.ReadLong();
    if (in.IsOverflowed() || r.length < 0 || r.length > in.GetNumBytesLeft())
      return r;
    r.block.resize(size_t(r.length));
    in.ReadBytes(r.block.data(), r.length);
    NET_ReservationDecipher(challenge, r.block.data(), r.length);
    return r;
  }

  Outcome m_Outcome;
  IMatchAsyncOperation *m_pOperation = nullptr;
  uint16 m_nPort = 0;
  std::string m_Address; // the server slot's own 127.0.0.1 address
};

TEST_F(ClientReservation, TheBlockIsWholeEightByteUnitsOfMarkerCookieAndSettings) {
  const struct {
    int settings; // bytes of binary settings; -1 for none
    int length;
  } cases[] = {{-1, 16}, {40, 56}, {41, 64}, {600, 616}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.settings);
    KeyValues *pSettings = c.settings < 0 ? nullptr : SettingsOfSize(c.settings);
    Reserve(pSettings);
    if (pSettings)
      pSettings->deleteThis();
    PumpServer();
    ASSERT_FALSE(m_Server.m_Seen.empty());
    EXPECT_EQ(m_Server.m_Seen.back().text, "reserve0000000");
    m_Server.m_Seen.clear();

    OobPacket reply;
    reply.Challenge(0x5EED, 0).String("reserve0000000");
    EXPECT_TRUE(Feed(reply, TestAddress(m_nPort)));
    PumpServer();
    ASSERT_EQ(m_Server.m_Seen.size(), 1u);
    EXPECT_EQ(m_Server.m_Seen[0].type, 'n');
    const Request r = ReadRequest(m_Server.m_Seen[0], 0x5EED);
    EXPECT_EQ(r.protocol, GetHostVersion());
    EXPECT_EQ(r.length, c.length);
    ASSERT_EQ(r.block.size(), size_t(c.length));
    bf_read block(r.block.data(), int(r.block.size()));
    EXPECT_EQ(uint32(block.ReadLong()), NET_ReservationMarker());
    EXPECT_EQ(uint64_t(block.ReadLongLong()), 0x1122334455667788ull);
    EXPECT_EQ(block.ReadLong(), c.settings < 0 ? 0 : c.settings);
    m_Server.m_Seen.clear();
    m_pOperation->Release();
    m_pOperation = nullptr;
  }
}

TEST_F(ClientReservation, SettingsLongerThan600BytesFailTheReservationAtOnce) {
  KeyValues *pSettings = SettingsOfSize(601);
  Reserve(pSettings);
  pSettings->deleteThis();
  PumpServer();
  m_Server.m_Seen.clear();
  OobPacket reply;
  reply.Challenge(9, 0).String("reserve0000000");
  EXPECT_TRUE(Feed(reply, TestAddress(m_nPort)));
  PumpServer();
  EXPECT_TRUE(m_Server.m_Seen.empty()) << "no request without its block";
  EXPECT_EQ(m_Outcome.calls, 1);
  ASSERT_EQ(m_Outcome.pOperation, m_pOperation);
  EXPECT_EQ(m_pOperation->GetState(), IMatchAsyncOperation::AOS_FAILED);
  EXPECT_FALSE(m_Client.IsReservationPending());
}

TEST_F(ClientReservation, ThreeRequestsThreeSecondsApartThenFailure) {
  Reserve(nullptr);
  std::vector<double> sentAt;
  for (int step = 0; step <= 24; ++step) { // half seconds
    Printed([&] { m_Client.RunFrame(); });
    const size_t before = m_Server.m_Seen.size();
    PumpServer();
    if (m_Server.m_Seen.size() != before)
      sentAt.push_back(NET_GetTime());
    AdvanceTime(0.5);
  }
  EXPECT_EQ(sentAt, (std::vector<double>{0, 3, 6}));
  EXPECT_EQ(m_Outcome.calls, 1);
  EXPECT_EQ(m_pOperation->GetState(), IMatchAsyncOperation::AOS_FAILED);
  EXPECT_TRUE(m_pOperation->IsFinished());
  EXPECT_EQ(m_pOperation->GetResult(), 0u);
}

TEST_F(ClientReservation, OnlyAListedServerAnswers) {
  Reserve(nullptr);
  EXPECT_FALSE(m_Client.CheckForReservation(TestAddress(m_nPort, 0x7f000002), true));
  EXPECT_EQ(m_Outcome.calls, 0);

  OobPacket reply;
  reply.Byte('p').Long(GetHostVersion() + 1).Bit(1);
  EXPECT_TRUE(Feed(reply, TestAddress(m_nPort)));
  EXPECT_EQ(m_Outcome.calls, 0) << "another protocol is ignored";

  OobPacket granted;
  granted.Byte('p').Long(GetHostVersion()).Bit(1);
  EXPECT_TRUE(Feed(granted, TestAddress(m_nPort)));
  EXPECT_EQ(m_Outcome.calls, 1);
  EXPECT_EQ(m_pOperation->GetState(), IMatchAsyncOperation::AOS_SUCCEEDED);
  EXPECT_STREQ(reinterpret_cast<const char *>(uintptr_t(m_pOperation->GetResult())), m_Address.c_str());
  EXPECT_FALSE(m_Client.IsReservationPending());

  // Released by its holder, the operation is forgotten by the state.
  m_pOperation->Release();
  m_pOperation = nullptr;
  EXPECT_EQ(m_Client.m_pServerReservationOperation, nullptr);
}

} // namespace
