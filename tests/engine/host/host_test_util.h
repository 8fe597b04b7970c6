// The host's tests: the engine's commands and scratch game folder, the input
// system for key names, and the host's state put back after each test.
#pragma once

#include "engine/console/console_fixture.h"
#include "engine/console/console_test_util.h"
#include "host/host.h"
#include "host/host_local.h"
#include "host/host_neighbours.h"
#include "console/keys.h"

class HostTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    g_pInputSystem = LoadTestInputSystem();
    ASSERT_NE(g_pInputSystem, nullptr);
    ResetHost();
  }
  void TearDown() override {
    Key_Shutdown();
    ResetHost();
    g_pInputSystem = nullptr;
    EngineCommandTest::TearDown();
  }
  static void ResetHost() {
    g_HostStatus = HostStatus_t();
    host_initialized = false;
    hostStateRecoveryArmed = false;
    mapEditMode = false;
  }
};
