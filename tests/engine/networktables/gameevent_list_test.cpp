// The descriptor-list message at its limit: its event count has 9 bits, so a
// full manager of 512 networked descriptors sends 511 and says which one it
// left out, and the message refuses a count its field cannot hold.
#include "gameevent_test_util.h"
#include "net/netmessages_svc.h"
#include "engine/net/netmessages_test_util.h"

#include "basis1/bitbuf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string ManyEvents(int nEvents) {
  std::string text = "\"events\"\n{\n";
  for (int i = 0; i < nEvents; ++i)
    text += "\"ev" + std::to_string(i) + "\" { \"v\" \"long\" }\n";
  return text + "}\n";
}

class GameEventListLimit : public GameEventTest {
protected:
  void TearDown() override {
    m_Server.Reset();
    GameEventTest::TearDown();
  }
  CGameEventManager m_Server;
};

TEST_F(GameEventListLimit, AFullManagerListsWhatTheCountCarries) {
  struct Case {
    int nDescriptors;
    int nListed;
    bool bWarns;
  } const cases[] = {{MAX_EVENT_LIST_COUNT, MAX_EVENT_LIST_COUNT, false},
                     {MAX_EVENT_NUMBER, MAX_EVENT_LIST_COUNT, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.nDescriptors);
    m_Server.Reset();
    Manager().Reset();
    WriteGameFile("resource/many.res", ManyEvents(c.nDescriptors));
    ASSERT_EQ(m_Server.LoadEventsFromFile("resource/many.res"), c.nDescriptors);
    m_Server.ReloadEventDefinitions();
    ASSERT_EQ(Manager().LoadEventsFromFile("resource/many.res"), c.nDescriptors);

    // The list travels in its message, count and all, as a channel carries it.
    std::vector<uint8> payload(1 << 16);
    SVC_GameEventList sent;
    sent.m_DataOut.StartWriting(payload.data(), int(payload.size()));
    const std::string out = Output([&] { sent.m_nNumEvents = m_Server.WriteEventList(sent.m_DataOut); });
    EXPECT_EQ(sent.m_nNumEvents, c.nListed);
    EXPECT_EQ(out.find("event list holds at most 511 events, 'ev511' is not sent to clients.\n") !=
                  std::string::npos,
              c.bWarns)
        << out;
    const WireMessage wire = WriteMessage(sent);
    SVC_GameEventList got;
    ASSERT_TRUE(ReadMessage(wire.bytes, got));
    EXPECT_EQ(got.m_nNumEvents, c.nListed);
    ASSERT_TRUE(Manager().ParseEventList(got.m_DataIn, got.m_nNumEvents));

    // Every listed event keeps its number on the client; a left-out one has none.
    for (int i = 0; i < c.nDescriptors; ++i) {
      const std::string name = "ev" + std::to_string(i);
      CGameEventDescriptor *descriptor = Manager().GetEventDescriptor(name.c_str());
      ASSERT_NE(descriptor, nullptr);
      EXPECT_EQ(descriptor->eventid, i < c.nListed ? i : -1) << name;
    }
  }
}

TEST(GameEventListMessage, ACountBeyondItsFieldIsRefusedWithAMessage) {
  for (int nEvents : {-1, MAX_EVENT_LIST_COUNT + 1}) {
    SVC_GameEventList msg;
    msg.m_nNumEvents = nEvents;
    uint8 bytes[64];
    bf_write out(bytes, sizeof(bytes));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(msg.WriteToBuffer(out)) << nEvents;
    std::string text = testing::internal::GetCapturedStdout();
    text += testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.GetNumBitsWritten(), 0);
    EXPECT_NE(text.find("SVC_GameEventList: " + std::to_string(nEvents) +
                        " events do not fit the count field (at most 511).\n"),
              std::string::npos)
        << text;
  }
}

} // namespace
