// Game-event tests: a manager of their own over a scratch game folder, with
// listeners that record what they receive and captured console output.
#pragma once

#include "engine/console/console_fixture.h"
#include "networktables/gameevent_cvars.h"
#include "networktables/gameeventmanager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RecordingListener : public IGameEventListener2 {
public:
  ~RecordingListener() override { m_nDebugId = EVENT_DEBUG_ID_SHUTDOWN; }
  void FireGameEvent(IGameEvent *event) override {
    m_Received.push_back(event->GetName());
    if (m_OnFire)
      m_OnFire(event);
  }
  int GetEventDebugID() override { return m_nDebugId; }

  std::vector<std::string> m_Received;
  std::function<void(IGameEvent *)> m_OnFire;
  int m_nDebugId = EVENT_DEBUG_ID_INIT;
};

class GameEventTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    m_pManager = std::make_unique<CGameEventManager>();
  }
  void TearDown() override {
    m_pManager.reset();
    net_showevents.SetValue(0);
    net_showeventlisteners.SetValue(0);
    SetDeveloperLevel(0);
    EngineCommandTest::TearDown();
  }

  // Writes a descriptor file and loads it into the test's manager.
  int Load(const std::string &text, const std::string &name = "resource/test_events.res") {
    WriteGameFile(name, text);
    return m_pManager->LoadEventsFromFile(name.c_str());
  }

  // Runs the call with developer output on and answers what it printed.
  static std::string Output(const std::function<void()> &call) {
    SetDeveloperLevel(1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    call();
    std::string out = testing::internal::GetCapturedStdout();
    out += testing::internal::GetCapturedStderr();
    SetDeveloperLevel(0);
    return out;
  }

  CGameEventManager &Manager() { return *m_pManager; }

  std::unique_ptr<CGameEventManager> m_pManager;
};
