// The control messages: every one written, read back by a fresh object and
// compared; the limits of their readers and writers; and readers fed
// truncated and random bytes.
#include "net/netmessages_catalogue.h"
#include "net/netmessages_net.h"
#include "netmessages_test_util.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

struct RoundTripCase {
  MessageIdentity id;
  std::function<std::unique_ptr<INetMessage>()> makeFilled;
  std::function<std::unique_ptr<INetMessage>()> makeEmpty;
  std::function<void(const INetMessage &sent, const INetMessage &got)> compare;
};

template <typename T> const T &As(const INetMessage &msg) { return static_cast<const T &>(msg); }

std::vector<RoundTripCase> ControlCases() {
  return {
      {{net_Tick, "net_Tick", NET_GROUP_GENERIC, false, "ProcessTick"},
       [] { return std::make_unique<NET_Tick>(-123456, 0.015f, 0.00250f); },
       [] { return std::make_unique<NET_Tick>(); },
       [](const INetMessage &s, const INetMessage &g) {
         EXPECT_EQ(As<NET_Tick>(g).m_nTick, As<NET_Tick>(s).m_nTick);
         EXPECT_NEAR(As<NET_Tick>(g).m_flHostFrameTime, 0.015f, 0.00001f);
         EXPECT_NEAR(As<NET_Tick>(g).m_flHostFrameTimeStdDeviation, 0.0025f, 0.00001f);
       }},
      {{net_StringCmd, "net_StringCmd", NET_GROUP_STRINGCMD, true, "ProcessStringCmd"},
       [] { return std::make_unique<NET_StringCmd>("say \"hello there\"; kill\n"); },
       [] { return std::make_unique<NET_StringCmd>(); },
       [](const INetMessage &s, const INetMessage &g) {
         EXPECT_STREQ(As<NET_StringCmd>(g).m_szCommand, As<NET_StringCmd>(s).m_szCommand);
       }},
      {{net_SetConVar, "net_SetConVar", NET_GROUP_STRINGCMD, true, "ProcessSetConVar"},
       [] {
         auto msg = std::make_unique<NET_SetConVar>("name", "Wren");
         msg->AddConVar("rate", "30000");
         msg->AddConVar("cl_empty", "");
         return msg;
       },
       [] { return std::make_unique<NET_SetConVar>(); },
       [](const INetMessage &s, const INetMessage &g) {
         const auto &sent = As<NET_SetConVar>(s).m_ConVars;
         const auto &got = As<NET_SetConVar>(g).m_ConVars;
         ASSERT_EQ(got.Count(), sent.Count());
         for (int i = 0; i < sent.Count(); ++i) {
           EXPECT_STREQ(got[i].name, sent[i].name);
           EXPECT_STREQ(got[i].value, sent[i].value);
         }
       }},
      {{net_SignonState, "net_SignonState", NET_GROUP_SIGNON, true, "ProcessSignonState"},
       [] {
         auto msg = std::make_unique<NET_SignonState>(4, 17);
         msg->m_nNumServerPlayers = 3;
         msg->m_PlayerList.AddToTail(0xAB);
         msg->m_PlayerList.AddToTail(0x00);
         msg->SetMapName("fen_crossing");
         return msg;
       },
       [] { return std::make_unique<NET_SignonState>(); },
       [](const INetMessage &s, const INetMessage &g) {
         const auto &sent = As<NET_SignonState>(s);
         const auto &got = As<NET_SignonState>(g);
         EXPECT_EQ(got.m_nSignonState, sent.m_nSignonState);
         EXPECT_EQ(got.m_nSpawnCount, sent.m_nSpawnCount);
         EXPECT_EQ(got.m_nNumServerPlayers, sent.m_nNumServerPlayers);
         ASSERT_EQ(got.m_PlayerList.Count(), 2);
         EXPECT_EQ(got.m_PlayerList[0], 0xAB);
         EXPECT_STREQ(got.GetMapName(), "fen_crossing");
       }},
      {{net_SplitScreenUser, "net_SplitScreenUser", NET_GROUP_GENERIC, true, "ProcessSplitScreenUser"},
       [] { return std::make_unique<NET_SplitScreenUser>(0); },
       [] { return std::make_unique<NET_SplitScreenUser>(); },
       [](const INetMessage &, const INetMessage &g) { EXPECT_EQ(As<NET_SplitScreenUser>(g).m_nSlot, 0); }},
  };
}

TEST(NetMessagesControl, EveryMessageSurvivesTheRoundTrip) {
  for (const RoundTripCase &c : ControlCases()) {
    SCOPED_TRACE(c.id.name);
    std::unique_ptr<INetMessage> sent = c.makeFilled();
    std::unique_ptr<INetMessage> got = c.makeEmpty();
    ExpectIdentity(*sent, c.id);
    ExpectIdentity(*got, c.id);

    const WireMessage wire = WriteMessage(*sent);
    int nBitsRead = 0;
    ASSERT_TRUE(ReadMessage(wire.bytes, *got, &nBitsRead));
    EXPECT_EQ(nBitsRead, wire.bits); // the reader takes exactly what the writer put
    c.compare(*sent, *got);
    EXPECT_EQ(TraceOf(*got), TraceOf(*sent));

    // A fresh object written again gives the same bits.
    const WireMessage again = WriteMessage(*got);
    EXPECT_EQ(again.bytes, wire.bytes);

    // Every shorter packet fails the read instead of inventing fields.
    for (size_t n = 0; n < wire.bytes.size(); ++n) {
      std::unique_ptr<INetMessage> cut = c.makeEmpty();
      EXPECT_FALSE(ReadMessage(std::vector<uint8_t>(wire.bytes.begin(), wire.bytes.begin() + n), *cut))
          << n << " bytes";
    }
  }
}

TEST(NetMessagesControl, TraceTexts) {
  const struct {
    std::unique_ptr<INetMessage> msg;
    const char *text;
  } cases[] = {
      {std::make_unique<NET_Tick>(77, 0.0f, 0.0f), "net_Tick: tick 77"},
      {std::make_unique<NET_StringCmd>("status"), "net_StringCmd: \"status\""},
      {std::make_unique<NET_SetConVar>("rate", "5000"), "net_SetConVar: 1 cvars, \"rate\"=\"5000\""},
      {std::make_unique<NET_SetConVar>(), "net_SetConVar: 0 cvars, \"\"=\"\""},
      {std::make_unique<NET_SignonState>(6, 2), "net_SignonState: state 6, count 2"},
      {std::make_unique<NET_SplitScreenUser>(), "net_SplitScreenUser: slot -1"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.msg->ToString(), c.text);
}

TEST(NetMessagesControl, ProcessReachesTheHandlerOperation) {
  CRecordingHandler handler;
  CUtlVector<INetMessage *> messages;
  NetMsg_CreateControlMessages(&handler, messages);
  const char *operations[] = {"ProcessTick", "ProcessStringCmd", "ProcessSetConVar", "ProcessSignonState",
                              "ProcessSplitScreenUser"};
  ASSERT_EQ(messages.Count(), int(std::size(operations)));
  for (int i = 0; i < messages.Count(); ++i) {
    handler.m_bAnswer = true;
    EXPECT_TRUE(messages[i]->Process());
    EXPECT_EQ(handler.m_LastOperation, operations[i]);
    EXPECT_EQ(handler.m_pLastMessage, messages[i]);
    handler.m_bAnswer = false; // the handler's answer is the message's
    EXPECT_FALSE(messages[i]->Process());
    delete messages[i];
  }
}

// Frame times go in 16 bits of 0.00001 s, truncated and clamped.
TEST(NetMessagesControl, TickFrameTimesAreClampedHundredThousandths) {
  const struct {
    float seconds;
    unsigned units;
  } cases[] = {
      {0.0f, 0},
      {0.5f, 50000},
      {0.000019f, 1}, // truncated, not rounded
      {0.65535f, 65535},
      {0.7f, 65535},
      {1e30f, 65535},
      {-0.25f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 65535},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.seconds);
    NET_Tick sent(5, c.seconds, c.seconds);
    const WireMessage wire = WriteMessage(sent);
    ASSERT_EQ(wire.bits, NETMSG_TYPE_BITS + 32 + 16 + 16);
    bf_read raw(wire.bytes.data(), int(wire.bytes.size()));
    raw.ReadUBitLong(NETMSG_TYPE_BITS);
    EXPECT_EQ(raw.ReadLong(), 5);
    EXPECT_EQ(raw.ReadUBitLong(16), c.units);
    EXPECT_EQ(raw.ReadUBitLong(16), c.units);

    NET_Tick got;
    ASSERT_TRUE(ReadMessage(wire.bytes, got));
    EXPECT_FLOAT_EQ(got.m_flHostFrameTime, float(c.units) * 0.00001f);
    EXPECT_FLOAT_EQ(got.m_flHostFrameTimeStdDeviation, float(c.units) * 0.00001f);
  }
}

// The command text's reader keeps 1023 bytes; more fails rather than cuts.
TEST(NetMessagesControl, StringCmdTextLimit) {
  for (size_t nLength : {size_t(0), size_t(1023), size_t(1024), size_t(5000)}) {
    SCOPED_TRACE(nLength);
    const std::string text(nLength, 'x');
    const bool bFits = nLength <= 1023;

    // Built by hand, as a sender that ignores the limit would.
    std::vector<uint8_t> storage(8192);
    bf_write writer(storage.data(), int(storage.size()));
    writer.WriteUBitLong(net_StringCmd, NETMSG_TYPE_BITS);
    writer.WriteString(text.c_str());
    storage.resize(writer.GetNumBytesWritten());
    NET_StringCmd got;
    EXPECT_EQ(ReadMessage(storage, got), bFits);
    if (bFits) {
      EXPECT_EQ(got.m_szCommand, text);
    }

    // Our writer refuses what the far end could not read, and writes nothing.
    NET_StringCmd sent(text.c_str());
    const WireMessage wire = WriteMessage(sent, bFits);
    if (!bFits) {
      EXPECT_EQ(wire.bits, 0);
    }
  }

  NET_StringCmd empty;
  NET_StringCmd got;
  ASSERT_TRUE(ReadMessage(WriteMessage(empty).bytes, got));
  EXPECT_STREQ(got.m_szCommand, " NET_StringCmd NULL");
}

TEST(NetMessagesControl, SetConVarCountLimits) {
  // 255 variables fill the 8-bit count; 256 are refused, nothing written.
  for (int nCount : {255, 256}) {
    NET_SetConVar sent;
    for (int i = 0; i < nCount; ++i)
      sent.AddConVar(("var" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    const bool bFits = nCount <= NET_SetConVar::MAX_CONVARS;
    const WireMessage wire = WriteMessage(sent, bFits);
    if (!bFits) {
      EXPECT_EQ(wire.bits, 0);
      continue;
    }
    NET_SetConVar got;
    ASSERT_TRUE(ReadMessage(wire.bytes, got));
    ASSERT_EQ(got.m_ConVars.Count(), 255);
    EXPECT_STREQ(got.m_ConVars[254].name, "var254");
    EXPECT_STREQ(got.m_ConVars[254].value, "254");
  }

  // Names and values are cut to their 260-byte fields on reading, not failed.
  std::vector<uint8_t> storage(4096);
  bf_write writer(storage.data(), int(storage.size()));
  writer.WriteUBitLong(net_SetConVar, NETMSG_TYPE_BITS);
  writer.WriteByte(1);
  writer.WriteString(std::string(300, 'n').c_str());
  writer.WriteString(std::string(400, 'v').c_str());
  storage.resize(writer.GetNumBytesWritten());
  NET_SetConVar got;
  ASSERT_TRUE(ReadMessage(storage, got));
  EXPECT_EQ(std::string(got.m_ConVars[0].name), std::string(259, 'n'));
  EXPECT_EQ(std::string(got.m_ConVars[0].value), std::string(259, 'v'));

  // A count that claims more variables than the packet holds fails.
  std::vector<uint8_t> claim(64);
  bf_write liar(claim.data(), int(claim.size()));
  liar.WriteUBitLong(net_SetConVar, NETMSG_TYPE_BITS);
  liar.WriteByte(200);
  liar.WriteString("a");
  liar.WriteString("b");
  claim.resize(liar.GetNumBytesWritten());
  EXPECT_FALSE(ReadMessage(claim, got));
}

std::vector<uint8_t> SignonStateBytes(int32_t nPlayerListBytes, int32_t nMapNameBytes, char fill) {
  std::vector<uint8_t> storage(16384);
  bf_write writer(storage.data(), int(storage.size()));
  writer.WriteUBitLong(net_SignonState, NETMSG_TYPE_BITS);
  writer.WriteByte(3);
  writer.WriteLong(9);
  writer.WriteLong(0);
  writer.WriteLong(nPlayerListBytes);
  for (int i = 0; i < nPlayerListBytes; ++i)
    writer.WriteByte(i);
  writer.WriteLong(nMapNameBytes);
  for (int i = 0; i < nMapNameBytes; ++i)
    writer.WriteByte(fill);
  storage.resize(writer.GetNumBytesWritten());
  return storage;
}

TEST(NetMessagesControl, SignonStateLengthLimits) {
  const struct {
    int32_t playerList;
    int32_t mapName;
    bool ok;
  } cases[] = {
      {0, 0, true},  {4160, 0, true}, {4161, 0, false}, {-1, 0, false},
      {0, 32, true}, {0, 33, false},  {0, -5, false},   {INT32_MIN, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerList << " / " << c.mapName);
    NET_SignonState got;
    EXPECT_EQ(ReadMessage(SignonStateBytes(c.playerList, c.mapName, 'm'), got), c.ok);
    if (c.ok) {
      EXPECT_EQ(got.m_PlayerList.Count(), c.playerList);
      // 32 bytes without a zero byte still give a terminated name.
      EXPECT_EQ(std::string(got.GetMapName()), std::string(c.mapName, 'm'));
    }
  }

  // A name of 31 characters travels with its zero byte; 32 could not, so the
  // writer refuses it rather than send what the far end rejects.
  for (int nChars : {31, 32}) {
    NET_SignonState sent(5, 1);
    sent.SetMapName(std::string(nChars, 'a').c_str());
    const WireMessage wire = WriteMessage(sent, nChars == 31);
    if (nChars == 31) {
      NET_SignonState got;
      ASSERT_TRUE(ReadMessage(wire.bytes, got));
      EXPECT_EQ(std::string(got.GetMapName()), std::string(31, 'a'));
    }
  }
}

TEST(NetMessagesControl, SplitScreenUserTakesNoBitsAfterItsType) {
  NET_SplitScreenUser sent(0);
  EXPECT_EQ(WriteMessage(sent).bits, NETMSG_TYPE_BITS);
  NET_SplitScreenUser got;
  EXPECT_EQ(got.m_nSlot, -1);
  // Exactly the type byte: the reader takes nothing after it and says slot 0.
  std::vector<uint8_t> typeOnly = {uint8_t(net_SplitScreenUser)};
  int nBitsRead = 0;
  ASSERT_TRUE(ReadMessage(typeOnly, got, &nBitsRead));
  EXPECT_EQ(nBitsRead, NETMSG_TYPE_BITS);
  EXPECT_EQ(got.m_nSlot, 0);
}

TEST(NetMessagesControl, ReadersSurviveRandomBytes) {
  CRecordingHandler handler;
  CUtlVector<INetMessage *> messages;
  NetMsg_CreateControlMessages(&handler, messages);
  uint32_t seed = 1;
  for (INetMessage *msg : messages) {
    SCOPED_TRACE(msg->GetName());
    ExpectSurvivesRandomBytes(*msg, seed++);
    delete msg;
  }
}

} // namespace
