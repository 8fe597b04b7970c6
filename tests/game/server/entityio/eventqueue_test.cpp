// Outputs and the event queue: connection texts, firing, the order of
// delivery, targets by name, wildcard, procedural and class name, removed
// entities, chains within one pass, cancelling and pausing. Time is the
// frame's global time, moved by the tests.
#include "io_recorder.h"

#include "entityio/entityoutput.h"
#include "entityio/eventqueue.h"
#include "entitylist/entitylist.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "../entity/entity_slots.h"

#include <gtest/gtest.h>

#include <string>

BEGIN_DATADESC(CIoRecorder)
DEFINE_INPUTFUNC(FIELD_VOID, "Open", InputOpen), DEFINE_INPUTFUNC(FIELD_INTEGER, "SetCount", InputSetCount),
    DEFINE_INPUTFUNC(FIELD_STRING, "SetText", InputSetText),
    DEFINE_INPUTFUNC(FIELD_VOID, "Relay", InputRelay),
    DEFINE_INPUTFUNC(FIELD_VOID, "CancelCallers", InputCancelCallers),
    DEFINE_INPUT(m_iLevel, FIELD_INTEGER, "Level"), DEFINE_OUTPUT(m_OnRelay, "OnRelay"),
    END_DATADESC()

        namespace {

  using EventQueueTest = IoTest;

  struct ConnectionCase {
    const char *text;
    const char *target; // "" for none
    const char *input;
    const char *parameter; // "" for none
    float delay;
    int times;
  };

  TEST(EntityOutput, ConnectionTexts) {
    const std::string longTarget(300, 't');
    const ConnectionCase cases[] = {
        {"door1,Open,,2,-1", "door1", "Open", "", 2.0f, -1},
        {"door1,,,,", "door1", "Use", "", 0.0f, -1},
        {"", "", "Use", "", 0.0f, -1},
        {"door1", "door1", "Use", "", 0.0f, -1},
        {"a,In,p,1.5,0", "a", "In", "p", 1.5f, -1},
        {"a,In,p,1,x", "a", "In", "p", 1.0f, -1},
        {"a,In,,1,2,extra,more", "a", "In", "", 1.0f, 2},
        // With an escape character anywhere, commas belong to the fields.
        {"a\x1bIn\x1bx,y,z\x1b"
         "3\x1b"
         "1",
         "a", "In", "x,y,z", 3.0f, 1},
    };
    for (const ConnectionCase &c : cases) {
      CEventAction action(c.text);
      EXPECT_STREQ(STRING(action.m_iTarget), c.target) << c.text;
      EXPECT_STREQ(STRING(action.m_iTargetInput), c.input) << c.text;
      EXPECT_STREQ(STRING(action.m_iParameter), c.parameter) << c.text;
      EXPECT_EQ(action.m_flDelay, c.delay) << c.text;
      EXPECT_EQ(action.m_nTimesToFire, c.times) << c.text;
    }
    // Fields are cut at 255 characters.
    CEventAction cut((longTarget + ",In").c_str());
    EXPECT_EQ(strlen(STRING(cut.m_iTarget)), 255u);
    EXPECT_STREQ(STRING(cut.m_iTargetInput), "In");

    // Each connection has its own stamp; without text nothing is set.
    CEventAction first, second;
    EXPECT_EQ(second.m_iIDStamp, first.m_iIDStamp + 1);
    EXPECT_EQ(first.m_iTargetInput, NULL_STRING);
    EXPECT_EQ(first.m_nTimesToFire, -1);
  }

  TEST_F(EventQueueTest, AParameterReplacesTheValueAndTheFireDelay) {
    CIoRecorder *pTarget = Recorder("door1");
    COutputEvent withParameter, without;
    withParameter.ParseEventAction("door1,SetText,hello,1");
    without.ParseEventAction("door1,SetText,,1");
    withParameter.FireOutput(nullptr, nullptr, 2.0f);
    without.FireOutput(nullptr, nullptr, 2.0f);

    RunAt(0.99f);
    EXPECT_TRUE(pTarget->m_Received.empty());
    RunAt(1.0f);
    ASSERT_EQ(pTarget->m_Received.size(), 1u);
    EXPECT_EQ(pTarget->m_Received[0].value, "hello");
    RunAt(2.99f);
    EXPECT_EQ(pTarget->m_Received.size(), 1u);
    RunAt(3.0f);
    ASSERT_EQ(pTarget->m_Received.size(), 2u);
    EXPECT_EQ(pTarget->m_Received[1].value, "") << "a void value reaches a string input as the empty string";
    EXPECT_EQ(pTarget->m_Received[1].outputID, without.GetActionList()->m_iIDStamp);
  }

  TEST_F(EventQueueTest, EqualTimesKeepTheirOrderAndLaterConnectionsGoFirst) {
    CIoRecorder *pTarget = Recorder("door1");
    COutputEvent first, second;
    first.ParseEventAction("door1,SetText,a,1");
    first.ParseEventAction("door1,SetText,b,1"); // added later: queued first
    second.ParseEventAction("door1,SetText,c,0.5");
    first.FireOutput(nullptr, nullptr);
    second.FireOutput(nullptr, nullptr, 0.5f); // no effect: it has a parameter
    RunAt(0.5f);
    RunAt(1.0f);
    ASSERT_EQ(pTarget->m_Received.size(), 3u);
    EXPECT_EQ(pTarget->m_Received[0].value, "c");
    EXPECT_EQ(pTarget->m_Received[1].value, "b");
    EXPECT_EQ(pTarget->m_Received[2].value, "a");
  }

  TEST_F(EventQueueTest, TimesToFireCountsDown) {
    Recorder("door1");
    COutputEvent once, twice, unlimited;
    once.ParseEventAction("door1,Open,,0,1");
    twice.ParseEventAction("door1,Open,,0,2");
    unlimited.ParseEventAction("door1,Open,,0,0");
    for (int i = 0; i < 3; ++i) {
      once.FireOutput(nullptr, nullptr);
      twice.FireOutput(nullptr, nullptr);
      unlimited.FireOutput(nullptr, nullptr);
    }
    EXPECT_EQ(once.NumberOfElements(), 0);
    EXPECT_EQ(twice.NumberOfElements(), 0);
    EXPECT_EQ(unlimited.NumberOfElements(), 1);
    EXPECT_EQ(g_EventQueue.Count(), 1 + 2 + 3);
  }

  TEST_F(EventQueueTest, TargetsByWildcardProceduralAndClassName) {
    CIoRecorder *pDoor1 = Recorder("door1");
    CIoRecorder *pDoor2 = Recorder("door2");
    CIoRecorder *pWindow = Recorder("window");
    variant_t none;
    g_EventQueue.AddEvent("door*", "Open", none, 0, nullptr, nullptr);
    g_EventQueue.AddEvent("!activator", "Open", none, 0, pWindow, nullptr);
    g_EventQueue.AddEvent("!activator", "Open", none, 0, nullptr, nullptr);        // reaches nobody
    g_EventQueue.AddEvent("test_recorder", "SetCount", none, 0, nullptr, nullptr); // rejected by each
    g_EventQueue.AddEvent("TEST_RECORDER", "Relay", none, 0, nullptr, pDoor1);
    RunAt(0.0f);
    EXPECT_EQ(pDoor1->m_Received.size(), 2u);
    EXPECT_EQ(pDoor2->m_Received.size(), 2u);
    ASSERT_EQ(pWindow->m_Received.size(), 2u);
    EXPECT_EQ(pWindow->m_Received[0].input, "Open");
    EXPECT_EQ(pWindow->m_Received[0].pActivator, pWindow);
    EXPECT_EQ(pWindow->m_Received[1].input, "Relay");
    EXPECT_EQ(pWindow->m_Received[1].pCaller, pDoor1);
    EXPECT_EQ(g_EventQueue.Count(), 0);
  }

  TEST_F(EventQueueTest, RemovedEntitiesAreNotReached) {
    CIoRecorder *pDoor = Recorder("door1");
    CIoRecorder *pActivator = Recorder("button");
    CIoRecorder *pGone = Recorder(nullptr);
    variant_t none;
    g_EventQueue.AddEvent(pGone, "Open", 1.0f, nullptr, nullptr);
    g_EventQueue.AddEvent("door1", "Open", none, 1.0f, pActivator, nullptr);
    UTIL_Remove(pGone);
    UTIL_Remove(pActivator);
    gEntList.CleanupDeleteList();
    RunAt(1.0f);
    ASSERT_EQ(pDoor->m_Received.size(), 1u);
    EXPECT_EQ(pDoor->m_Received[0].pActivator, nullptr) << "a removed activator is delivered as none";
    EXPECT_EQ(g_EventQueue.Count(), 0);
  }

  TEST_F(EventQueueTest, ZeroDelayChainsCompleteInOnePass) {
    CIoRecorder *pFirst = Recorder("first");
    CIoRecorder *pSecond = Recorder("second");
    CIoRecorder *pLast = Recorder("last");
    pFirst->m_OnRelay.ParseEventAction("second,Relay");
    pSecond->m_OnRelay.ParseEventAction("last,Open");
    pSecond->m_OnRelay.ParseEventAction("last,Open,,0.5");
    g_EventQueue.AddEvent(pFirst, "Relay", 0.0f, nullptr, nullptr);
    RunAt(0.0f);
    ASSERT_EQ(pLast->m_Received.size(), 1u);
    EXPECT_EQ(pLast->m_Received[0].pCaller, pSecond);
    EXPECT_EQ(g_EventQueue.Count(), 1);
  }

  TEST_F(EventQueueTest, CancellingDuringDeliveryIsSafe) {
    CIoRecorder *pTarget = Recorder("target");
    CIoRecorder *pCaller = Recorder("caller");
    CIoRecorder *pOther = Recorder("other");
    variant_t none;
    // The delivered event is itself one of the caller's events.
    g_EventQueue.AddEvent(pTarget, "CancelCallers", none, 0.0f, nullptr, pCaller);
    g_EventQueue.AddEvent(pTarget, "Open", none, 0.0f, nullptr, pCaller);
    g_EventQueue.AddEvent(pTarget, "Open", none, 2.0f, nullptr, pCaller);
    g_EventQueue.AddEvent(pTarget, "SetText", none, 0.0f, nullptr, pOther);
    RunAt(0.0f);
    ASSERT_EQ(pTarget->m_Received.size(), 2u);
    EXPECT_EQ(pTarget->m_Received[0].input, "CancelCallers");
    EXPECT_EQ(pTarget->m_Received[1].input, "SetText");
    EXPECT_EQ(g_EventQueue.Count(), 0);

    g_EventQueue.AddEvent(pTarget, "Open", none, 1.0f, nullptr, pCaller);
    g_EventQueue.CancelEvents(nullptr);
    EXPECT_EQ(g_EventQueue.Count(), 1);
    g_EventQueue.CancelEvents(pCaller);
    EXPECT_EQ(g_EventQueue.Count(), 0);
  }

  TEST_F(EventQueueTest, PausedQueueDeliversOnlyItsSteps) {
    CIoRecorder *pTarget = Recorder("door1");
    variant_t none;
    for (int i = 0; i < 5; ++i)
      g_EventQueue.AddEvent("door1", "Open", none, 0.0f, nullptr, nullptr);
    g_EventQueue.SetPaused(true);
    g_EventQueue.SetStepCount(3);
    RunAt(0.0f);
    EXPECT_EQ(pTarget->m_Received.size(), 3u);
    EXPECT_EQ(g_EventQueue.StepCount(), 0);
    RunAt(1.0f);
    EXPECT_EQ(pTarget->m_Received.size(), 3u) << "with the steps used up nothing is delivered";
    g_EventQueue.SetPaused(false);
    RunAt(1.0f);
    EXPECT_EQ(pTarget->m_Received.size(), 5u);
  }

  TEST_F(EventQueueTest, OutputKeysOfTheMapAddConnections) {
    CIoRecorder *pButton = Recorder("button");
    EXPECT_TRUE(pButton->KeyValue("OnRelay", "door1,Open,,2,1"));
    EXPECT_TRUE(pButton->KeyValue("OnUser1", "door1,Open"));
    ASSERT_EQ(pButton->m_OnRelay.NumberOfElements(), 1);
    EXPECT_EQ(pButton->m_OnRelay.GetMaxDelay(), 2.0f);
    EXPECT_EQ(pButton->m_OnUser1.NumberOfElements(), 1);
    EXPECT_EQ(pButton->FindNamedOutput("onrelay"), &pButton->m_OnRelay);
  }

} // namespace
