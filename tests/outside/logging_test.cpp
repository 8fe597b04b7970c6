// The logging system: channels and their lookup, routing of the classic
// output functions, listener order, the state stack and the response policy.
#include "basis0/dbg.h"
#include "basis0/logging.h"
#include "basis0/threadtools.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Record {
  std::string listener;
  LoggingChannelID_t channel;
  LoggingSeverity_t severity;
  int flags;
  Color color;
  std::string text;
};

class CRecordingListener : public ILoggingListener {
public:
  CRecordingListener(std::vector<Record> *out, const char *name) : m_out(out), m_name(name) {}
  void Log(const LoggingContext_t *ctx, const char *msg) override {
    m_out->push_back({m_name, ctx->m_ChannelID, ctx->m_Severity, ctx->m_Flags, ctx->m_Color, msg});
  }

private:
  std::vector<Record> *m_out;
  std::string m_name;
};

// Every test logs into a fresh state holding only its own listener, and
// leaves the developer level as it found it.
class LoggingTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_developer = GetDeveloperLevel();
    LoggingSystem_PushLoggingState();
    LoggingSystem_RegisterLoggingListener(&m_listener);
  }
  void TearDown() override {
    LoggingSystem_PopLoggingState();
    SetDeveloperLevel(m_developer);
  }

  std::vector<Record> m_records;
  CRecordingListener m_listener{&m_records, "main"};
  int m_developer = 0;
};

BEGIN_DEFINE_LOGGING_CHANNEL(LOG_TEST_TAGGED, "TestTagged", LCF_CONSOLE_ONLY, LS_MESSAGE, Color(1, 2, 3, 4))
ADD_LOGGING_CHANNEL_TAG("TestTagA");
ADD_LOGGING_CHANNEL_TAG("TestTagB");
END_DEFINE_LOGGING_CHANNEL();
DEFINE_LOGGING_CHANNEL_NO_TAGS(LOG_TEST_PLAIN, "TestPlain");

TEST(LoggingChannels, BuiltInChannelsHaveTheirIdsAndTags) {
  struct Case {
    LoggingChannelID_t id;
    const char *name;
    const char *tag;
  };
  const Case cases[] = {
      {LOG_GENERAL, "General", nullptr},
      {LOG_ASSERT, "Assert", nullptr},
      {LOG_CONSOLE, "Console", "Console"},
      {LOG_DEVELOPER, "Developer", "Developer"},
      {LOG_DEVELOPER_CONSOLE, "DeveloperConsole", "Console"},
      {LOG_DEVELOPER_VERBOSE, "DeveloperVerbose", "DeveloperVerbose"},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(LoggingSystem_GetChannelName(c.id), c.name);
    EXPECT_EQ(LoggingSystem_FindChannel(c.name), c.id);
    if (c.tag) {
      EXPECT_TRUE(LoggingSystem_HasTag(c.id, c.tag)) << c.name;
    }
  }
  EXPECT_TRUE(LoggingSystem_HasTag(LOG_DEVELOPER_CONSOLE, "Developer"));
}

TEST(LoggingChannels, RegistrationLookupAndTags) {
  ASSERT_TRUE(LoggingSystem_IsValidChannelID(LOG_TEST_TAGGED));
  EXPECT_EQ(LoggingSystem_FindChannel("testtagged"), LOG_TEST_TAGGED);
  EXPECT_EQ(LoggingSystem_FindChannel("NoSuchChannel"), INVALID_LOGGING_CHANNEL_ID);
  EXPECT_EQ(LoggingSystem_GetChannelFlags(LOG_TEST_TAGGED), LCF_CONSOLE_ONLY);
  EXPECT_EQ(LoggingSystem_GetChannelColor(LOG_TEST_TAGGED), Color(1, 2, 3, 4));
  ASSERT_EQ(LoggingSystem_GetChannelTagCount(LOG_TEST_TAGGED), 2);
  EXPECT_STREQ(LoggingSystem_GetChannelTag(LOG_TEST_TAGGED, 1), "TestTagB");
  EXPECT_EQ(LoggingSystem_GetChannelTag(LOG_TEST_TAGGED, 2), nullptr);
  EXPECT_TRUE(LoggingSystem_HasTag(LOG_TEST_TAGGED, "testtaga"));
  EXPECT_FALSE(LoggingSystem_HasTag(LOG_TEST_PLAIN, "TestTagA"));

  // A second registration of a name returns the first channel unchanged.
  LoggingChannelID_t again =
      LoggingSystem_RegisterLoggingChannel("TESTPLAIN", nullptr, LCF_DO_NOT_ECHO, LS_ERROR);
  EXPECT_EQ(again, LOG_TEST_PLAIN);
  EXPECT_EQ(LoggingSystem_GetChannelFlags(LOG_TEST_PLAIN), 0);
  EXPECT_EQ(LoggingSystem_GetChannelSpewLevel(LOG_TEST_PLAIN), LS_MESSAGE);

  // Walking the ids visits every channel once, in registration order.
  int seen = 0;
  for (LoggingChannelID_t id = LoggingSystem_GetFirstChannelID(); id != INVALID_LOGGING_CHANNEL_ID;
       id = LoggingSystem_GetNextChannelID(id))
    EXPECT_EQ(id, seen++);
  EXPECT_EQ(seen, LoggingSystem_GetChannelCount());

  // Invalid ids are refused quietly.
  EXPECT_EQ(LoggingSystem_GetChannelName(-1), nullptr);
  EXPECT_EQ(LoggingSystem_GetChannelName(MAX_LOGGING_CHANNEL_COUNT), nullptr);
  EXPECT_FALSE(LoggingSystem_IsChannelEnabled(-1, LS_ERROR));
  LoggingSystem_SetChannelSpewLevel(-1, LS_MESSAGE);
}

TEST_F(LoggingTest, ClassicFunctionsRouteToTheirChannels) {
  SetDeveloperLevel(2);
  Msg("m%d", 1);
  Warning("w");
  ConMsg("c");
  ConColorMsg(Color(9, 8, 7, 6), "cc");
  DevMsg("d");
  DevMsg(2, "dv");
  DevWarning("dw");
  ConDMsg("cd");
  struct Expect {
    LoggingChannelID_t channel;
    LoggingSeverity_t severity;
    const char *text;
  };
  const Expect expected[] = {
      {LOG_GENERAL, LS_MESSAGE, "m1"},   {LOG_GENERAL, LS_WARNING, "w"},
      {LOG_CONSOLE, LS_MESSAGE, "c"},    {LOG_CONSOLE, LS_MESSAGE, "cc"},
      {LOG_DEVELOPER, LS_MESSAGE, "d"},  {LOG_DEVELOPER_VERBOSE, LS_MESSAGE, "dv"},
      {LOG_DEVELOPER, LS_WARNING, "dw"}, {LOG_DEVELOPER_CONSOLE, LS_MESSAGE, "cd"},
  };
  ASSERT_EQ(m_records.size(), std::size(expected));
  for (size_t i = 0; i < m_records.size(); ++i) {
    EXPECT_EQ(m_records[i].channel, expected[i].channel) << i;
    EXPECT_EQ(m_records[i].severity, expected[i].severity) << i;
    EXPECT_EQ(m_records[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(m_records[3].color, Color(9, 8, 7, 6));
}

TEST_F(LoggingTest, DeveloperLevelGatesDeveloperChannels) {
  struct Case {
    int level;
    size_t devMessages; // of DevMsg, DevMsg(2), ConDMsg
  };
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 3}}) {
    m_records.clear();
    SetDeveloperLevel(c.level);
    DevMsg("a");
    DevMsg(2, "b");
    ConDMsg("c");
    EXPECT_EQ(m_records.size(), c.devMessages) << "level " << c.level;
    EXPECT_EQ(GetDeveloperLevel(), c.level);
  }
}

TEST_F(LoggingTest, SpewLevelByTagFiltersOnlyTaggedChannels) {
  LoggingSystem_SetChannelSpewLevelByTag("TestTagB", LS_WARNING);
  LoggingSystem_Log(LOG_TEST_TAGGED, LS_MESSAGE, "dropped");
  LoggingSystem_Log(LOG_TEST_TAGGED, LS_WARNING, "kept");
  LoggingSystem_Log(LOG_TEST_PLAIN, LS_MESSAGE, "plain");
  LoggingSystem_SetChannelSpewLevelByName("testtagged", LS_HIGHEST_SEVERITY);
  LoggingSystem_Log(LOG_TEST_TAGGED, LS_WARNING, "off");
  LoggingSystem_SetChannelSpewLevel(LOG_TEST_TAGGED, LS_MESSAGE);
  ASSERT_EQ(m_records.size(), 2u);
  EXPECT_EQ(m_records[0].text, "kept");
  EXPECT_EQ(m_records[1].text, "plain");
}

TEST_F(LoggingTest, ContextCarriesChannelFlagsAndColour) {
  LoggingSystem_Log(LOG_TEST_TAGGED, LS_MESSAGE, "channel colour");
  LoggingSystem_Log(LOG_TEST_TAGGED, LS_MESSAGE, Color(5, 6, 7, 8), "own colour");
  LoggingSystem_LogDirect(LOG_TEST_PLAIN, LS_WARNING, UNSPECIFIED_LOGGING_COLOR, "100% direct");
  ASSERT_EQ(m_records.size(), 3u);
  EXPECT_EQ(m_records[0].color, Color(1, 2, 3, 4));
  EXPECT_EQ(m_records[0].flags, LCF_CONSOLE_ONLY);
  EXPECT_EQ(m_records[1].color, Color(5, 6, 7, 8));
  EXPECT_EQ(m_records[2].text, "100% direct");
  EXPECT_EQ(m_records[2].color, UNSPECIFIED_LOGGING_COLOR);
}

TEST_F(LoggingTest, LongTextIsNotCut) {
  std::string big(5000, 'x');
  Msg("%s!", big.c_str());
  ASSERT_EQ(m_records.size(), 1u);
  EXPECT_EQ(m_records[0].text, big + "!");
}

TEST_F(LoggingTest, UnregisteredChannelIdFallsBackToGeneral) {
  LoggingSystem_Log(12345, LS_MESSAGE, "lost?");
  ASSERT_EQ(m_records.size(), 1u);
  EXPECT_EQ(m_records[0].channel, LOG_GENERAL);
}

TEST_F(LoggingTest, ListenersRunInRegistrationOrderOnce) {
  CRecordingListener second(&m_records, "second"), third(&m_records, "third");
  LoggingSystem_RegisterLoggingListener(&second);
  LoggingSystem_RegisterLoggingListener(&third);
  LoggingSystem_RegisterLoggingListener(&second); // ignored
  Msg("x");
  ASSERT_EQ(m_records.size(), 3u);
  EXPECT_EQ(m_records[0].listener, "main");
  EXPECT_EQ(m_records[1].listener, "second");
  EXPECT_EQ(m_records[2].listener, "third");
  LoggingSystem_UnregisterLoggingListener(&second);
  EXPECT_FALSE(LoggingSystem_IsListenerRegistered(&second));
  m_records.clear();
  Msg("y");
  ASSERT_EQ(m_records.size(), 2u);
  EXPECT_EQ(m_records[1].listener, "third");
  LoggingSystem_UnregisterLoggingListener(&third);
}

TEST_F(LoggingTest, PushPopAndResetOfState) {
  std::vector<Record> inner;
  CRecordingListener innerListener(&inner, "inner");

  // A cleared push hides the outer listener until the pop.
  LoggingSystem_PushLoggingState();
  LoggingSystem_RegisterLoggingListener(&innerListener);
  Msg("a");
  LoggingSystem_PopLoggingState();
  Msg("b");
  ASSERT_EQ(inner.size(), 1u);
  ASSERT_EQ(m_records.size(), 1u);
  EXPECT_EQ(m_records[0].text, "b");

  // A copying push keeps the outer listener; what it adds goes with the pop.
  LoggingSystem_PushLoggingState(false);
  LoggingSystem_RegisterLoggingListener(&innerListener);
  Msg("c");
  LoggingSystem_PopLoggingState();
  Msg("d");
  EXPECT_EQ(inner.size(), 2u);
  EXPECT_EQ(m_records.size(), 3u);

  // Reset empties only the current state.
  LoggingSystem_PushLoggingState(false);
  LoggingSystem_ResetCurrentLoggingState();
  Msg("e");
  EXPECT_EQ(m_records.size(), 3u);
  LoggingSystem_PopLoggingState();
  EXPECT_TRUE(LoggingSystem_IsListenerRegistered(&m_listener));
}

TEST(LoggingState, FirstStateHoldsDefaultListener) {
  EXPECT_TRUE(LoggingSystem_IsListenerRegistered(LoggingSystem_GetDefaultListener()));
  LoggingSystem_PushLoggingState();
  EXPECT_FALSE(LoggingSystem_IsListenerRegistered(LoggingSystem_GetDefaultListener()));
  LoggingSystem_PopLoggingState();
}

// A listener that logs from inside Log: nesting is cut off, not endless.
class CEchoListener : public ILoggingListener {
public:
  void Log(const LoggingContext_t *, const char *) override {
    ++m_calls;
    Msg("echo");
  }
  int m_calls = 0;
};

TEST_F(LoggingTest, ListenerThatLogsIsBounded) {
  CEchoListener echo;
  LoggingSystem_RegisterLoggingListener(&echo);
  Msg("start");
  LoggingSystem_UnregisterLoggingListener(&echo);
  EXPECT_GT(echo.m_calls, 1);
  EXPECT_LE(echo.m_calls, 8);
}

class CFixedPolicy : public ILoggingResponsePolicy {
public:
  LoggingResponse_t OnLog(const LoggingContext_t *) override { return m_response; }
  LoggingResponse_t m_response = LR_CONTINUE;
};

TEST_F(LoggingTest, ResponsePolicyAnswersAndStaysWithItsState) {
  CFixedPolicy policy;
  LoggingSystem_SetLoggingResponsePolicy(&policy);
  EXPECT_EQ(LoggingSystem_Log(LOG_TEST_PLAIN, LS_ERROR, "survives"), LR_CONTINUE);
  policy.m_response = LR_DEBUGGER;
  EXPECT_EQ(LoggingSystem_Log(LOG_TEST_PLAIN, LS_WARNING, "w"), LR_DEBUGGER);
  LoggingSystem_SetLoggingResponsePolicy(nullptr);
  EXPECT_EQ(LoggingSystem_Log(LOG_TEST_PLAIN, LS_ASSERT, "a"), LR_DEBUGGER);
  EXPECT_EQ(LoggingSystem_Log(LOG_TEST_PLAIN, LS_WARNING, "w"), LR_CONTINUE);
  EXPECT_EQ(m_records.size(), 4u);
}

TEST_F(LoggingTest, FailedAssertionGoesToAssertChannel) {
  _AssertFailed("file.cpp", 12, "x > 0");
  _AssertMsgFailed("file.cpp", 13, "bad %d", 7);
  _AssertMsgFailed("file.cpp", 14, "100% literal %s");
  ASSERT_EQ(m_records.size(), 3u);
  EXPECT_EQ(m_records[0].channel, LOG_ASSERT);
  EXPECT_EQ(m_records[0].severity, LS_ASSERT);
  EXPECT_EQ(m_records[0].text, "file.cpp (12) : Assertion Failed: x > 0\n");
  EXPECT_EQ(m_records[1].text, "file.cpp (13) : Assertion Failed: bad 7\n");
  EXPECT_EQ(m_records[2].text, "file.cpp (14) : Assertion Failed: 100% literal %s\n");
}

TEST_F(LoggingTest, WarningCanCarryACallStack) {
  _Warning_AlwaysSpewCallStack_Length(3);
  _Warning_AlwaysSpewCallStack_Enable(true);
  Warning("with stack\n");
  _Warning_AlwaysSpewCallStack_Enable(false);
  Warning("plain\n");
  ASSERT_EQ(m_records.size(), 2u);
  EXPECT_EQ(m_records[0].text.rfind("with stack\nCall stack:\n", 0), 0u);
  EXPECT_EQ(m_records[1].text, "plain\n");
}

TEST_F(LoggingTest, MessagesFromManyThreadsArriveWhole) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        LoggingSystem_Log(LOG_TEST_PLAIN, LS_MESSAGE, "t%d-%d", t, i);
    });
  for (std::thread &thread : threads)
    thread.join();
  ASSERT_EQ(m_records.size(), size_t(kThreads * kEach));
  // Each thread's messages keep their order.
  std::vector<int> next(kThreads, 0);
  for (const Record &r : m_records) {
    int t, i;
    ASSERT_EQ(sscanf(r.text.c_str(), "t%d-%d", &t, &i), 2);
    EXPECT_EQ(i, next[t]++);
  }
}

using LoggingDeathTest = LoggingTest;

TEST_F(LoggingDeathTest, ErrorEndsTheProcessWithCode100) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoggingSystem_RegisterLoggingListener(LoggingSystem_GetDefaultListener());
  EXPECT_EXIT(Error("fatal %d\n", 42), ::testing::ExitedWithCode(100), "fatal 42");
  // Even on a channel that is off.
  EXPECT_EXIT(
      {
        LoggingSystem_SetChannelSpewLevel(LOG_TEST_PLAIN, LS_HIGHEST_SEVERITY);
        LoggingSystem_Log(LOG_TEST_PLAIN, LS_ERROR, "quiet");
      },
      ::testing::ExitedWithCode(100), "");
}

} // namespace
